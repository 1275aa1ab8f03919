/*
 * Gives interface components cached access to the run-time settings and the scene manager. The
 * settings copy is fetched once and shared by pointer.
 */
#include "vehicle/Base/ZEVO_UIComponent.hpp"

#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"

RW_REGISTER(ZEVO_UIComponent, t) {}

ZEVO_UIComponent::ZEVO_UIComponent() = default;
ZEVO_UIComponent::~ZEVO_UIComponent() = default;

ZEVO_Settings* ZEVO_UIComponent::ZEVOSettings() {
    if (!settings_) settings_ = ZEVO_RuntimeSettings::ZEVOSettingsInstance();
    return settings_.get();
}

ZEVO_SceneManager* ZEVO_UIComponent::ZEVOSceneManager() {
    // An empty handle, on first use or after the manager is gone, leads to a new singleton lookup.
    if (ZEVO_SceneManager* m = sceneManager_.Get()) return m;
    ZEVO_SceneManager* m = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    sceneManager_ = m;
    return m;
}
