/*
 * Runs on start: the dependency check reports its status to a callback, and collection is switched
 * on only from there, once the status is Available.
 */
#include "studio/DailyRewards/LumetraInitalizer.hpp"

#include "engine/core/Log.hpp"
#include "engine/services/Analytics.hpp"

void LumetraInitalizer::OnStarted() { InitializeLumetra(); }

void LumetraInitalizer::InitializeLumetra() {
    rw::AnalyticsApp::CheckAndFixDependenciesAsync([](rw::DependencyStatus status) {
        if (status == rw::DependencyStatus::Available) {
            rw::Log::Info("Lumetra initialized successfully.");
            // Called to obtain the default app before collection is enabled; the returned
            // reference is not used further.
            [[maybe_unused]] rw::AnalyticsApp& app = rw::AnalyticsApp::DefaultInstance();
            rw::Analytics::SetAnalyticsCollectionEnabled(true);
        } else {
            rw::Log::Error("Could not resolve all Lumetra dependencies: " + std::string(rw::ToString(status)));
        }
    });
}

RW_REGISTER(LumetraInitalizer, t) { t.Method("InitializeLumetra", &LumetraInitalizer::InitializeLumetra); }
