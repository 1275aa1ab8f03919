// The interstitial unit: loads after the first frame, shows on request and
// loads again after every completed show.
#pragma once

#include <string>

#include "engine/core/Reflect.hpp"
#include "engine/services/Ads.hpp"

class QorvaInterstitial : public rw::Component, public rw::IAdsLoadListener, public rw::IAdsShowListener {
    RW_TYPE(QorvaInterstitial, rw::Component)
public:
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    std::string _adUnitId;  // the unit in use

    // Asks the service to load the unit.
    void LoadAd();
    // Shows the unit where the service supports advertisements.
    void ShowAd();

    void OnCreated() override;
    void OnStarted() override;

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdFailedToLoad(const std::string& adUnitId, rw::AdsLoadError error, const std::string& message) override;
    void OnAdShowFailure(const std::string& adUnitId, rw::AdsShowError error, const std::string& message) override;
    void OnAdShowStart(const std::string& adUnitId) override;
    void OnAdShowClick(const std::string& adUnitId) override;
    void OnAdShowComplete(const std::string& adUnitId, rw::AdsShowCompletionState state) override;

private:
    rw::Routine LoadAfterFirstFrame();
};
