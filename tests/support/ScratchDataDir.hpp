// A data folder of this test process's own (saves, preferences, screenshots):
// emptied and made the game's data folder on creation, removed on destruction,
// also when a test stops at a failed assertion.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Persistence.hpp"

namespace rwtest {

class ScratchDataDir {
public:
    // <temp>/<name>_<pid>
    explicit ScratchDataDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        rw::DataDir::Set(path_);
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& file) const { return path_ / file; }

private:
    std::filesystem::path path_;
};

}  // namespace rwtest
