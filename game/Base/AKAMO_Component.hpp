// Bases of the game layer's components and managers.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class KAMO_SceneManager;

class AKAMO_Component : public rw::Component {
    RW_TYPE(AKAMO_Component, rw::Component)
public:
    // The scene hub, cached; looked up again once its object was destroyed.
    KAMO_SceneManager* SceneManager();

protected:
    rw::Ref<KAMO_SceneManager> sceneManager;
};

// Marks the game layer's managers.
class AKAMO_Manager : public rw::Component {
    RW_TYPE(AKAMO_Manager, rw::Component)
};
