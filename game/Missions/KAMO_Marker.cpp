/*
 * Reacts to cars entering two kinds of trigger volume: one offers a mission, the other leads back
 * to the main menu. The mission marker acts at once, opening a popup on entry and closing it on
 * exit, and only for the gameplay manager's player car. The garage marker merely flags the car as
 * garaging on entry; its frame step watches that car's timer and loads the menu when the time is
 * reached.
 */
#include "game/Missions/KAMO_Marker.hpp"

#include "control/shared/QHX_EnterExit.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/IKAMO_MissionPopups.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Player/KAMO_Player.hpp"

RW_REGISTER(KAMO_Marker, t) {
    t.Field("connectedMission", &KAMO_Marker::connectedMission);
    t.Field("teleportPoint", &KAMO_Marker::teleportPoint);
    t.Field("UI", &KAMO_Marker::UI);
    t.Method("SetTeleportPoint", &KAMO_Marker::SetTeleportPoint);
}

RW_REGISTER(KAMO_Marker_Garage, t) {
    t.Field("targetPlayer", &KAMO_Marker_Garage::targetPlayer);
    t.Field("UI", &KAMO_Marker_Garage::UI);
}

// Copies the rotation of the camera in use, so the label lies parallel to the screen. Without a
// manager, character or camera the label keeps its last rotation.
void KAMO_FaceActiveCharacterCamera(rw::SceneObject& label) {
    QHX_EnterExitManager* manager = QHX_EnterExitManager::Instance();
    QHX_EnterExitPlayer* character = manager ? manager->activePlayer.Get() : nullptr;
    if (!character) return;
    // An active character is on foot and uses its own camera; an inactive one is looked up through
    // the vehicle it sits in.
    if (character->object().activeInHierarchy()) {
        if (rw::Camera* cam = character->characterCamera.Get())
            label.transform().SetRotation(cam->transform().rotation());
    } else if (QHX_EnterExitVehicle* vehicle = character->inVehicle.Get()) {
        if (rw::SceneObject* cam = vehicle->correspondingCamera.Get())
            label.transform().SetRotation(cam->transform().rotation());
    }
}

// ---------------------------------------------------------------------------
// Mission marker

namespace {
// The collider belongs to the gameplay manager's player car.
bool IsPlayerCar(const KAMO_GameplayManager& gm, rw::Collider& other) {
    KAMO_Player* player = gm.player.Get();
    // The collider may sit on a child of the car, hence the search through its parents. The null
    // check matters: without it, a missing player would equal the null found for any other
    // collider.
    return player && other.object().GetComponentInParent<KAMO_Player>() == player;
}

IKAMO_MissionPopups* Popups() {
    IKAMO_MissionPopups* popups = IKAMO_MissionPopups::Current();
    if (!popups)
        rw::Log::Once(rw::LogLevel::Warning, "KAMO_Marker no popups",
                      "No popup hub in the scene; mission markers offer no start-mission popup.");
    return popups;
}
}  // namespace

// Takes the first direct child with the conventional name that is not being destroyed. The old
// point is dropped first, so no match leaves it empty.
void KAMO_Marker::SetTeleportPoint() {
    teleportPoint = nullptr;
    for (const auto& child : object().children())
        if (!child->IsDestroyPending() && child->name() == kTeleportPointName) {
            teleportPoint = child.get();
            return;
        }
}

bool KAMO_Marker::CheckConnectedMission() const {
    if (connectedMission) return true;
    rw::Log::Error("Mission objective is missing on the marker named : " + name() +
                   ", please create a new mission objective or assign a mission objective for this marker!");
    return false;
}

// A marker placed without its teleport point set takes the conventional child.
void KAMO_Marker::OnCreated() {
    // A point assigned beforehand is kept.
    if (!teleportPoint) SetTeleportPoint();
}

void KAMO_Marker::OnFrame() {
    if (rw::SceneObject* label = UI.Get()) KAMO_FaceActiveCharacterCamera(*label);
}

void KAMO_Marker::OnVolumeEnter(rw::Collider& other) {
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    if (!gm) return;
    // This comes before the test of who entered, so any collider reports a missing player.
    if (!gm->player) {
        rw::Log::Error("Couldn't found the player vehicle!");
        return;
    }
    if (!IsPlayerCar(*gm, other)) return;
    // Checked after the car test, so traffic driving through does not log a missing mission.
    if (!CheckConnectedMission()) return;
    if (IKAMO_MissionPopups* popups = Popups()) popups->OpenStartMissionPopup(connectedMission.Get());
}

void KAMO_Marker::OnVolumeExit(rw::Collider& other) {
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    // Only the player's car closes the popup; another car leaving does not take it away.
    if (!gm || !IsPlayerCar(*gm, other)) return;
    if (IKAMO_MissionPopups* popups = Popups()) popups->CloseStartMisisonPopup();
}

// ---------------------------------------------------------------------------
// Garage marker

void KAMO_Marker_Garage::OnVolumeEnter(rw::Collider& other) {
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    if (!gm) {
        rw::Log::Error(
            "KAMO_GameplayManager couldn't found, can't start the mission! Create KAMO_SceneManager and check the "
            "scene setup. Tools --> QHX --> KAMO --> Create --> Scene Managers --> Gameplay --> KAMO Scene Manager.");
        return;
    }
    if (!gm->player) return;
    // Only a car's game state replaces the player: a kerb or a traffic cone entering keeps the last one.
    KAMO_Player* entering = other.object().GetComponentInParent<KAMO_Player>();
    if (!entering) return;
    targetPlayer = entering;
    // Any car with a player state becomes the target, but only the gameplay manager's own player
    // starts garaging.
    if (entering == gm->player.Get()) entering->garaging = true;
}

void KAMO_Marker_Garage::OnVolumeExit(rw::Collider& other) {
    // The car that leaves stops its own garage timer, whichever car entered last.
    if (KAMO_Player* leaving = other.object().GetComponentInParent<KAMO_Player>()) leaving->garaging = false;
}

void KAMO_Marker_Garage::OnFrame() {
    // The target is kept after its car leaves, so the timer alone decides whether the menu loads.
    if (KAMO_Player* p = targetPlayer.Get(); p && p->timeForGarage >= kGarageSeconds) {
        KAMO::MainMenu();
        // The timer would still be over the limit on the next frame; destroying the marker keeps
        // the menu from being requested again.
        rw::Object::Destroy(&object());
        return;
    }
    if (rw::SceneObject* sign = UI.Get())
        if (rw::Camera* cam = rw::Camera::main()) sign->transform().SetRotation(cam->transform().rotation());
}
