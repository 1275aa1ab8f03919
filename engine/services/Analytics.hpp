// Analytics start-up. The local service sends nothing anywhere: its dependency
// check reports "available" when the data folder can be used, and switching
// collection on or off is recorded in "analytics.json" in the data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
// The status's name ("Available", "UnavailablePermission"...).
std::string_view ToString(DependencyStatus s);

// The analytics application object.
class AnalyticsApp {
public:
    // Checks what the service needs; the continuation runs on the main thread at a later frame.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // The default application instance.
    static AnalyticsApp& DefaultInstance();
    const std::string& name() const { return name_; }

private:
    std::string name_ = "[DEFAULT]";
};

class Analytics {
public:
    // Records collection switched on or off in the data folder; false when it cannot be written (logged).
    static bool SetAnalyticsCollectionEnabled(bool enabled);
    // The recorded switch; false when nothing was recorded. A file that cannot be read as the
    // record is set aside with a warning.
    static bool IsAnalyticsCollectionEnabled();
    // The record file: "analytics.json" in the data folder.
    static std::filesystem::path FilePath();
    // Reads the record's text: the switch, or none (with the reason) when the text is not a record.
    static std::optional<bool> ParseRecord(std::string_view text, std::string* why = nullptr);
};

}  // namespace rw
