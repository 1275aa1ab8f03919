// The rewarded unit behind a button: the button is interactable once the
// unit has loaded, and a press shows the unit once.
#pragma once

#include <string>

#include "engine/core/Reflect.hpp"
#include "engine/services/Ads.hpp"
#include "engine/ui/UIEvent.hpp"

namespace rw {
class Button;
}

class QorvaRewarded : public rw::Component, public rw::IAdsLoadListener, public rw::IAdsShowListener {
    RW_TYPE(QorvaRewarded, rw::Component)
public:
    rw::Ref<rw::Button> _showAdButton;  // authored
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";  // not read
    std::string _adUnitId;

    // Asks the service to load the unit (bound to a UI event).
    void LoadAd();
    // Disables the button and shows the unit.
    void ShowAd();

    void OnCreated() override;
    void OnDestroyed() override;

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdFailedToLoad(const std::string& adUnitId, rw::AdsLoadError error, const std::string& message) override;
    void OnAdShowFailure(const std::string& adUnitId, rw::AdsShowError error, const std::string& message) override;
    void OnAdShowStart(const std::string& adUnitId) override;
    void OnAdShowClick(const std::string& adUnitId) override;
    void OnAdShowComplete(const std::string& adUnitId, rw::AdsShowCompletionState state) override;

private:
    rw::ListenerId showListener_ = 0;  // the button's click listener, added once
};
