/*
 * Keeps the player's analytics switch in a small JSON file and reports whether the data folder can
 * hold it. Setting the switch writes a one-key record; asking for it reads the file again, so
 * nothing is cached between calls. ParseRecord judges the text, and whatever it rejects counts as
 * switched off.
 */
#include "engine/services/Analytics.hpp"

#include <array>
#include <system_error>

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/core/Tasks.hpp"

namespace rw {

std::string_view ToString(DependencyStatus s) {
    // Entries stand in the enum's order because the value is used as the index:
    // UnavailablePermission is 4 and picks the fifth name.
    static constexpr std::array<std::string_view, 8> n{
        "Available",           "UnavailableDisabled",   "UnavailableInvalid",
        "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
        "UnavailableUpdating", "UnavailableOther"};
    const auto i = static_cast<size_t>(s);
    return i < n.size() ? n[i] : "UnavailableOther";
}

void AnalyticsApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    if (!continuation) return;
    MainThread::Post([c = std::move(continuation)] {
        std::error_code ec;
        const auto dir = DataDir::Get();
        // With an error code the query returns false instead of throwing, so a missing or
        // unreachable folder ends up as UnavailablePermission.
        const bool usable = std::filesystem::is_directory(dir, ec);
        c(usable ? DependencyStatus::Available : DependencyStatus::UnavailablePermission);
    });
}

AnalyticsApp& AnalyticsApp::DefaultInstance() {
    static AnalyticsApp app;
    return app;
}

std::filesystem::path Analytics::FilePath() { return DataDir::Get() / "analytics.json"; }

bool Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    Json j = Json::object();
    j["collectionEnabled"] = enabled;
    return Files::WriteAtomic(FilePath(), j.dump(2) + "\n");
}

std::optional<bool> Analytics::ParseRecord(std::string_view text, std::string* why) {
    std::string err;
    const auto j = ParseJson(text, &err);
    if (!j) {
        if (why) *why = err;
        return std::nullopt;
    }
    // The key's presence is tested before its type, so the lookup only happens on an object that
    // has it.
    if (!j->is_object() || !j->contains("collectionEnabled") || !(*j)["collectionEnabled"].is_boolean()) {
        if (why) *why = "expected an object with \"collectionEnabled\": true or false";
        return std::nullopt;
    }
    return (*j)["collectionEnabled"].get<bool>();
}

bool Analytics::IsAnalyticsCollectionEnabled() {
    const auto path = FilePath();
    if (!Files::Exists(path)) return false;
    const auto text = Files::Read(path);
    if (!text) return false;
    std::string why;
    // Only text that fails to parse gets this far; a missing or unreadable file has already
    // returned false and stays where it is.
    if (auto on = ParseRecord(*text, &why)) return *on;
    const auto aside = Files::SetAside(path);
    Log::Warning(path.string() + ": " + why + "; analytics collection counts as off" +
                 (aside.empty() ? std::string() : " and the file was moved to " + aside.string()));
    return false;
}

}  // namespace rw
