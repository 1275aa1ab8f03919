/*
 * Gathers steps that several objectives, items and mission vehicles have in common, as free
 * functions without state of their own. They reach the player through the gameplay manager and the
 * display options through the shared settings. Damage, path and pose helpers change the vehicle
 * they are given, and StartOnPath ends by calling ShowBarAndSmoke.
 */
#include "game/Missions/KAMO_MissionHelpers.hpp"

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "game/Base/AKAMO_Vehicle.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Misc/KAMO_EngineSmoke.hpp"
#include "game/Misc/KAMO_HealthBar.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "vehicle/Audio/ZEVO_AudioSource.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace kamo_missions {

namespace {
constexpr float kMinDamageSpeed = 5.0f;        // m/s of relative speed below which a hit does nothing
constexpr float kImpulsePerDamage = 10000.0f;  // N·s of contact impulse per point of damage
}  // namespace

// Compares the scene objects, so a collider below some other object with a KAMO_Player is rejected
// even though the parent search succeeds. A missing gameplay manager or player also gives null.
KAMO_Player* GameplayPlayerOf(rw::Collider& other) {
    if (!other.objectPtr()) return nullptr;
    KAMO_Player* entering = other.object().GetComponentInParent<KAMO_Player>(true);
    if (!entering) return nullptr;
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    if (!gm) return nullptr;
    KAMO_Player* player = gm->player.Get();
    if (!player || &player->object() != &entering->object()) return nullptr;
    return entering;
}

void PlayOnce(rw::SceneObject& on, const std::shared_ptr<rw::AudioClip>& clip) {
    if (!clip) return;
    ZEVO_AudioSource::NewAudioSource(on, clip->name(), 0.0f, 0.0f, 1.0f, clip, false, true, true);
}

void ApplyContactDamage(AKAMO_Vehicle& vehicle, const rw::Contact& contact) {
    if (!vehicle.IsAlive() || glm::length(contact.relativeVelocity) < kMinDamageSpeed) return;
    // An impulse of 50000 with a damageMP of 2 adds 50000 / 10000 × 2 = 10 points.
    vehicle.damage += glm::length(contact.impulse) / kImpulsePerDamage * vehicle.damageMP;
    // The limit is strict: damage of exactly 100 does not call Wrecked, anything higher is cut
    // back to 100 first.
    if (vehicle.damage > 100.0f) {
        vehicle.damage = 100.0f;
        vehicle.Wrecked();
    }
}

bool StartOnPath(AKAMO_Vehicle& vehicle) {
    ZEVO_AI* driver = vehicle.AI();
    if (!driver) {
        rw::Log::Error("AI component couldn't found on " + vehicle.object().name() +
                       ". Be sure this racer has AI controller component.");
        vehicle.SetEnabled(false);
        return false;
    }
    if (!vehicle.waypointPath) {
        rw::Log::Error("Waypoint path is not selected for " + vehicle.object().name() +
                       ". Be sure this racer has a valid waypoint path.");
        vehicle.SetEnabled(false);
        return false;
    }
    driver->waypointsContainer = vehicle.waypointPath.Get();
    // The index is cleared before GetClosestWaypoint runs, so that whatever this call selects is
    // not overwritten.
    driver->currentWaypointIndex = 0;
    vehicle.GetClosestWaypoint();
    ShowBarAndSmoke(vehicle, true);
    return true;
}

// With a setting off, the matching part is left untouched, even when hiding. Hiding searches the
// children, inactive ones included, instead of using the accessor, which may build the part.
void ShowBarAndSmoke(AKAMO_Vehicle& vehicle, bool show) {
    std::shared_ptr<KAMO_Settings> settings = KAMO_Settings::Instance();
    if (settings->showHealthBar) {
        KAMO_HealthBar* bar = show ? vehicle.HealthBar() : vehicle.GetComponentInChildren<KAMO_HealthBar>(true);
        if (bar) bar->object().SetActive(show);
    }
    if (settings->showEngineSmoke) {
        KAMO_EngineSmoke* smoke = show ? vehicle.EngineSmoke() : vehicle.GetComponentInChildren<KAMO_EngineSmoke>(true);
        if (smoke) smoke->object().SetActive(show);
    }
}

void TransportToRecorded(AKAMO_Vehicle& vehicle, const glm::vec3& position, const glm::quat& rotation) {
    // Pose lists start out filled with zeros, so an entry that was never recorded moves nothing.
    if (!IsRecorded(position)) return;
    if (ZEVO_CarController* car = vehicle.CarController()) ZEVO::Transport(car, position, rotation);
}

void KeepTemplateLook(rw::SceneObject& vehicle) {
    for (ZEVO_Customizer* customizer : vehicle.GetComponentsInChildren<ZEVO_Customizer>(true)) {
        customizer->autoLoadLoadout = false;
        customizer->autoSave = false;
    }
}

}  // namespace kamo_missions
