/*
 * OnCreated picks the unit identifier, OnStarted starts the routine that makes the first load, and
 * each completed show requests the next one. The object passes itself as listener to both Load and
 * Show, so results come back through its callbacks. Those for loading and for failures only log.
 */
#include "studio/ADS/QorvaInterstitial.hpp"

#include "engine/core/Log.hpp"
#include "engine/services/Platform.hpp"

void QorvaInterstitial::OnCreated() {
    // Every platform other than the iPhone player gets the Android unit. This must run before
    // LoadAd or ShowAd, which both use _adUnitId.
    _adUnitId = rw::Application::platform() == rw::RuntimePlatform::IPhonePlayer ? _iOsAdUnitId : _androidAdUnitId;
}

void QorvaInterstitial::OnStarted() { StartRoutine(LoadAfterFirstFrame()); }

rw::Routine QorvaInterstitial::LoadAfterFirstFrame() {
    // Suspends the routine until the current frame has ended, so the load request is not made
    // during start-up of the scene's objects.
    co_await rw::WaitForEndOfFrame();
    LoadAd();
}

void QorvaInterstitial::LoadAd() {
    rw::Log::Info("Loading Ad: " + _adUnitId);
    rw::Advertisement::Load(_adUnitId, this);
}

void QorvaInterstitial::ShowAd() {
    // Returns silently, without a log line, where advertisements are not supported.
    if (!rw::Advertisement::isSupported()) return;
    rw::Log::Info("Showing Ad: " + _adUnitId);
    rw::Advertisement::Show(_adUnitId, this);
}

void QorvaInterstitial::OnAdLoaded(const std::string&) { rw::Log::Info("Loaded Ad: " + _adUnitId); }

void QorvaInterstitial::OnAdFailedToLoad(const std::string& adUnitId, rw::AdsLoadError error,
                                         const std::string& message) {
    rw::Log::Info("Error loading Ad Unit: " + adUnitId + " - " + std::string(rw::ToString(error)) + " - " + message);
}

void QorvaInterstitial::OnAdShowFailure(const std::string& adUnitId, rw::AdsShowError error,
                                        const std::string& message) {
    rw::Log::Info("Error showing Ad Unit " + adUnitId + ": " + std::string(rw::ToString(error)) + " - " + message);
}

void QorvaInterstitial::OnAdShowStart(const std::string&) {}
void QorvaInterstitial::OnAdShowClick(const std::string&) {}

// The next ad is requested whatever the completion state was.
void QorvaInterstitial::OnAdShowComplete(const std::string&, rw::AdsShowCompletionState) { LoadAd(); }

RW_REGISTER(QorvaInterstitial, t) {
    t.Field("_androidAdUnitId", &QorvaInterstitial::_androidAdUnitId);
    t.Field("_iOsAdUnitId", &QorvaInterstitial::_iOsAdUnitId);
    t.Field("_adUnitId", &QorvaInterstitial::_adUnitId);
    t.Method("LoadAd", &QorvaInterstitial::LoadAd);
    t.Method("ShowAd", &QorvaInterstitial::ShowAd);
}
