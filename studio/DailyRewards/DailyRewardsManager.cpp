/*
 * Two separate paths meet here: a click listener on the calendar pays rewards into the player's
 * money, and OnFrame rewrites the countdown text from the calendar's remaining time. The calendar
 * found in OnStarted is kept in calendar_ so that OnDestroyed unsubscribes from that same one.
 */
#include "studio/DailyRewards/DailyRewardsManager.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/services/DailyRewardCalendar.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/Base/KAMO.hpp"

std::string DailyRewardsManager::FormatRemaining(double seconds) {
    // Negative, NaN and infinite times all become 0, since converting the last two to an integer
    // is undefined. Fractions are dropped, so 0.9 seconds already counts as nothing left.
    const auto s = static_cast<int64_t>(seconds > 0 && std::isfinite(seconds) ? std::floor(seconds) : 0.0);
    if (s == 0) return "Get Rewrd";
    char buf[64];
    // For 93784 seconds this gives 1 day, 2 hours, 3 minutes and 4 seconds: "01.02:03:04". Two
    // digits are a minimum, so 100 days print in full.
    std::snprintf(buf, sizeof buf, "%02lld.%02lld:%02lld:%02lld", static_cast<long long>(s / 86400),
                  static_cast<long long>(s / 3600 % 24), static_cast<long long>(s / 60 % 60),
                  static_cast<long long>(s % 60));
    return buf;
}

void DailyRewardsManager::OnStarted() {
    rw::DailyRewardCalendar* calendar = rw::DailyRewardCalendar::Instance();
    calendar_ = calendar;
    if (calendar)
        listener_ = calendar->AddClickListener(
            [self = rw::Ref<DailyRewardsManager>(this)](int day, int value, const std::string& sprite) {
                if (DailyRewardsManager* m = self.Get()) m->CalendarButtonClicked(day, value, sprite);
            });
}

void DailyRewardsManager::OnFrame() {
    if (!remainingText) return;
    const rw::DailyRewardCalendar* calendar = calendar_.Get();
    // Without a calendar in the scene the static query supplies the time, so the countdown keeps
    // running.
    remainingText->text = FormatRemaining(calendar ? calendar->TimeUntilNextReward()
                                                   : rw::DailyRewardCalendar::TimeUntilNextRewardAnywhere());
}

void DailyRewardsManager::ShowCalendar() {
    if (rw::DailyRewardCalendar* calendar = rw::DailyRewardCalendar::Instance()) calendar->Show();
}

void DailyRewardsManager::CalendarButtonClicked(int, int rewardValue, const std::string&) {
    KAMO::ChangeMoney(rewardValue);  // saturates at the 32-bit limits, as the profile's money does
}

void DailyRewardsManager::OnDestroyed() {
    // Zero means OnStarted found no calendar to subscribe to.
    if (listener_ != 0)
        if (rw::DailyRewardCalendar* calendar = calendar_.Get()) calendar->RemoveClickListener(listener_);
    listener_ = 0;
}

RW_REGISTER(DailyRewardsManager, t) {
    t.Field("remainingText", &DailyRewardsManager::remainingText);
    t.Method("ShowCalendar", &DailyRewardsManager::ShowCalendar);
}
