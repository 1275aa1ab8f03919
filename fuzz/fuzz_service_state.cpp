// The local services' state files read from any bytes: the daily-reward
// calendar's "daily_rewards.json" and the analytics record "analytics.json".
// Every state kept is in range, the waiting time is never negative nor more
// than a day, an unusable file is set aside (never lost), and a state kept
// reads back unchanged once written.
#include <fstream>

#include "engine/services/Analytics.hpp"
#include "engine/services/DailyRewardCalendar.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    return 0;
}

namespace {
void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
size_t FilesIn(const std::filesystem::path& dir) {
    std::error_code ec;
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) n += e.is_regular_file() ? 1 : 0;
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    namespace fs = std::filesystem;
    const fs::path dir = rwfuzz::DataFolder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);

    WriteInput(rw::DailyRewardCalendar::StateFilePath(), data, size);
    const rw::DailyRewardState s = rw::DailyRewardCalendar::LoadState();
    if (s.nextDay < 1 || s.lastClaimUnix < 0) rwfuzz::Violated("a calendar state out of range kept");
    for (int64_t now : {int64_t{0}, s.lastClaimUnix, int64_t{4'000'000'000}}) {
        const double left = rw::DailyRewardCalendar::RemainingSeconds(s, now, 86400);
        if (!(left >= 0 && left <= 86400)) rwfuzz::Violated("a waiting time outside 0..1 day");
    }
    if (size > 0 && FilesIn(dir) == 0) rwfuzz::Violated("a calendar state file was lost");
    rw::DailyRewardCalendar::SaveState(s);
    const rw::DailyRewardState back = rw::DailyRewardCalendar::LoadState();
    if (back.nextDay != s.nextDay || back.lastClaimUnix != s.lastClaimUnix)
        rwfuzz::Violated("a saved calendar state reads back changed");

    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    WriteInput(rw::Analytics::FilePath(), data, size);
    const bool on = rw::Analytics::IsAnalyticsCollectionEnabled();
    if (size > 0 && FilesIn(dir) == 0) rwfuzz::Violated("an analytics record was lost");
    rw::Analytics::SetAnalyticsCollectionEnabled(on);
    if (rw::Analytics::IsAnalyticsCollectionEnabled() != on)
        rwfuzz::Violated("the analytics switch reads back changed");
    return 0;
}
