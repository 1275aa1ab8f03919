// The advertisement service: initialisation with a game identifier and a test
// mode, then per unit name a load and a show, each reporting to a listener.
//
// The local provider needs no network: it shows the game's own full-screen
// test panels. A shown unit counts down `adSeconds` of real time; closing the
// panel before the end reports the show as skipped, after the end as
// completed. Showing a unit that is not loaded (or before initialisation, or
// while another ad is up) reports a show failure. Every callback arrives on
// the main thread at the next frame; a listener that is a destroyed engine
// object is not called.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.hpp"

namespace rw {

class SceneObject;
class Button;
class Text;

enum class AdsInitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class AdsLoadError { UNKNOWN, INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class AdsShowError {
    UNKNOWN,
    NOT_INITIALIZED,
    NOT_READY,
    VIDEO_PLAYER_ERROR,
    INVALID_ARGUMENT,
    NO_CONNECTION,
    ALREADY_SHOWING,
    INTERNAL_ERROR
};
enum class AdsShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };

// The enum value's name ("NOT_READY", "COMPLETED"...).
std::string_view ToString(AdsInitializationError e);
std::string_view ToString(AdsLoadError e);
std::string_view ToString(AdsShowError e);
std::string_view ToString(AdsShowCompletionState s);

class IAdsInitializationListener {
public:
    virtual ~IAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

class IAdsLoadListener {
public:
    virtual ~IAdsLoadListener() = default;
    virtual void OnAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnAdFailedToLoad(const std::string& adUnitId, AdsLoadError error, const std::string& message) = 0;
};

class IAdsShowListener {
public:
    virtual ~IAdsShowListener() = default;
    virtual void OnAdShowFailure(const std::string& adUnitId, AdsShowError error, const std::string& message) = 0;
    virtual void OnAdShowStart(const std::string& adUnitId) = 0;
    virtual void OnAdShowClick(const std::string& adUnitId) = 0;
    virtual void OnAdShowComplete(const std::string& adUnitId, AdsShowCompletionState state) = 0;
};

// What an advertisement back end offers.
class AdProvider {
public:
    virtual ~AdProvider() = default;
    // Whether advertisements can be shown on the running platform.
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
    // Starts the service; the listener hears the outcome.
    virtual void Initialize(const std::string& gameId, bool testMode, IAdsInitializationListener* listener) = 0;
    // Loads a unit; the listener hears the outcome.
    virtual void Load(const std::string& adUnitId, IAdsLoadListener* listener) = 0;
    // Shows a loaded unit; the listener hears start, clicks and the end (or the failure).
    virtual void Show(const std::string& adUnitId, IAdsShowListener* listener) = 0;
};

// The local provider: the game's own full-screen test panels.
class LocalAdProvider : public AdProvider {
public:
    static constexpr int kSortingOrder = 32000;  // above every game canvas

    LocalAdProvider();
    ~LocalAdProvider() override;

    float adSeconds = 5.0f;  // s of real time before the ad counts as watched

    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return initialized_; }
    void Initialize(const std::string& gameId, bool testMode, IAdsInitializationListener* listener) override;
    void Load(const std::string& adUnitId, IAdsLoadListener* listener) override;
    void Show(const std::string& adUnitId, IAdsShowListener* listener) override;

    bool testMode() const { return testMode_; }
    const std::string& gameId() const { return gameId_; }
    // Whether the unit has loaded and not been shown since.
    bool IsLoaded(const std::string& adUnitId) const { return loaded_.count(adUnitId) > 0; }
    // The panel on screen (null when no ad is up) and the unit it shows.
    SceneObject* panel() const { return panel_.Get(); }
    const std::string& shownUnit() const { return shownUnit_; }
    // How many initialisations, loads and shows were asked for (tests and logs).
    int initializeRequests() const { return initializeRequests_; }
    int showRequests() const { return showRequests_; }

    // The player's actions on the panel (its buttons call these).
    void ClickAd();
    // Closes the panel: completed once the ad ran its length, skipped before.
    void CloseAd();
    // Real seconds the shown ad has run.
    float shownSeconds() const { return shownSeconds_; }
    // Advances the shown ad (the panel calls it every frame with the unscaled frame time).
    void Tick(float realSeconds);

private:
    struct Listener;
    void OpenPanel();
    void ClosePanel();
    void FinishInit();
    void RunLoad(const std::string& adUnitId, const std::shared_ptr<Listener>& l);
    std::shared_ptr<bool> alive_;
    bool initialized_ = false;
    bool initPending_ = false;
    bool testMode_ = true;
    std::string gameId_;
    std::set<std::string> loaded_;
    std::vector<std::pair<std::string, std::shared_ptr<Listener>>> waitingLoads_;
    Ref<SceneObject> panel_;
    Ref<Text> countdown_;
    Ref<Button> closeButton_;
    std::string shownUnit_;
    std::shared_ptr<Listener> showListener_;
    float shownSeconds_ = 0.0f;
    int initializeRequests_ = 0;
    int showRequests_ = 0;
};

// The advertisement service the game calls.
class Advertisement {
public:
    static bool isSupported();
    static bool isInitialized();
    static void Initialize(const std::string& gameId, bool testMode, IAdsInitializationListener* listener);
    static void Load(const std::string& adUnitId, IAdsLoadListener* listener);
    static void Show(const std::string& adUnitId, IAdsShowListener* listener);
    // The provider in use (a LocalAdProvider unless one was set).
    static AdProvider& Provider();
    // Uses another provider (null: a fresh local one).
    static void SetProvider(std::unique_ptr<AdProvider> provider);
    // The provider when it is the local one, else null.
    static LocalAdProvider* Local();
};

}  // namespace rw
