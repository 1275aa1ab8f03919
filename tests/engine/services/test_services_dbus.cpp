// The desktop notification back end against a fake notification service of
// our own on a private session bus: what libnotify sends, the close, and the
// player's click coming back.
#include <gio/gio.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/services/Notifications.hpp"

namespace {

constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";

// A notification daemon that records what it is asked, on a thread of its own.
class FakeNotificationService {
public:
    // One Notify call, copied into strings because the message's own memory goes away after the
    // call. `actions` is the flat list from the wire, where keys and labels alternate.
    struct Seen {
        std::string summary, body, icon, image;
        std::vector<std::string> actions;
    };

    // Waits at most 300 x 10 ms, about 3 s, for the thread to own its name. It gives up without an
    // error, so callers must check ready().
    explicit FakeNotificationService(const std::string& address) {
        thread_ = std::thread([this, address] { Run(address); });
        for (int i = 0; i < 300 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Stops the loop, then joins, so Run and OnCall can't touch members that are being destroyed.
    // `loop_` stays null when the connection failed, and Run then ends without help.
    ~FakeNotificationService() {
        if (loop_) g_main_loop_quit(loop_);
        if (thread_.joinable()) thread_.join();
    }
    // Taking the mutex does more than guard the flag: once this returns true, the `conn_` and
    // `loop_` written earlier by the service thread are visible to the caller too.
    bool ready() {
        std::lock_guard l(m_);
        return ready_;
    }
    // Returns a copy, so the test can look at it while the service thread goes on appending.
    std::vector<Seen> shown() {
        std::lock_guard l(m_);
        return shown_;
    }
    std::vector<uint32_t> closed() {
        std::lock_guard l(m_);
        return closed_;
    }
    // The player clicks the notification.
    void Click(uint32_t id) {
        // Called on the test's thread, and only once ready() is true. The null destination
        // broadcasts the signal, and "default" is the action key for a click on the notification
        // itself.
        g_dbus_connection_emit_signal(conn_, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                      "ActionInvoked", g_variant_new("(us)", id, "default"), nullptr);
        // Emitting only queues the message; the flush returns after it has been written to the
        // bus.
        g_dbus_connection_flush_sync(conn_, nullptr, nullptr);
    }

private:
    void Run(const std::string& address) {
        GMainContext* ctx = g_main_context_new();
        // Must come before the object is registered: GLib delivers method calls to the context
        // that is the thread's default at that moment, and `loop_` runs this one.
        g_main_context_push_thread_default(ctx);
        GError* err = nullptr;
        // Opens a connection of its own instead of the process-wide shared one, so the service and
        // the back end are two separate peers on the bus.
        conn_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &err);
        if (conn_) {
            GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
            // The property getter and setter are null because the interface declares only methods
            // and signals.
            static const GDBusInterfaceVTable vtable{&FakeNotificationService::OnCall, nullptr, nullptr, {}};
            g_dbus_connection_register_object(conn_, "/org/freedesktop/Notifications", info->interfaces[0], &vtable,
                                              this, nullptr, nullptr);
            // The name is requested after the object is registered, so whoever sees the name finds
            // an object behind it.
            GVariant* r = g_dbus_connection_call_sync(conn_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                                                      nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (r) g_variant_unref(r);
            // Created before `ready_` is set, so a service that reports ready has a loop for the
            // destructor to quit.
            loop_ = g_main_loop_new(ctx, FALSE);
            {
                std::lock_guard l(m_);
                // A failed request leaves `ready_` false, yet the loop below still runs until the
                // destructor stops it.
                ready_ = r != nullptr;
            }
            g_main_loop_run(loop_);
            g_main_loop_unref(loop_);
            g_dbus_node_info_unref(info);
            g_object_unref(conn_);
        } else if (err) {
            g_error_free(err);
        }
        g_main_context_pop_thread_default(ctx);
        g_main_context_unref(ctx);
    }

    // Runs on the service thread. GLib takes a plain function, so the instance arrives as user
    // data. Each known method sends exactly one reply, since a caller would otherwise wait until
    // its timeout.
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* params, GDBusMethodInvocation* inv, gpointer self_) {
        auto* self = static_cast<FakeNotificationService*>(self_);
        const std::string m = method;
        if (m == "GetServerInformation") {
            g_dbus_method_invocation_return_value(inv, g_variant_new("(ssss)", "fake", "roadwend", "1", "1.2"));
        } else if (m == "GetCapabilities") {
            // The closing null is required: "^as" reads the array up to it.
            const gchar* caps[] = {"actions", "body", nullptr};
            g_dbus_method_invocation_return_value(inv, g_variant_new("(^as)", caps));
        } else if (m == "Notify") {
            const gchar *app, *icon, *summary, *body;
            guint32 replaces;
            GVariantIter* actions;
            GVariant* hints;
            gint32 timeout;
            // The "&s" strings are borrowed from `params` and must not be freed, while the
            // iterator and the "@a{sv}" hints belong to this function and are released below.
            g_variant_get(params, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                          &timeout);
            Seen s{summary, body, icon, "", {}};
            const gchar* a;
            while (g_variant_iter_next(actions, "&s", &a)) s.actions.emplace_back(a);
            g_variant_iter_free(actions);
            const gchar* image = nullptr;
            // The lookup leaves `image` null when the hint is missing or not a string, and the
            // recorded image then stays empty.
            if (g_variant_lookup(hints, "image-path", "&s", &image)) s.image = image;
            g_variant_unref(hints);
            uint32_t id;
            {
                std::lock_guard l(self->m_);
                self->shown_.push_back(s);
                // The id is the length after the push, so the first notification gets 1. The list
                // never shrinks, so no id comes twice.
                id = static_cast<uint32_t>(self->shown_.size());
            }
            g_dbus_method_invocation_return_value(inv, g_variant_new("(u)", id));
        } else if (m == "CloseNotification") {
            guint32 id;
            g_variant_get(params, "(u)", &id);
            {
                std::lock_guard l(self->m_);
                self->closed_.push_back(id);
            }
            // CloseNotification has no results, but the empty reply still has to go out.
            g_dbus_method_invocation_return_value(inv, nullptr);
        }
    }

    std::thread thread_;
    GDBusConnection* conn_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::mutex m_;
    bool ready_ = false;
    std::vector<Seen> shown_;
    std::vector<uint32_t> closed_;
};

// A private session bus for the test's process.
struct PrivateBus {
    std::string address;
    long pid = 0;
    // The daemon forks into the background, so pclose returns soon. It prints the address first
    // and the pid second. If it can't be started, the address stays empty and the pid 0.
    PrivateBus() {
        FILE* p = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!p) return;
        char line[512];
        if (fgets(line, sizeof line, p)) address = line;
        if (fgets(line, sizeof line, p)) pid = std::atol(line);
        pclose(p);
        while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
    }
    ~PrivateBus() {
        // The check matters: kill with pid 0 would signal the test's whole process group.
        if (pid > 0) kill(static_cast<pid_t>(pid), SIGTERM);
    }
};

TEST(LibnotifyBackend, ShowsClosesAndHearsTheClickThroughTheSessionBus) {
    PrivateBus bus;
    if (bus.address.empty() || bus.pid <= 0) GTEST_SKIP() << "no dbus-daemon to run a private session bus";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
    // Declared after `bus`, so it is destroyed first and its thread ends while the daemon is still
    // running.
    FakeNotificationService service(bus.address);
    ASSERT_TRUE(service.ready());

    auto backend = rw::MakeLibnotifyBackend("Roadwend");
    ASSERT_NE(backend, nullptr) << "a notification service answers on the bus";
    EXPECT_STREQ(backend->Name(), "libnotify");
    // 7 is the caller's id and the service will answer with its own id 1. The checks below depend
    // on the back end translating between the two.
    ASSERT_TRUE(backend->Show(7, {"Roadwend", "Get Your Daily Reward", "icon_0", "icon_1", "data"}));
    auto shown = service.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].summary, "Roadwend");
    EXPECT_EQ(shown[0].body, "Get Your Daily Reward");
    EXPECT_EQ(shown[0].icon, "icon_0");
    EXPECT_EQ(shown[0].image, "icon_1");
    ASSERT_GE(shown[0].actions.size(), 2u);
    EXPECT_EQ(shown[0].actions[0], "default");

    service.Click(1);
    std::vector<uint64_t> clicked;
    // The signal arrives asynchronously, so this polls for up to 200 x 10 ms, about 2 s, and stops
    // at the first result.
    for (int i = 0; i < 200 && clicked.empty(); ++i) {
        clicked = backend->TakeActivated();
        if (clicked.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(clicked, std::vector<uint64_t>{7});

    backend->Close(7);
    for (int i = 0; i < 200 && service.closed().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The service must be asked to close its own id 1, not the caller's 7.
    EXPECT_EQ(service.closed(), std::vector<uint32_t>{1});
    // Released here, while the service and the bus still answer.
    backend.reset();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(LibnotifyBackend, WithoutASessionBusThereIsNoBackEnd) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // GLib also looks for a bus socket in the runtime directory when the address variable is
    // missing, so clearing the variable alone could still find the user's real session bus.
    setenv("XDG_RUNTIME_DIR", "/nonexistent-roadwend-runtime", 1);
    EXPECT_EQ(rw::MakeLibnotifyBackend("Roadwend"), nullptr);
}

}  // namespace
