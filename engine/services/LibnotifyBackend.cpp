// Notifications through the desktop's notification service (libnotify).
#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/services/Notifications.hpp"

namespace rw {
namespace {

// A session bus to talk to: an address in the environment, or the per-user
// bus socket. Without one, no bus is started on the game's behalf.
bool HasSessionBus() {
    // A variable that is set but empty counts as not set.
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r) {
        std::error_code ec;
        // The error code turns a failed lookup into false instead of an exception.
        return std::filesystem::exists(std::filesystem::path(r) / "bus", ec);
    }
    return false;
}

// Shows notifications and collects clicks on them. Each shown notification stays referenced in
// shown_ until it is closed, because its action callback can only arrive while the object lives.
class LibnotifyBackend : public INotificationBackend {
public:
    ~LibnotifyBackend() override {
        for (auto& [id, n] : shown_) {
            notify_notification_close(n, nullptr);
            g_object_unref(n);
        }
        shown_.clear();
    }
    const char* Name() const override { return "libnotify"; }

    // On success the new object's reference passes to shown_; on failure it is released here and
    // the caller gets false.
    bool Show(uint64_t id, const LocalNotification& ln) override {
        NotifyNotification* n = notify_notification_new(ln.title.c_str(), ln.text.c_str(),
                                                        ln.smallIcon.empty() ? nullptr : ln.smallIcon.c_str());
        if (!ln.largeIcon.empty()) notify_notification_set_hint_string(n, "image-path", ln.largeIcon.c_str());
        notify_notification_set_hint_string(n, "desktop-entry", "roadwend");
        // Tells the callback which backend and which id was clicked. The notification owns it and
        // deletes it through the function passed along with the action.
        auto* box = new Click{this, id};
        // Notification services commonly invoke the action named "default" when the notification
        // itself is clicked.
        notify_notification_add_action(n, "default", "Open", &LibnotifyBackend::OnAction, box,
                                       [](gpointer p) { delete static_cast<Click*>(p); });
        GError* err = nullptr;
        if (!notify_notification_show(n, &err)) {
            Log::Once(LogLevel::Warning, "libnotify-show",
                      std::string("Notifications: the notification service refused a notification: ") +
                          (err ? err->message : "unknown error"));
            if (err) g_error_free(err);
            g_object_unref(n);
            return false;
        }
        shown_[id] = n;
        return true;
    }

    void Close(uint64_t id) override {
        auto it = shown_.find(id);
        // An id that was not shown, or was closed before, is ignored.
        if (it == shown_.end()) return;
        notify_notification_close(it->second, nullptr);
        g_object_unref(it->second);
        shown_.erase(it);
    }

    std::vector<uint64_t> TakeActivated() override {
        // The service's signals arrive through the default main context.
        for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {}
        std::vector<uint64_t> out;
        // Swapping empties the member list, so each click is handed over once.
        out.swap(activated_);
        return out;
    }

private:
    struct Click {
        LibnotifyBackend* self;
        uint64_t id;
    };
    // Runs while the main context is iterated, as in TakeActivated, and only notes the id for that
    // method to return.
    static void OnAction(NotifyNotification*, char*, gpointer p) {
        auto* c = static_cast<Click*>(p);
        c->self->activated_.push_back(c->id);
    }
    std::map<uint64_t, NotifyNotification*> shown_;
    std::vector<uint64_t> activated_;
};

}  // namespace

// Gives null at the first step that fails, which lets the caller choose another backend. The bus
// is checked before libnotify is touched.
std::unique_ptr<INotificationBackend> MakeLibnotifyBackend(const std::string& appName) {
    if (!HasSessionBus()) return nullptr;
    if (!notify_is_initted() && !notify_init(appName.c_str())) return nullptr;
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
    // Asks for the server's details only to learn whether a service answers; the strings belong to
    // the caller and are freed unused.
    if (!notify_get_server_info(&name, &vendor, &version, &spec)) return nullptr;
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(spec);
    return std::make_unique<LibnotifyBackend>();
}

}  // namespace rw
