// The preference store reading any bytes as prefs.json: it reads what it can,
// sets aside what it cannot, and never rewrites a file much larger than it was.
#include <fstream>

#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    namespace fs = std::filesystem;
    const fs::path dir = rwfuzz::DataFolder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    {
        std::ofstream out(dir / "prefs.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    rw::Prefs::Reload();
    for (const char* key : {"a", "rebinds", "SelectedZEVOVehicle", ""}) {
        (void)rw::Prefs::GetInt(key, 1);
        (void)rw::Prefs::GetFloat(key, 1.0f);
        (void)rw::Prefs::GetString(key, "x");
        (void)rw::Prefs::HasKey(key);
    }
    rw::Prefs::SetInt("fuzz", 7);
    const auto written = fs::file_size(dir / "prefs.json", ec);
    // Strings may grow by escapes (one byte to "\u0001"), numbers by their written form.
    if (!ec && written > 8 * size + 256) rwfuzz::Violated("prefs.json was rewritten much larger than it was");
    rw::Prefs::Reload();
    if (rw::Prefs::GetInt("fuzz") != 7) rwfuzz::Violated("a value written is not read back");
    return 0;
}
