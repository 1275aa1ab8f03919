// Schedules the daily-reward notification whenever the game loses the focus,
// cancels it on return, and opens the calendar in the garage when the player
// came back through it.
#pragma once

#include "engine/core/Reflect.hpp"
#include "engine/services/Notifications.hpp"

class NotificationManager : public rw::Component {
    RW_TYPE(NotificationManager, rw::Component)
public:
    static constexpr const char* kTitle = "Roadwend";
    static constexpr const char* kText = "Get Your Daily Reward";
    static constexpr const char* kSmallIcon = "icon_0";
    static constexpr const char* kLargeIcon = "icon_1";
    static constexpr const char* kIntentData = "Opened from Pelko Minimized Notification";
    static constexpr const char* kGarageScene = "Garage";

    // The daily-reward notification.
    static rw::LocalNotification DailyRewardNotification();
    // Logs the local hour and minute at which the next reward falls due.
    void SendNotification();

    void OnStarted() override;
    void OnAppFocused(bool focused) override;
};
