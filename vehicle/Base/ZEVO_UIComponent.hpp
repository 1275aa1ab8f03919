// Base of the package's UI widgets: lazy access to the run-time settings and
// the scene manager.
#pragma once

#include <memory>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class ZEVO_Settings;
class ZEVO_SceneManager;

class ZEVO_UIComponent : public rw::Component {
    RW_TYPE(ZEVO_UIComponent, rw::Component)
public:
    ZEVO_UIComponent();
    ~ZEVO_UIComponent() override;

    ZEVO_Settings* ZEVOSettings();
    ZEVO_SceneManager* ZEVOSceneManager();

private:
    std::shared_ptr<ZEVO_Settings> settings_;
    rw::Ref<ZEVO_SceneManager> sceneManager_;
};
