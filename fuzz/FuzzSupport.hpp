// Shared set-up of the fuzz targets: a quiet log, the shipped asset folder, a
// private data folder, and a headless engine for the loaders that build objects.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"

namespace rwfuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A private data folder under the temporary folder (one per fuzzing process).
inline const std::filesystem::path& DataFolder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("roadwend-fuzz-" + std::to_string(::getpid()));
    return dir;
}

// Once per process: nothing on stderr but the fuzzer's own report, the shipped
// assets, and a data folder that is not the player's.
inline void Setup() {
    rw::Log::SetQuiet(true);
    if (const char* assets = std::getenv("ROADWEND_ASSETS"); !assets || !*assets)
        rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    std::filesystem::create_directories(DataFolder());
    rw::DataDir::Set(DataFolder());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(DataFolder(), ec);
    });
}

// Called between inputs: messages logged once per key must not pile up.
inline void NextInput() { rw::Log::ResetOnce(); }

// A property of the loader failed: report it the way the fuzzer reports a crash.
[[noreturn]] inline void Violated(const char* what) {
    std::fprintf(stderr, "fuzz: property violated: %s\n", what);
    std::abort();
}

// Destroys every object the input built, at once.
inline void ClearWorld() {
    rw::TheWorld().DestroyNonPersistent();
    rw::TheWorld().FlushDestroyed();
}

}  // namespace rwfuzz
