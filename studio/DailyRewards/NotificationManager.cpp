/*
 * Focus changes drive this code: losing focus schedules one notification, and regaining it checks
 * how the player came back and then cancels everything. The intent data links the two halves,
 * being written into the notification and compared on return.
 */
#include "studio/DailyRewards/NotificationManager.hpp"

#include <ctime>

#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/DailyRewardCalendar.hpp"

rw::LocalNotification NotificationManager::DailyRewardNotification() {
    rw::LocalNotification n;
    n.title = kTitle;
    n.text = kText;
    n.smallIcon = kSmallIcon;
    n.largeIcon = kLargeIcon;
    n.intentData = kIntentData;
    return n;
}

void NotificationManager::OnStarted() { rw::Notifications::Initialize(); }

void NotificationManager::OnAppFocused(bool focused) {
    if (!focused) {
        // The delay is the time left until the reward, taken from the static query, so no calendar
        // is needed in the current scene.
        rw::Notifications::Schedule(DailyRewardNotification(), rw::DailyRewardCalendar::TimeUntilNextRewardAnywhere());
        return;
    }
    if (rw::SceneManager::activeSceneName() == kGarageScene) {
        const auto intent = rw::Notifications::LastIntentData();
        if (intent && *intent == kIntentData)
            if (rw::DailyRewardCalendar* calendar = rw::DailyRewardCalendar::Instance()) calendar->Show();
    }
    // Runs on return in every scene, not just the garage.
    rw::Notifications::CancelAll();
}

void NotificationManager::SendNotification() {
    // The cast drops fractions of a second: 90.7 seconds remaining adds 90 to the current time.
    const std::time_t due = static_cast<std::time_t>(
        std::time(nullptr) + static_cast<std::time_t>(rw::DailyRewardCalendar::TimeUntilNextRewardAnywhere()));
    std::tm local{};
    localtime_r(&due, &local);
    rw::Log::Info("Hours " + std::to_string(local.tm_hour) + " Minutes " + std::to_string(local.tm_min));
}

RW_REGISTER(NotificationManager, t) { t.Method("SendNotification", &NotificationManager::SendNotification); }
