// Shared set-up of the service tests: a headless engine with the UI, a quiet
// log, a private data folder and fresh service state.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/services/Ads.hpp"
#include "engine/services/DailyRewardCalendar.hpp"
#include "engine/services/Links.hpp"
#include "engine/services/Notifications.hpp"
#include "engine/services/PanelBuilder.hpp"
#include "engine/ui/UI.hpp"

namespace svctest {

// The services keep process-wide state, so SetUp clears it before a test and TearDown clears it
// again. The engine is a member: it exists before SetUp and is still alive during TearDown.
class ServicesTest : public ::testing::Test {
protected:
    // With frames of 0.02 s, Frames(50) stands for one second.
    rw::Engine engine{rw::EngineConfig{.headless = true, .frameLength = 0.02f, .fixedDeltaTime = 0.02f}};
    std::filesystem::path dir;

    void SetUp() override {
        rw::Log::SetQuiet(true);
        rw::Log::ResetOnce();
        // Process id plus test name gives each test its own folder, even when several processes
        // run at once.
        dir =
            std::filesystem::temp_directory_path() / ("roadwend_services_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        rw::DataDir::Set(dir);
        rw::Prefs::ResetForTests();
        rw::Draw2D::SetHeadlessScreenSize({1280, 720});
        rw::EventSystem::Reset();
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
        rw::Advertisement::SetProvider(nullptr);
        rw::Notifications::ResetForTests();
        rw::DailyRewardCalendar::SetClockForTests(nullptr);
        rw::Links::SetOpenerForTests("");
        // Runs main-thread work queued up to this point, so that it does not land in the test's
        // first frame.
        rw::MainThread::Pump();
    }
    void TearDown() override {
        rw::Advertisement::SetProvider(nullptr);
        rw::Notifications::ResetForTests();
        rw::DailyRewardCalendar::SetClockForTests(nullptr);
        rw::Links::SetOpenerForTests("");
        rw::Log::SetQuiet(false);
        std::error_code ec;
        // The error_code overload reports a failed deletion through ec instead of throwing, so
        // clean-up cannot fail the test.
        std::filesystem::remove_all(dir, ec);
    }
    void Frames(int n) { engine.RunFrames(static_cast<uint64_t>(n)); }
};

}  // namespace svctest
