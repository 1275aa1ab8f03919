// Base of the package's scene objects and managers: lazy access to the
// run-time settings and the scene manager.
#pragma once

#include <memory>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class ZEVO_Settings;
class ZEVO_GroundMaterials;
class ZEVO_SceneManager;

class ZEVO_GenericComponent : public rw::Component {
    RW_TYPE(ZEVO_GenericComponent, rw::Component)
public:
    ZEVO_GenericComponent();
    ~ZEVO_GenericComponent() override;

    ZEVO_Settings* ZEVOSettings();
    ZEVO_GroundMaterials* ZEVOGroundMaterials();
    ZEVO_SceneManager* ZEVOSceneManager();

private:
    std::shared_ptr<ZEVO_Settings> settings_;
    std::shared_ptr<ZEVO_GroundMaterials> groundMaterials_;
    rw::Ref<ZEVO_SceneManager> sceneManager_;
};
