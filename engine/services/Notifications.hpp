// Local notifications: schedule one with a title, a text, two icons and
// custom data after a delay; cancel all; and the custom data of the
// notification through which the player came back.
//
// On Linux the notification is shown through the desktop's notification
// service (libnotify over D-Bus) when it falls due while the game runs.
// Without a service (no session bus, no notification daemon, a headless run)
// a silent back end stands in: the schedule works the same and nothing is
// shown. A click on a shown notification records its custom data as the one
// that opened the application.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"

namespace rw {

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;   // icon name the application package provides
    std::string largeIcon;   // icon name the application package provides
    std::string intentData;  // custom data handed back when the player opens the game through it
};

// Where due notifications go.
class INotificationBackend {
public:
    virtual ~INotificationBackend() = default;
    virtual const char* Name() const = 0;
    // Puts the notification on screen; false when it could not be shown.
    virtual bool Show(uint64_t id, const LocalNotification& n) = 0;
    // Takes a shown notification off the screen.
    virtual void Close(uint64_t id) = 0;
    // Ids of shown notifications that the player clicked since the last call.
    virtual std::vector<uint64_t> TakeActivated() = 0;
};

// Shows nothing (no notification service).
class SilentNotificationBackend : public INotificationBackend {
public:
    const char* Name() const override { return "silent"; }
    bool Show(uint64_t, const LocalNotification&) override { return true; }
    void Close(uint64_t) override {}
    std::vector<uint64_t> TakeActivated() override { return {}; }
};

// The desktop's notification service through libnotify; none when no service answers.
std::unique_ptr<INotificationBackend> MakeLibnotifyBackend(const std::string& appName);

class Notifications {
public:
    // Picks the back end (once): the desktop's service in a windowed run when one answers, else the silent one.
    static void Initialize();
    // Schedules a notification `delaySeconds` from now (0 or less: at the next update); returns its id.
    static uint64_t Schedule(const LocalNotification& n, double delaySeconds);
    // Cancels every scheduled notification and takes shown ones off the screen; also forgets the
    // notification that opened the application, so it opens things only once.
    static void CancelAll();
    // The custom data of the notification through which the player came back; none otherwise.
    static std::optional<std::string> LastIntentData();
    // Shows the notifications that fell due and collects the player's clicks (every frame).
    static void Update();

    // Scheduled but not yet shown.
    static size_t PendingCount();
    // Shown and not yet cancelled.
    static size_t ShownCount();
    // Seconds until the first pending notification falls due; none without one.
    static std::optional<double> NextDueIn();
    // The back end in use (after Initialize; the silent one before).
    static INotificationBackend& Backend();
    static bool initialized();

    // Tests: another back end, another clock (seconds), and a fresh state.
    static void SetBackendForTests(std::unique_ptr<INotificationBackend> backend);
    static void SetClockForTests(std::function<double()> clock);
    static void ResetForTests();
};

// Drives Notifications::Update once per frame.
class NotificationSystem : public Subsystem {
public:
    const char* Name() const override { return "notifications"; }
    void BeginFrame() override { Notifications::Update(); }
};

}  // namespace rw
