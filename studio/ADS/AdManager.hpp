// The advertisements' entry point: one manager survives scene loads, starts
// the advertisement service and shows the interstitial on request.
#pragma once

#include "engine/core/Reflect.hpp"

class AdsInitializer;
class QorvaInterstitial;

class AdManager : public rw::Component {
    RW_TYPE(AdManager, rw::Component)
public:
    rw::Ref<AdsInitializer> _adsInitializer;        // authored
    rw::Ref<QorvaInterstitial> _qorvaInterstitial;  // authored

    // The manager that survives scene loads, else the first in the scene (cached); none, with an error, without one.
    static AdManager* Instance();
    // Shows the interstitial unit (bound to UI).
    void ShowInterstitial();

    void OnCreated() override;

private:
    static inline rw::Ref<AdManager> _instance;
};
