/*
 * Fetches the run-time settings, ground materials and scene manager on first use and caches them
 * per object. The settings are held by shared pointers, which keep them alive as long as this
 * object. The scene manager is held by a handle that is checked on each call and looked up again
 * once empty.
 */
#include "vehicle/Base/ZEVO_GenericComponent.hpp"

#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"

RW_REGISTER(ZEVO_GenericComponent, t) {}

ZEVO_GenericComponent::ZEVO_GenericComponent() = default;
ZEVO_GenericComponent::~ZEVO_GenericComponent() = default;

ZEVO_Settings* ZEVO_GenericComponent::ZEVOSettings() {
    if (!settings_) settings_ = ZEVO_RuntimeSettings::ZEVOSettingsInstance();
    return settings_.get();
}

ZEVO_GroundMaterials* ZEVO_GenericComponent::ZEVOGroundMaterials() {
    if (!groundMaterials_) groundMaterials_ = ZEVO_RuntimeSettings::ZEVOGroundMaterialsInstance();
    return groundMaterials_.get();
}

ZEVO_SceneManager* ZEVO_GenericComponent::ZEVOSceneManager() {
    if (ZEVO_SceneManager* m = sceneManager_.Get()) return m;
    ZEVO_SceneManager* m = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    sceneManager_ = m;
    return m;
}
