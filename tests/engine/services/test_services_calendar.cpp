// The daily-reward calendar: one claim a day, days in order, the state kept
// in the data folder, a clock set back, an unusable state file, and the panel.
#include "tests/engine/services/ServicesTest.hpp"

namespace {

// Drives the calendar with a clock the tests own: `now` is read through a lambda, so adding
// seconds to it moves time without waiting. The click listener turns each payout into a string in
// `paid`, which lets a test compare days, amounts and order in one check. The tests go through the
// component's public calls, through the state file on disk and through the panel's buttons, and
// all three must agree on which day is next. The base SetUp runs first, and the clock is installed
// before the calendar exists.
class CalendarTest : public svctest::ServicesTest {
protected:
    int64_t now = 1'800'000'000;  // s since 1970
    rw::DailyRewardCalendar* calendar = nullptr;
    std::vector<std::string> paid;
    void SetUp() override {
        ServicesTest::SetUp();
        rw::DailyRewardCalendar::SetClockForTests([this] { return now; });
        calendar = rw::SceneObject::Create("Calendar")->AddComponent<rw::DailyRewardCalendar>();
        calendar->AddClickListener([this](int day, int value, const std::string& sprite) {
            paid.push_back(std::to_string(day) + ":" + std::to_string(value) + ":" + sprite);
        });
    }
};

TEST_F(CalendarTest, OneDayIsPaidPerDayInOrderAndTheCycleStartsOver) {
    EXPECT_EQ(calendar->TimeUntilNextReward(), 0.0);
    EXPECT_EQ(calendar->ClaimableDay(), 1);
    // A refused click must leave the state as it was: day 1 can still be claimed on the next line.
    EXPECT_FALSE(calendar->ClickDay(2)) << "days are claimed in order";
    EXPECT_TRUE(calendar->ClickDay(1));
    EXPECT_FALSE(calendar->ClickDay(1)) << "once per day";
    EXPECT_FALSE(calendar->ClickDay(2));
    EXPECT_EQ(calendar->TimeUntilNextReward(), 86400.0);
    // One second short of a full day: 86400 - 86399 leaves 1.0, and no day can be claimed until
    // the wait is exactly 0.
    now += 86399;
    EXPECT_FALSE(calendar->ClaimableDay());
    EXPECT_EQ(calendar->TimeUntilNextReward(), 1.0);
    now += 1;
    EXPECT_EQ(calendar->ClaimableDay(), 2);
    // Each pass claims and then moves a whole day, so after day 7 the clock already stands where
    // day 1 is due again.
    for (int day = 2; day <= 7; ++day) {
        EXPECT_TRUE(calendar->ClickDay(day)) << day;
        now += 86400;
    }
    EXPECT_EQ(calendar->ClaimableDay(), 1) << "after the last day the cycle starts over";
    // Entries read day:value:sprite, and the trailing colon is an empty sprite name. Refused
    // clicks leave no entry.
    EXPECT_EQ(paid, (std::vector<std::string>{"1:100:", "2:200:", "3:300:", "4:400:", "5:500:", "6:750:", "7:1000:"}));
}

TEST_F(CalendarTest, TheStateIsKeptInTheDataFolderAcrossRestarts) {
    ASSERT_TRUE(calendar->ClickDay(1));
    const auto text = rw::Files::Read(rw::DailyRewardCalendar::StateFilePath());
    ASSERT_TRUE(text);
    const auto state = rw::DailyRewardState::Parse(*text);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->nextDay, 2);
    EXPECT_EQ(state->lastClaimUnix, now);
    // A new calendar (the next start of the game) reads the same state.
    auto* again = rw::SceneObject::Create("Calendar 2")->AddComponent<rw::DailyRewardCalendar>();
    EXPECT_FALSE(again->ClickDay(1));
    now += 86400;
    EXPECT_EQ(again->ClaimableDay(), 2);
    // The static functions work from the file alone: the claim is 86400 s old, so 86400 - 86400
    // leaves 0.
    EXPECT_EQ(rw::DailyRewardCalendar::RemainingSeconds(rw::DailyRewardCalendar::LoadState(), now, 86400), 0.0);
}

TEST_F(CalendarTest, AClockSetBackNeverWaitsMoreThanOneDay) {
    ASSERT_TRUE(calendar->ClickDay(1));
    // Plain subtraction would give 86400 + 864000 = 950400 s, eleven days of waiting. The result
    // is capped at one day.
    now -= 10 * 86400;
    EXPECT_EQ(calendar->TimeUntilNextReward(), 86400.0);
    EXPECT_FALSE(calendar->ClaimableDay());
}

TEST_F(CalendarTest, AnUnusableStateFileIsSetAsideAndTheRewardsStartOver) {
    // In turn: a day below 1, a negative time, a fraction, an integer beyond 64 bits, the wrong
    // JSON type, cut-off text and a missing field.
    for (const char* text : {"{\"nextDay\": 0, \"lastClaimUnix\": 5}", "{\"nextDay\": 2, \"lastClaimUnix\": -1}",
                             "{\"nextDay\": 2.5, \"lastClaimUnix\": 5}", "{\"nextDay\": 99999999999999999999}", "[]",
                             "{", "{\"nextDay\": 2}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(rw::DailyRewardState::Parse(text));
        rw::Files::WriteAtomic(rw::DailyRewardCalendar::StateFilePath(), text);
        // Created anew in each pass and after the write, so the warning has to come from this
        // pass's ClaimableDay call.
        rw::LogCapture log;
        EXPECT_EQ(calendar->ClaimableDay(), 1);
        EXPECT_TRUE(log.Contains("moved to", rw::LogLevel::Warning));
    }
}

TEST_F(CalendarTest, ThePanelOffersOnlyTheDayThatMayBeClaimed) {
    calendar->Show();
    ASSERT_TRUE(calendar->IsShown());
    auto buttons = calendar->dayButtons();
    ASSERT_EQ(buttons.size(), 7u);
    EXPECT_TRUE(buttons[0]->IsInteractable());
    for (size_t i = 1; i < buttons.size(); ++i) EXPECT_FALSE(buttons[i]->IsInteractable()) << i;
    buttons[1]->Press();  // not interactable: nothing happens
    buttons[0]->Press();
    EXPECT_EQ(paid, std::vector<std::string>{"1:100:"});
    EXPECT_FALSE(buttons[0]->IsInteractable()) << "claimed";
    EXPECT_EQ(rw::panels::CaptionOf(buttons[0])->text, "Day 1\n$100\nClaimed");
    buttons[0]->Press();
    EXPECT_EQ(paid.size(), 1u);
    Frames(2);
    EXPECT_EQ(rw::UISystem::RaycastAll({640, 360}).empty(), false) << "the panel covers the screen";
    // After the next frame the calendar lists no buttons, so the pointers in `buttons` are not to
    // be used below.
    calendar->Hide();
    Frames(1);
    EXPECT_FALSE(calendar->IsShown());
    EXPECT_TRUE(calendar->dayButtons().empty());
}

}  // namespace
