// Daily rewards paid into the player's money, the countdown text, the
// notification on focus changes and analytics start-up.
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/services/Analytics.hpp"
#include "studio/DailyRewards/DailyRewardsManager.hpp"
#include "studio/DailyRewards/LumetraInitalizer.hpp"
#include "studio/DailyRewards/NotificationManager.hpp"
#include "tests/studio/ServicesStudioTest.hpp"

namespace {

using studiotest::ServicesStudioTest;

// A notification service that records what it shows and closes.
struct FakeService : rw::INotificationBackend {
    // The record is held apart from the service because the service itself is handed over to the
    // notification code; a test keeps a shared pointer to it and can still read it. The click list
    // runs the other way: tests fill it and the service reports it.
    struct Record {
        std::vector<std::string> shown;
        std::vector<uint64_t> shownIds, closed, clicks;
    };
    std::shared_ptr<Record> rec = std::make_shared<Record>();
    const char* Name() const override { return "fake"; }
    // Joining the fields with bars lets a test check title, text, both icons and intent data, in
    // that order, with one string comparison. Returning true reports the notification as shown.
    bool Show(uint64_t id, const rw::LocalNotification& n) override {
        rec->shownIds.push_back(id);
        rec->shown.push_back(n.title + "|" + n.text + "|" + n.smallIcon + "|" + n.largeIcon + "|" + n.intentData);
        return true;
    }
    void Close(uint64_t id) override { rec->closed.push_back(id); }
    // The exchange hands over the queued clicks and leaves the list empty, so each click is
    // reported once.
    std::vector<uint64_t> TakeActivated() override { return std::exchange(rec->clicks, {}); }
};

TEST(DailyRewardsText, TheCountdownReadsDaysHoursMinutesSecondsOrGetRewrd) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions of a second are dropped, so 0.9 already counts as ready, as does a negative
    // remainder. 90061.5 is 86400 + 3600 + 60 + 1 and a half, which reads as one day, one hour,
    // one minute and one second.
    for (const Case c : {Case{0, "Get Rewrd"}, Case{0.9, "Get Rewrd"}, Case{-5, "Get Rewrd"}, Case{1, "00.00:00:01"},
                         Case{86399, "00.23:59:59"}, Case{86400, "01.00:00:00"}, Case{90061.5, "01.01:01:01"}})
        EXPECT_EQ(DailyRewardsManager::FormatRemaining(c.seconds), c.text) << c.seconds;
}

TEST_F(ServicesStudioTest, ACalendarClaimPaysItsValueOnceAndTheCountdownFollows) {
    rw::SceneObject* ui = Build("Studio_DailyRewards");
    ASSERT_NE(ui, nullptr);
    auto* manager = ui->GetComponent<DailyRewardsManager>();
    auto* calendar = rw::DailyRewardCalendar::Instance();
    ASSERT_TRUE(manager && calendar && manager->remainingText);
    // Setting the list here fixes the amounts the sums below rely on. The day buttons count from 0
    // but ClickDay counts from 1, so ClickDay(2) pays the second entry: 500 + 800 = 1300.
    calendar->rewards = {500, 800};
    Steps(2);
    EXPECT_EQ(manager->remainingText->text, "Get Rewrd");
    const int before = KAMO::GetMoney();

    manager->ShowCalendar();  // what the reward button does
    ASSERT_TRUE(calendar->IsShown());
    calendar->dayButtons()[0]->Press();
    EXPECT_EQ(KAMO::GetMoney(), before + 500) << "claiming 500 adds 500 at once";
    // Neither the day already claimed nor the following day may pay while the first claim's day is
    // still running.
    calendar->dayButtons()[0]->Press();
    calendar->dayButtons()[1]->Press();
    EXPECT_EQ(KAMO::GetMoney(), before + 500) << "one reward a day";
    Steps(1);
    EXPECT_EQ(manager->remainingText->text, "01.00:00:00");
    // The fixture's clock is moved by hand: one hour off 86400 leaves 82800 seconds, shown as 23
    // hours.
    now += 3600;
    Steps(1);
    EXPECT_EQ(manager->remainingText->text, "00.23:00:00");
    // Now 90000 seconds have passed since the claim, an hour more than the day it had to wait.
    now += 86400;
    EXPECT_TRUE(calendar->ClickDay(2));
    EXPECT_EQ(KAMO::GetMoney(), before + 1300);
}

TEST_F(ServicesStudioTest, RewardMoneySaturatesAsTheProfilesDoes) {
    rw::SceneObject* ui = Build("Studio_DailyRewards");
    auto* calendar = ui->GetComponentInChildren<rw::DailyRewardCalendar>();
    calendar->rewards = {INT_MAX};
    Steps(1);
    // ChangeMoney takes a difference, so this brings any starting balance to exactly 100 below the
    // limit. A plain int addition of the INT_MAX reward would then overflow; the balance has to
    // stop at INT_MAX.
    KAMO::ChangeMoney(INT_MAX - 100 - KAMO::GetMoney());
    ASSERT_EQ(KAMO::GetMoney(), INT_MAX - 100);
    ASSERT_TRUE(calendar->ClickDay(1));
    EXPECT_EQ(KAMO::GetMoney(), INT_MAX);
}

// Replaces the notification service with the recording one for the tests that look at what is
// shown, closed or clicked.
class NotificationStudioTest : public ServicesStudioTest {
protected:
    std::shared_ptr<FakeService::Record> rec;
    void SetUp() override {
        ServicesStudioTest::SetUp();
        auto fake = std::make_unique<FakeService>();
        // The record must be taken before the move below, which leaves the local pointer empty.
        // The fake is also installed before the notification system is added, so the system finds
        // it in place from the start.
        rec = fake->rec;
        rw::Notifications::SetBackendForTests(std::move(fake));
        engine.AddSubsystem(std::make_unique<rw::NotificationSystem>());
    }
};

TEST_F(NotificationStudioTest, LosingTheFocusSchedulesTheRewardNotificationAndRegainingItCancelsAll) {
    rw::SceneObject* ui = Build("Studio_DailyRewards");
    auto* calendar = ui->GetComponentInChildren<rw::DailyRewardCalendar>();
    Steps(1);
    // A reward is available: the notification is due at once.
    engine.NotifyAppFocused(false);
    // Losing the focus only has to schedule; the step gives the notification system its turn to
    // show what is due.
    Steps(1);
    ASSERT_EQ(rec->shown.size(), 1u);
    EXPECT_EQ(rec->shown[0], "Roadwend|Get Your Daily Reward|icon_0|icon_1|Opened from Pelko Minimized Notification");
    engine.NotifyAppFocused(true);
    // Comparing the whole lists requires every shown id to be closed once, in the order shown.
    EXPECT_EQ(rec->closed, rec->shownIds);
    EXPECT_EQ(rw::Notifications::ShownCount(), 0u);
    EXPECT_FALSE(calendar->IsShown()) << "not the garage, and not opened from the notification";

    // After a claim the next one is due a day later.
    ASSERT_TRUE(calendar->ClickDay(1));
    engine.NotifyAppFocused(false);
    Steps(1);
    // The count still stands at the one from the first half, so nothing new was shown; the next
    // notification is only waiting.
    EXPECT_EQ(rec->shown.size(), 1u);
    ASSERT_TRUE(rw::Notifications::NextDueIn());
    EXPECT_NEAR(*rw::Notifications::NextDueIn(), 86400.0, 5.0);
    engine.NotifyAppFocused(true);
    // Regaining the focus must also drop a notification that was never shown, not just close
    // visible ones.
    EXPECT_EQ(rw::Notifications::PendingCount(), 0u);
}

TEST_F(NotificationStudioTest, ComingBackThroughTheNotificationOpensTheCalendarOnlyInTheGarage) {
    // A build of two scenes, "Garage" and another, holding the daily rewards.
    const auto root = env_.dataDir() / "assets";
    std::filesystem::create_directories(root);
    std::filesystem::copy_file(std::filesystem::path(ROADWEND_ASSET_DIR) / "studio/Studio_DailyRewards.json",
                               root / "Studio_DailyRewards.json");
    std::ofstream(root / "build.json") << R"({"scenes": ["Garage", "Elsewhere"]})";
    // Both scenes get the same content, so the scene's name is the only thing that can make the
    // outcomes below differ.
    for (const char* name : {"Garage", "Elsewhere"})
        std::ofstream(root / (std::string(name) + ".json"))
            << R"({"type": "Scene", "objects": [{"template": "Studio_DailyRewards"}]})";
    // Cached assets are dropped before the root changes, so that the lookups that follow read the
    // files written above.
    rw::Assets::Clear();
    rw::Assets::SetRoot(root);

    for (const char* scene : {"Elsewhere", "Garage"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex(scene)));
        Steps(2);
        engine.NotifyAppFocused(false);
        Steps(1);
        ASSERT_FALSE(rec->shownIds.empty());
        // The click is queued before the focus returns, because the return is when it has to be
        // picked up. The record spans both scenes, so the last id is the one belonging to this
        // pass.
        rec->clicks.push_back(rec->shownIds.back());  // the player clicks it
        engine.NotifyAppFocused(true);
        auto* calendar = rw::DailyRewardCalendar::Instance();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->IsShown(), std::string(scene) == "Garage");
        EXPECT_EQ(rw::Notifications::ShownCount(), 0u);
        // The intent data must be used up in both scenes, even in the one where the calendar stays
        // closed.
        EXPECT_FALSE(rw::Notifications::LastIntentData()) << "the click opens the calendar once";
    }
}

TEST_F(ServicesStudioTest, TheSilentFallbackKeepsTheScheduleWithoutAService) {
    rw::SceneObject::Create("Notifications")->AddComponent<NotificationManager>();
    Steps(1);
    EXPECT_STREQ(rw::Notifications::Backend().Name(), "silent");
    engine.NotifyAppFocused(false);
    // Adding the two counts accepts the notification whether it is still pending or already shown,
    // so the check does not depend on when it passes from one to the other.
    EXPECT_EQ(rw::Notifications::PendingCount() + rw::Notifications::ShownCount(), 1u);
    engine.NotifyAppFocused(true);
    EXPECT_EQ(rw::Notifications::PendingCount() + rw::Notifications::ShownCount(), 0u);
    // Capturing starts only now, so the matched lines come from the direct call and not from the
    // focus changes above. Just the fixed words are matched, leaving the numbers open.
    rw::LogCapture log;
    rw::FindObjectOfType<NotificationManager>()->SendNotification();
    EXPECT_TRUE(log.Contains("Hours ", rw::LogLevel::Info));
    EXPECT_TRUE(log.Contains(" Minutes ", rw::LogLevel::Info));
}

TEST_F(ServicesStudioTest, AnalyticsStartsAtStartAndSwitchesCollectionOn) {
    // The capture has to exist before the component does, or a message logged early in start-up
    // would be missed.
    rw::LogCapture log;
    rw::SceneObject::Create("Analytics")->AddComponent<LumetraInitalizer>();
    Steps(3);
    EXPECT_TRUE(log.Contains("Lumetra initialized successfully.", rw::LogLevel::Info));
    EXPECT_TRUE(rw::Analytics::IsAnalyticsCollectionEnabled());
}

}  // namespace
