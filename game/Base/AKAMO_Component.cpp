/*
 * Registers two bases without fields of their own, and finds the scene hub again when the cached
 * one is gone or awaiting destruction.
 */
#include "game/Base/AKAMO_Component.hpp"

#include "game/Base/KAMO_Singleton.hpp"
#include "game/Managers/KAMO_SceneManager.hpp"

RW_REGISTER(AKAMO_Component, t) {}
RW_REGISTER(AKAMO_Manager, t) {}

KAMO_SceneManager* AKAMO_Component::SceneManager() {
    if (KAMO_SceneManager* hub = sceneManager.Get(); hub && !hub->IsDestroyPending()) return hub;
    KAMO_SceneManager* hub = KAMO_Singleton<KAMO_SceneManager>::Instance();
    sceneManager = hub;
    return hub;
}
