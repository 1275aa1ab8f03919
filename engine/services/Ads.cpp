/*
 * Runs advertisements through a replaceable provider and supplies a local one that draws its own
 * panel. Requests change state or queue work, and the outcome reaches the listener through a task
 * posted to the main thread, never from inside the request itself. A unit goes from initialisation
 * to load to show, and a show uses up the load. While an ad is up, a component on its panel feeds
 * frame time back to the provider, and the panel's buttons report clicks or close it. Posted
 * tasks, panel and buttons hold a weak reference to one shared flag, which tells them whether the
 * provider still exists.
 */
#include "engine/services/Ads.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/services/PanelBuilder.hpp"

namespace rw {

// The names must stay in the enum's order, since the value is the index. A value outside the
// table, negative ones included after the cast, reads as UNKNOWN.
std::string_view ToString(AdsInitializationError e) {
    static constexpr std::array<std::string_view, 4> n{"UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT",
                                                       "AD_BLOCKER_DETECTED"};
    const auto i = static_cast<size_t>(e);
    return i < n.size() ? n[i] : "UNKNOWN";
}
std::string_view ToString(AdsLoadError e) {
    static constexpr std::array<std::string_view, 6> n{"UNKNOWN",          "INITIALIZE_FAILED", "INTERNAL_ERROR",
                                                       "INVALID_ARGUMENT", "NO_FILL",           "TIMEOUT"};
    const auto i = static_cast<size_t>(e);
    return i < n.size() ? n[i] : "UNKNOWN";
}
std::string_view ToString(AdsShowError e) {
    static constexpr std::array<std::string_view, 8> n{
        "UNKNOWN",          "NOT_INITIALIZED", "NOT_READY",       "VIDEO_PLAYER_ERROR",
        "INVALID_ARGUMENT", "NO_CONNECTION",   "ALREADY_SHOWING", "INTERNAL_ERROR"};
    const auto i = static_cast<size_t>(e);
    return i < n.size() ? n[i] : "UNKNOWN";
}
std::string_view ToString(AdsShowCompletionState s) {
    // UNKNOWN comes last in this enum, so value 0 means SKIPPED here.
    static constexpr std::array<std::string_view, 3> n{"SKIPPED", "COMPLETED", "UNKNOWN"};
    const auto i = static_cast<size_t>(s);
    return i < n.size() ? n[i] : "UNKNOWN";
}

// A listener and, when it is an engine object, a weak view of it: a listener
// destroyed before its callback arrives is skipped.
struct LocalAdProvider::Listener {
    void* self = nullptr;
    std::weak_ptr<const Object> alive;
    bool guarded = false;

    template <class L>
    static std::shared_ptr<Listener> Of(L* l) {
        // A null listener still gets a record, whose Get returns null, so callers need no separate
        // check.
        auto out = std::make_shared<Listener>();
        out->self = l;
        if (auto* o = dynamic_cast<Object*>(l)) {
            out->alive = o->weak_from_this();
            // An object that no shared pointer owns yields an expired view. It is then left
            // unguarded, like a plain listener, and its owner must keep it alive until the
            // callbacks have come.
            out->guarded = !out->alive.expired();
        }
        return out;
    }
    template <class L>
    L* Get() const {
        if (!self) return nullptr;
        if (guarded) {
            auto o = alive.lock();
            if (!o || o->IsDestroyed()) return nullptr;
        }
        // `L` must be the interface type given to Of: the pointer was stored as void*, so no
        // base-class offset is corrected here.
        return static_cast<L*>(self);
    }
};

namespace {

// Runs the work at the next frame, unless the provider is gone by then.
void Later(const std::shared_ptr<bool>& alive, std::function<void()> work) {
    // Only a weak reference is captured, so queued work doesn't prolong the flag's life. That
    // check is what lets the work capture the provider's raw `this`.
    MainThread::Post([weak = std::weak_ptr<bool>(alive), work = std::move(work)] {
        if (weak.lock()) work();
    });
}

}  // namespace

// Drives the shown ad's countdown every frame, in real time.
class AdPanel : public Component {
    RW_TYPE(AdPanel, Component)
public:
    LocalAdProvider* provider = nullptr;
    std::weak_ptr<bool> providerAlive;
    void OnFrame() override {
        // The flag is tested before the raw pointer is used, since the pointer isn't cleared when
        // the provider goes.
        if (providerAlive.lock() && provider) provider->Tick(Time::unscaledDeltaTime());
    }
};
RW_REGISTER(AdPanel, t) {}

LocalAdProvider::LocalAdProvider() : alive_(std::make_shared<bool>(true)) {}

LocalAdProvider::~LocalAdProvider() {
    // Dropping the flag first disables queued callbacks, panel ticks and button handlers before
    // the panel is destroyed. The engine check matters because the provider can live in a static
    // slot until program exit.
    alive_.reset();
    if (Engine::Exists() && panel_) Object::Destroy(panel_.Get());
}

void LocalAdProvider::Initialize(const std::string& gameId, bool testMode, IAdsInitializationListener* listener) {
    ++initializeRequests_;
    auto l = Listener::Of(listener);
    if (gameId.empty()) {
        Later(alive_, [l] {
            if (auto* x = l->Get<IAdsInitializationListener>())
                x->OnInitializationFailed(AdsInitializationError::INVALID_ARGUMENT, "The game identifier is empty");
        });
        return;
    }
    gameId_ = gameId;
    testMode_ = testMode;
    initPending_ = true;
    Later(alive_, [this, l] {
        // State is updated before the listener is told, so a load started from inside
        // OnInitializationComplete finds the service ready.
        FinishInit();
        if (auto* x = l->Get<IAdsInitializationListener>()) x->OnInitializationComplete();
    });
}

void LocalAdProvider::FinishInit() {
    initialized_ = true;
    initPending_ = false;
    // The list is moved out before the loop, which leaves the member free to change while the
    // loads run. `initialized_` must already be true, or RunLoad would fail each of them.
    auto waiting = std::move(waitingLoads_);
    waitingLoads_.clear();
    for (auto& [unit, l] : waiting) RunLoad(unit, l);
}

void LocalAdProvider::Load(const std::string& adUnitId, IAdsLoadListener* listener) {
    auto l = Listener::Of(listener);
    if (!initialized_ && initPending_) {  // loads asked for during start-up wait for it
        waitingLoads_.emplace_back(adUnitId, l);
        return;
    }
    RunLoad(adUnitId, l);
}

void LocalAdProvider::RunLoad(const std::string& adUnitId, const std::shared_ptr<Listener>& l) {
    if (!initialized_ || adUnitId.empty()) {
        // Missing initialisation takes precedence: an empty name before start-up reports
        // INITIALIZE_FAILED, not INVALID_ARGUMENT.
        const bool empty = adUnitId.empty() && initialized_;
        Later(alive_, [l, adUnitId, empty] {
            if (auto* x = l->Get<IAdsLoadListener>())
                x->OnAdFailedToLoad(adUnitId, empty ? AdsLoadError::INVALID_ARGUMENT : AdsLoadError::INITIALIZE_FAILED,
                                    empty ? "The ad unit name is empty" : "Advertisements are not initialised");
        });
        return;
    }
    Later(alive_, [this, l, adUnitId] {
        // The unit counts as loaded only once this task runs, so a Show straight after Load fails
        // with NOT_READY. Loading a unit twice still allows one show, because the set keeps a
        // single entry.
        loaded_.insert(adUnitId);
        if (auto* x = l->Get<IAdsLoadListener>()) x->OnAdLoaded(adUnitId);
    });
}

void LocalAdProvider::Show(const std::string& adUnitId, IAdsShowListener* listener) {
    ++showRequests_;
    auto l = Listener::Of(listener);
    auto fail = [this, l, adUnitId](AdsShowError e, std::string message) {
        Later(alive_, [l, adUnitId, e, message] {
            if (auto* x = l->Get<IAdsShowListener>()) x->OnAdShowFailure(adUnitId, e, message);
        });
    };
    if (!initialized_) return fail(AdsShowError::NOT_INITIALIZED, "Advertisements are not initialised");
    if (panel_) return fail(AdsShowError::ALREADY_SHOWING, "Another advertisement is on screen");
    // The erase both tests for the load and consumes it. It comes after the other checks so that a
    // show refused because another ad is up keeps its load.
    if (!loaded_.erase(adUnitId)) return fail(AdsShowError::NOT_READY, "The ad unit is not loaded: " + adUnitId);
    shownUnit_ = adUnitId;
    showListener_ = l;
    shownSeconds_ = 0.0f;
    OpenPanel();
    Later(alive_, [l, adUnitId] {
        if (auto* x = l->Get<IAdsShowListener>()) x->OnAdShowStart(adUnitId);
    });
}

void LocalAdProvider::OpenPanel() {
    using namespace panels;
    RectTransform* root = ScreenCanvas("Advertisement", kSortingOrder);
    root->object().DontDestroyOnLoad();
    auto* driver = root->object().AddComponent<AdPanel>();
    driver->provider = this;
    driver->providerAlive = alive_;
    RectTransform* backdrop = Area(root, "Backdrop", {0, 0}, {1, 1});
    Fill(backdrop, {0.05f, 0.06f, 0.09f, 0.97f});
    // The match is case-sensitive and affects only the title: "Rewarded_1" reads as Rewarded,
    // "rewarded_1" as Interstitial.
    const std::string kind = shownUnit_.find("Rewarded") != std::string::npos ? "Rewarded" : "Interstitial";
    Label(Area(backdrop, "Title", {0.1f, 0.72f}, {0.9f, 0.9f}), "Text",
          std::string(testMode_ ? "Test Ad" : "Ad") + " - " + kind, 48);
    Button* body = MakeButton(backdrop, "Body", "Roadwend\nDrive the whole city.\n\n(" + shownUnit_ + ")",
                              {0.25f, 0.3f}, {0.75f, 0.68f}, {0.16f, 0.32f, 0.55f, 1.0f}, 30);
    body->onClick.AddListener([w = std::weak_ptr<bool>(alive_), this] {
        if (w.lock()) ClickAd();
    });
    countdown_ = Label(Area(backdrop, "Countdown", {0.1f, 0.18f}, {0.9f, 0.27f}), "Text", "", 26);
    closeButton_ = MakeButton(backdrop, "Close", "Skip", {0.86f, 0.86f}, {0.98f, 0.97f}, {0.3f, 0.3f, 0.3f, 1.0f});
    closeButton_->onClick.AddListener([w = std::weak_ptr<bool>(alive_), this] {
        if (w.lock()) CloseAd();
    });
    // Tick does nothing while `panel_` is null, so it is set before the zero-length tick that
    // fills in the first countdown text and button caption.
    panel_ = &root->object();
    Tick(0.0f);
}

void LocalAdProvider::Tick(float realSeconds) {
    if (!panel_) return;
    if (realSeconds > 0) shownSeconds_ += realSeconds;
    // Rounding up keeps the text from reaching 0 early: with 5 s to run and 3.2 s shown, 1.8 s
    // remain and the text says 2. Reaching the end changes only the texts; the panel stays until
    // CloseAd.
    const float left = std::max(0.0f, adSeconds - shownSeconds_);
    if (countdown_) {
        char buf[64];
        std::snprintf(buf, sizeof buf, left > 0 ? "The ad ends in %.0f s" : "Thanks for watching", std::ceil(left));
        countdown_->text = buf;
    }
    if (Text* caption = panels::CaptionOf(closeButton_.Get())) caption->text = left > 0 ? "Skip" : "Close";
}

void LocalAdProvider::ClickAd() {
    if (!panel_) return;
    // The listener is copied, not moved, because the ad stays up and may report more clicks and
    // its end.
    auto l = showListener_;
    const std::string unit = shownUnit_;
    Later(alive_, [l, unit] {
        if (auto* x = l ? l->Get<IAdsShowListener>() : nullptr) x->OnAdShowClick(unit);
    });
}

void LocalAdProvider::CloseAd() {
    if (!panel_) return;
    const auto state = shownSeconds_ >= adSeconds ? AdsShowCompletionState::COMPLETED : AdsShowCompletionState::SKIPPED;
    auto l = std::move(showListener_);
    // The name is copied before ClosePanel clears it. By the time the listener hears the result
    // `panel_` is null, so it can show another loaded unit right away.
    const std::string unit = shownUnit_;
    ClosePanel();
    Later(alive_, [l, unit, state] {
        if (auto* x = l ? l->Get<IAdsShowListener>() : nullptr) x->OnAdShowComplete(unit, state);
    });
}

void LocalAdProvider::ClosePanel() {
    if (panel_) Object::Destroy(panel_.Get());
    // Clearing the references here ends the showing state at once, without relying on when Destroy
    // takes effect.
    panel_.Reset();
    countdown_.Reset();
    closeButton_.Reset();
    shownUnit_.clear();
}

namespace {
std::unique_ptr<AdProvider>& ProviderSlot() {
    static std::unique_ptr<AdProvider> p;
    return p;
}
}  // namespace

AdProvider& Advertisement::Provider() {
    auto& p = ProviderSlot();
    // The local provider is created on first need, so even a query such as isSupported can create
    // it.
    if (!p) p = std::make_unique<LocalAdProvider>();
    return *p;
}
// Assigning destroys the previous provider, so references obtained earlier from Provider or Local
// must not be kept across this call. After a null, the next use starts with a fresh, uninitialised
// local provider.
void Advertisement::SetProvider(std::unique_ptr<AdProvider> provider) { ProviderSlot() = std::move(provider); }
LocalAdProvider* Advertisement::Local() { return dynamic_cast<LocalAdProvider*>(&Provider()); }
bool Advertisement::isSupported() { return Provider().IsSupported(); }
bool Advertisement::isInitialized() { return Provider().IsInitialized(); }
void Advertisement::Initialize(const std::string& gameId, bool testMode, IAdsInitializationListener* listener) {
    Provider().Initialize(gameId, testMode, listener);
}
void Advertisement::Load(const std::string& adUnitId, IAdsLoadListener* listener) {
    Provider().Load(adUnitId, listener);
}
void Advertisement::Show(const std::string& adUnitId, IAdsShowListener* listener) {
    Provider().Show(adUnitId, listener);
}

}  // namespace rw
