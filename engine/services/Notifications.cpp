/*
 * Queues local notifications and shows each through a backend once its time has come. Schedule
 * puts an entry in the pending list, Update passes due entries to the backend and keeps the
 * accepted ones as shown, and clicks reported by the backend are matched against those to find
 * their intent data. Everything lives in one State without a lock, so calls belong on one thread,
 * and Update has to run regularly for anything to appear.
 */
#include "engine/services/Notifications.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "engine/core/Log.hpp"

namespace rw {
namespace {

struct Scheduled {
    uint64_t id;
    // In seconds on the scale of Now(), not a time of day.
    double due;
    LocalNotification n;
};

struct State {
    // Never null: it starts out silent and is only replaced by another backend, so the calls
    // through it need no check.
    std::unique_ptr<INotificationBackend> backend = std::make_unique<SilentNotificationBackend>();
    bool initialized = false;
    std::function<double()> clock;
    std::vector<Scheduled> pending;
    std::vector<Scheduled> shown;
    std::optional<std::string> lastIntent;
    uint64_t nextId = 1;
};

State& S() {
    static State s;
    return s;
}

double Now() {
    if (S().clock) return S().clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void Notifications::Initialize() {
    State& s = S();
    // Later calls change nothing, and a backend set by a test also survives because setting it
    // marks the state as initialized.
    if (s.initialized) return;
    s.initialized = true;
    const bool windowed = Engine::Exists() && !Engine::Get().headless();
    if (windowed) {
        if (auto b = MakeLibnotifyBackend("Roadwend")) {
            s.backend = std::move(b);
            Log::Info("Notifications: shown through the desktop's notification service");
            return;
        }
    }
    s.backend = std::make_unique<SilentNotificationBackend>();
    Log::Info("Notifications: no notification service; notifications are kept but not shown");
}

uint64_t Notifications::Schedule(const LocalNotification& n, double delaySeconds) {
    State& s = S();
    const uint64_t id = s.nextId++;
    // Limits the delay to 0 to 1e12 s: -5 and NaN become 0, infinity becomes 1e12.
    const double delay = delaySeconds > 0 && delaySeconds < 1e12 ? delaySeconds : (delaySeconds > 0 ? 1e12 : 0.0);
    s.pending.push_back({id, Now() + delay, n});
    return id;
}

void Notifications::CancelAll() {
    State& s = S();
    s.pending.clear();
    // Shown entries are closed while their ids are still known; pending ones never reached the
    // backend.
    for (const auto& x : s.shown) s.backend->Close(x.id);
    s.shown.clear();
    s.lastIntent.reset();
}

std::optional<std::string> Notifications::LastIntentData() {
    Update();  // a click that arrived since the last frame counts
    return S().lastIntent;
}

void Notifications::Update() {
    State& s = S();
    if (!s.pending.empty()) {
        const double now = Now();
        std::vector<Scheduled> due;
        // Due entries leave the pending list before any is shown, so the backend is not called
        // while the list is being edited.
        std::erase_if(s.pending, [&](const Scheduled& x) {
            if (x.due > now) return false;
            due.push_back(x);
            return true;
        });
        for (auto& x : due)
            if (s.backend->Show(x.id, x.n)) s.shown.push_back(std::move(x));
    }
    for (uint64_t id : s.backend->TakeActivated())
        for (const auto& x : s.shown)
            if (x.id == id) s.lastIntent = x.n.intentData;
}

size_t Notifications::PendingCount() { return S().pending.size(); }
size_t Notifications::ShownCount() { return S().shown.size(); }
std::optional<double> Notifications::NextDueIn() {
    State& s = S();
    if (s.pending.empty()) return std::nullopt;
    double first = s.pending.front().due;
    // The list is in order of scheduling, not of time, so all entries are compared. With 10 and 4
    // due at time 3, the result is 1; overdue entries give 0.
    for (const auto& x : s.pending) first = std::min(first, x.due);
    return std::max(0.0, first - Now());
}
INotificationBackend& Notifications::Backend() { return *S().backend; }
bool Notifications::initialized() { return S().initialized; }

void Notifications::SetBackendForTests(std::unique_ptr<INotificationBackend> backend) {
    S().backend = backend ? std::move(backend) : std::make_unique<SilentNotificationBackend>();
    S().initialized = true;
}
void Notifications::SetClockForTests(std::function<double()> clock) { S().clock = std::move(clock); }
// Leaves nextId alone, so ids from before the reset are not handed out again.
void Notifications::ResetForTests() {
    State& s = S();
    s.pending.clear();
    s.shown.clear();
    s.lastIntent.reset();
    s.backend = std::make_unique<SilentNotificationBackend>();
    s.initialized = false;
    s.clock = nullptr;
}

}  // namespace rw
