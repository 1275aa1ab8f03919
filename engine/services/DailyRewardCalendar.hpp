// The daily-reward calendar: a cycle of days, each with a money value and a
// picture; one day may be claimed once the claim interval (a day) has passed
// since the last claim, and the days are claimed in order, the cycle starting
// over after the last. Its state (the next day and the time of the last claim)
// is kept in "daily_rewards.json" in the data folder.
//
// The calendar component shows the days as a full-screen panel of buttons;
// only the day that may be claimed now reacts to a click, which claims it and
// tells the click listeners the day, its value and its picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {

class Button;
class Text;

struct DailyRewardState {
    int nextDay = 1;            // 1-based day of the cycle to claim next
    int64_t lastClaimUnix = 0;  // s since 1970 (UTC) of the last claim; 0: never claimed

    // The state read from the file's text; none (with the reason) when the text is not a state.
    static std::optional<DailyRewardState> Parse(std::string_view text, std::string* why = nullptr);
    std::string ToText() const;
};

class DailyRewardCalendar : public Component {
    RW_TYPE(DailyRewardCalendar, Component)
public:
    static constexpr int kSortingOrder = 900;
    static constexpr double kDefaultIntervalSeconds = 86400.0;

    std::vector<int> rewards{100, 200, 300, 400, 500, 750, 1000};  // money per day of the cycle
    std::vector<std::string> rewardSprites;                        // picture name per day (UISprites), optional
    double claimIntervalSeconds = kDefaultIntervalSeconds;         // s between two claims

    // The calendar of the scene; none without one.
    static DailyRewardCalendar* Instance();

    // Opens the calendar panel.
    void Show();
    // Closes it.
    void Hide();
    bool IsShown() const { return static_cast<bool>(panel_); }

    // Seconds until the next day may be claimed (0 when one may be claimed now).
    double TimeUntilNextReward() const;
    // The day that may be claimed now; none while the countdown runs.
    std::optional<int> ClaimableDay() const;
    // A click on a day: claims it when it may be claimed now and tells the listeners; false otherwise.
    bool ClickDay(int day);
    // The listeners hear (day, value, picture) of every claim.
    SubscriptionId AddClickListener(std::function<void(int, int, const std::string&)> listener);
    void RemoveClickListener(SubscriptionId id);
    // The day buttons of the open panel (empty when closed), day 1 first.
    std::vector<Button*> dayButtons() const;

    // The state in the data folder (defaults when missing; an unusable file is set aside with a warning).
    static DailyRewardState LoadState();
    static bool SaveState(const DailyRewardState& s);
    static std::filesystem::path StateFilePath();
    // Seconds until a claim is allowed for this state at this time; a clock set back never waits longer than
    // one interval.
    static double RemainingSeconds(const DailyRewardState& s, int64_t nowUnix, double intervalSeconds);
    // Seconds until the next reward for the scene's calendar, or for the stored state with the default interval.
    static double TimeUntilNextRewardAnywhere();
    // The wall clock in s since 1970; tests may set another (null restores the real one).
    static int64_t NowUnix();
    static void SetClockForTests(std::function<int64_t()> clock);

    void OnFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    int DayCount() const { return rewards.empty() ? 1 : static_cast<int>(rewards.size()); }
    int ValueOf(int day) const;
    std::string SpriteOf(int day) const;
    void Refresh();
    Event<int, int, const std::string&> onClick_;
    Ref<SceneObject> panel_;
    std::vector<Ref<Button>> buttons_;
    Ref<Text> countdown_;
};

}  // namespace rw
