// The game-layer test world with the UI and fresh outside services, for the
// studio's advertisement, daily-reward and tool components.
#pragma once

#include <climits>
#include <memory>

#include "engine/core/Tasks.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/services/Ads.hpp"
#include "engine/services/DailyRewardCalendar.hpp"
#include "engine/services/Links.hpp"
#include "engine/services/Notifications.hpp"
#include "engine/services/Platform.hpp"
#include "engine/ui/UI.hpp"
#include "tests/game/GameTest.hpp"

namespace studiotest {

class ServicesStudioTest : public gametest::GameTest {
protected:
    int64_t now = 1'800'000'000;  // wall clock of the calendar, s since 1970

    void SetUp() override {
        GameTest::SetUp();
        rw::Draw2D::SetHeadlessScreenSize({1280, 720});
        rw::EventSystem::Reset();
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
        rw::MainThread::Pump();
        ResetServices();
        rw::DailyRewardCalendar::SetClockForTests([this] { return now; });
    }
    void TearDown() override {
        // The scene goes first: its components hold on to the services.
        engine.world().Shutdown();
        ResetServices();
        GameTest::TearDown();
    }
    static void ResetServices() {
        rw::Advertisement::SetProvider(nullptr);
        rw::Notifications::ResetForTests();
        rw::DailyRewardCalendar::SetClockForTests(nullptr);
        rw::Links::SetOpenerForTests("");
        rw::Application::SetPlatformForTests(rw::RuntimePlatform::LinuxPlayer);
        rw::Time::SetTimeScale(1.0f);
    }
    static rw::SceneObject* Build(const char* templateName) {
        auto t = rw::Assets::Get<rw::ObjectTemplate>(templateName);
        return t ? rw::Instantiate(*t) : nullptr;
    }
    static rw::LocalAdProvider& Ads() { return *rw::Advertisement::Local(); }
};

}  // namespace studiotest
