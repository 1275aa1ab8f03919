/*
 * The button's state follows the ad: disabled on creation, enabled when this unit reports that it
 * has loaded, disabled again when it is shown. Nothing here loads by itself, so LoadAd has to be
 * called from outside before each ad.
 */
#include "studio/ADS/QorvaRewarded.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Widgets.hpp"

void QorvaRewarded::OnCreated() {
    // The Android unit is used on all platforms.
    _adUnitId = _androidAdUnitId;
    if (_showAdButton) _showAdButton->SetInteractable(false);
}

void QorvaRewarded::LoadAd() {
    rw::Log::Info("Loading Ad: " + _adUnitId);
    rw::Advertisement::Load(_adUnitId, this);
}

void QorvaRewarded::OnAdLoaded(const std::string& adUnitId) {
    rw::Log::Info("Ad Loaded: " + adUnitId);
    // Reports about other units must not enable this button.
    if (adUnitId != _adUnitId || !_showAdButton) return;
    // One listener however often the unit loads, so one press shows one ad.
    if (showListener_ == 0) showListener_ = _showAdButton->onClick.AddListener([this] { ShowAd(); });
    _showAdButton->SetInteractable(true);
}

void QorvaRewarded::ShowAd() {
    // Disabled before the show starts, so a second press cannot request the same ad again; the
    // next OnAdLoaded enables it.
    if (_showAdButton) _showAdButton->SetInteractable(false);
    rw::Advertisement::Show(_adUnitId, this);
}

void QorvaRewarded::OnAdShowComplete(const std::string& adUnitId, rw::AdsShowCompletionState state) {
    if (adUnitId == _adUnitId && state == rw::AdsShowCompletionState::COMPLETED)
        rw::Log::Info("Qorva Ads Rewarded Ad Completed");
}

void QorvaRewarded::OnAdFailedToLoad(const std::string& adUnitId, rw::AdsLoadError error, const std::string& message) {
    rw::Log::Info("Error loading Ad Unit " + adUnitId + ": " + std::string(rw::ToString(error)) + " - " + message);
}

void QorvaRewarded::OnAdShowFailure(const std::string& adUnitId, rw::AdsShowError error, const std::string& message) {
    rw::Log::Info("Error showing Ad Unit " + adUnitId + ": " + std::string(rw::ToString(error)) + " - " + message);
}

void QorvaRewarded::OnAdShowStart(const std::string&) {}
void QorvaRewarded::OnAdShowClick(const std::string&) {}

void QorvaRewarded::OnDestroyed() {
    // The listener holds a plain pointer to this object, so it must not outlive it. Listeners that
    // others added to the button's click are removed as well.
    if (_showAdButton) _showAdButton->onClick.RemoveAllListeners();
    // Zero means no listener is registered, the state OnAdLoaded tests for.
    showListener_ = 0;
}

RW_REGISTER(QorvaRewarded, t) {
    t.Field("_showAdButton", &QorvaRewarded::_showAdButton);
    t.Field("_androidAdUnitId", &QorvaRewarded::_androidAdUnitId);
    t.Field("_iOSAdUnitId", &QorvaRewarded::_iOSAdUnitId);
    t.Field("_adUnitId", &QorvaRewarded::_adUnitId);
    t.Method("LoadAd", &QorvaRewarded::LoadAd);
    t.Method("ShowAd", &QorvaRewarded::ShowAd);
}
