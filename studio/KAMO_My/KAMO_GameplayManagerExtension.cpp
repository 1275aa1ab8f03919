/*
 * Turns a chosen mission into the running one in a single pass, with the mission-changed event
 * raised last, when the objects are switched and the start has been requested. A null manager or
 * mission ends the pass before anything has changed.
 */
#include "studio/KAMO_My/KAMO_GameplayManagerExtension.hpp"

#include "engine/core/Log.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

void KAMO_GameplayManagerExtension::EnteredMission(KAMO_GameplayManager* gameplayManager, AKAMO_Mission* mission) {
    if (!gameplayManager) {
        rw::Log::Once(rw::LogLevel::Error, "EnteredMission no gameplay manager",
                      "KAMO_GameplayManager couldn't found, the mission is not started!");
        return;
    }
    if (!mission) {
        rw::Log::Error("Argument error (mission): Mission is null.");
        return;
    }
    // Set ahead of StartMission and the event, so that whatever they run can already read the new
    // mission from the manager.
    gameplayManager->currentMission = mission;

    // A mission without a start location leaves the car where it is, and nothing is logged.
    if (rw::SceneObject* start = mission->transportToThisLocation.Get()) {
        KAMO_Player* player = gameplayManager->player.Get();
        ZEVO_CarController* car = player ? player->CarController() : nullptr;
        if (car) {
            ZEVO::Transport(car, start->transform().position(), start->transform().rotation());
        } else {
            rw::Log::Once(rw::LogLevel::Error, "EnteredMission no player vehicle",
                          "Couldn't found the player vehicle, the mission starts where the car is!");
        }
    }

    mission->object().SetActive(true);
    for (const auto& o : mission->gameobjectsToEnable)
        if (rw::SceneObject* obj = o.Get()) obj->SetActive(true);
    // Runs after the enabling loop, so an object named in both lists ends up off.
    for (const auto& o : mission->gameobjectsToDisable)
        if (rw::SceneObject* obj = o.Get()) obj->SetActive(false);

    // An instant start passes 0 whatever countDown holds; otherwise a countDown of 3 is passed as
    // 3.0.
    gameplayManager->StartMission(mission->startMissionInstantly ? 0.0f : static_cast<float>(mission->countDown));
    if (!mission->misssionStartInfo.empty()) KAMO_UI_Informer::Show(mission->misssionStartInfo);
    KAMO_Events::Event_OnMissionChanged();
}
