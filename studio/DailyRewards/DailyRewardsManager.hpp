// Connects the daily-reward calendar to the player's money and shows the
// countdown to the next reward.
#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {
class Text;
class DailyRewardCalendar;
}  // namespace rw

class DailyRewardsManager : public rw::Component {
    RW_TYPE(DailyRewardsManager, rw::Component)
public:
    rw::Ref<rw::Text> remainingText;  // authored: shows the countdown

    // The countdown text for a remaining time: "dd.hh:mm:ss", or "Get Rewrd" when nothing remains.
    static std::string FormatRemaining(double seconds);

    // Opens the calendar (bound to UI).
    void ShowCalendar();
    // The calendar's click listener: pays the reward into the player's money.
    void CalendarButtonClicked(int dayNumber, int rewardValue, const std::string& rewardSprite);

    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    rw::Ref<rw::DailyRewardCalendar> calendar_;  // the scene's calendar, found at start
    rw::SubscriptionId listener_ = 0;
};
