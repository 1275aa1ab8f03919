// Starts the advertisement service with the game identifier and the test mode.
#pragma once

#include <string>

#include "engine/core/Reflect.hpp"
#include "engine/services/Ads.hpp"

class AdsInitializer : public rw::Component, public rw::IAdsInitializationListener {
    RW_TYPE(AdsInitializer, rw::Component)
public:
    std::string _androidGameId;  // authored; the identifier passed on every platform
    std::string _iOSGameId;      // authored; not read
    bool _testMode = true;
    std::string _gameId;  // the identifier actually passed

    // Starts the advertisement service with this object as its initialisation listener.
    void InitializeAds();

    void OnInitializationComplete() override;
    void OnInitializationFailed(rw::AdsInitializationError error, const std::string& message) override;
};
