/*
 * Callers reach the manager through Instance, which caches what it finds in a static reference
 * shared with OnCreated. OnCreated claims that reference or destroys its own object when another
 * manager holds it, then starts the service through the assigned initializer.
 */
#include "studio/ADS/AdManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "studio/ADS/AdsInitializer.hpp"
#include "studio/ADS/QorvaInterstitial.hpp"

AdManager* AdManager::Instance() {
    if (AdManager* m = _instance.Get()) return m;
    // The scene is searched only while the engine exists; otherwise the call ends in the error and
    // a null result, which callers must check.
    if (rw::Engine::Exists())
        if (AdManager* found = rw::FindObjectOfType<AdManager>()) {
            _instance = found;
            return found;
        }
    rw::Log::Error("Cant Find AdManager instance");
    return nullptr;
}

void AdManager::ShowInterstitial() {
    if (_qorvaInterstitial) _qorvaInterstitial->ShowAd();
}

void AdManager::OnCreated() {
    if (AdManager* other = _instance.Get(); other && other != this) {
        Destroy(&object());
    } else {
        _instance = this;
        // Only the manager that holds _instance is kept across scene loads.
        object().DontDestroyOnLoad();
    }
    // A later duplicate still asks for the initialisation once more before it goes.
    if (!_adsInitializer) {
        rw::Log::Once(rw::LogLevel::Error, "AdManager-no-initializer",
                      "AdManager: no AdsInitializer is assigned, so advertisements are not initialised");
        return;
    }
    _adsInitializer->InitializeAds();
}

RW_REGISTER(AdManager, t) {
    t.Field("_adsInitializer", &AdManager::_adsInitializer);
    t.Field("_qorvaInterstitial", &AdManager::_qorvaInterstitial);
    t.Method("ShowInterstitial", &AdManager::ShowInterstitial);
}
