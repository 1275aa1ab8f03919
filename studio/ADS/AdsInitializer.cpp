/*
 * Hands the identifier and test mode to the service and registers itself as the listener, so the
 * outcome arrives later in one of the two callbacks, which only log it.
 */
#include "studio/ADS/AdsInitializer.hpp"

#include "engine/core/Log.hpp"

void AdsInitializer::InitializeAds() {
    // Overwritten on each call, so a value authored in _gameId has no effect.
    _gameId = _androidGameId;
    rw::Advertisement::Initialize(_gameId, _testMode, this);
}

void AdsInitializer::OnInitializationComplete() { rw::Log::Info("Qorva Ads initialization complete."); }

void AdsInitializer::OnInitializationFailed(rw::AdsInitializationError error, const std::string& message) {
    rw::Log::Info("Qorva Ads Initialization Failed: " + std::string(rw::ToString(error)) + " - " + message);
}

RW_REGISTER(AdsInitializer, t) {
    t.Field("_androidGameId", &AdsInitializer::_androidGameId);
    t.Field("_iOSGameId", &AdsInitializer::_iOSGameId);
    t.Field("_testMode", &AdsInitializer::_testMode);
    t.Field("_gameId", &AdsInitializer::_gameId);
    t.Method("InitializeAds", &AdsInitializer::InitializeAds);
}
