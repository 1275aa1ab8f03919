/*
 * Drives the player's per-frame state: police awareness first, then scoring, then the bust meter,
 * then the reset keys. The order matters because scoring and busting read the police flags set
 * just before. Having control gates all of this; Busted and Wrecked take control away, and
 * ReleaseFromBusted gives it back after a bust. Contacts arrive separately and feed damage and
 * felony, which the next frame clamps to 0..100.
 */
#include "game/Player/KAMO_Player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "game/AI/KAMO_AI_Cop.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_CopsManager.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_SceneManager.hpp"
#include "game/Managers/KAMO_SpawnPoint.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(KAMO_Player, t) {
    t.Field("vehicleSaveName", &KAMO_Player::vehicleSaveName);
    t.Field("damage", &KAMO_Player::damage);
    t.Field("damageMP", &KAMO_Player::damageMP);
    t.Field("score_Speed", &KAMO_Player::score_Speed);
    t.Field("score_Drift", &KAMO_Player::score_Drift);
    t.Field("score_Stunt", &KAMO_Player::score_Stunt);
    t.Field("scoreMultiplier", &KAMO_Player::scoreMultiplier);
    t.Field("felony", &KAMO_Player::felony);
    t.Field("felonyMultiplier", &KAMO_Player::felonyMultiplier);
    t.Field("busting", &KAMO_Player::busting);
    t.Field("bustingMP", &KAMO_Player::bustingMP);
    t.Field("speedingTime", &KAMO_Player::speedingTime);
    t.Field("stuntingTime", &KAMO_Player::stuntingTime);
    t.Field("driftingTime", &KAMO_Player::driftingTime);
    t.Field("policeNearby", &KAMO_Player::policeNearby);
    t.Field("inPursue", &KAMO_Player::inPursue);
    t.Field("busted", &KAMO_Player::busted);
    t.Field("policeFineMoney", &KAMO_Player::policeFineMoney);
    t.Field("timeForGarage", &KAMO_Player::timeForGarage);
    t.Field("garaging", &KAMO_Player::garaging);
    t.Field("resettedTime", &KAMO_Player::resettedTime);
    t.Field("resettedTimeForHardReset", &KAMO_Player::resettedTimeForHardReset);
}

ZEVO_CarController* KAMO_Player::CarController() {
    // The controller is looked up once and kept; an empty reference triggers a new lookup.
    if (ZEVO_CarController* c = carController.Get()) return c;
    ZEVO_CarController* c = GetComponent<ZEVO_CarController>();
    carController = c;
    return c;
}

bool KAMO_Player::CanControl() {
    ZEVO_CarController* c = CarController();
    return c && c->canControl;
}

bool KAMO_Player::OnMission() {
    KAMO_SceneManager* hub = SceneManager();
    KAMO_GameplayManager* gm = hub ? hub->GameplayManager() : nullptr;
    return gm && gm->OnMission();
}

bool KAMO_Player::PoliceNearby() {
    KAMO_CopsManager* cops = SceneManager() ? KAMO_CopsManager::Instance() : nullptr;
    if (!cops) return false;
    const glm::vec3 here = transform().position();
    // One cop within 100 units is enough, whether or not it is chasing.
    for (const auto& r : cops->allCops)
        if (KAMO_AI_Cop* cop = r.Get(); cop && glm::distance(cop->transform().position(), here) < 100.0f) return true;
    return false;
}

bool KAMO_Player::PoliceInPursue() {
    KAMO_CopsManager* cops = SceneManager() ? KAMO_CopsManager::Instance() : nullptr;
    if (!cops || cops->allCops.empty()) return false;
    // Distance plays no part here; the cop must be in pursuit and have this player as its target.
    for (const auto& r : cops->allCops)
        if (KAMO_AI_Cop* cop = r.Get(); cop && cop->InPursue() && cop->targetChase.Get() == this) return true;
    return false;
}

void KAMO_Player::OnFrame() {
    damage = std::clamp(damage, 0.0f, 100.0f);
    felony = std::clamp(felony, 0.0f, 100.0f);
    // Without control the timers and the bust meter restart from zero, while damage, felony,
    // scores and the fine are kept.
    if (!CanControl()) {
        resettedTime = resettedTimeForHardReset = timeForGarage = 0.0f;
        speedingTime = stuntingTime = driftingTime = 0.0f;
        busting = 0.0f;
        return;
    }
    policeNearby = PoliceNearby();
    inPursue = PoliceInPursue();
    if (garaging) timeForGarage += rw::Time::deltaTime();
    else timeForGarage = 0.0f;
    Scores();
    CheckBusted();
    CheckReset();
}

void KAMO_Player::Scores() {
    if (busted) {
        speedingTime = stuntingTime = 0.0f;
        driftingTime = 0.0f;
        return;
    }
    ZEVO_CarController* car = CarController();
    if (!car) return;
    const float dt = rw::Time::deltaTime();
    const float speed = car->speed;
    const float absSpeed = std::fabs(speed);
    // The fine grows during a pursuit with a cop close by: felony 50 and a multiplier of 1 add 50
    // * 30 = 1500 per second.
    if (inPursue && policeNearby) policeFineMoney += dt * felony * felonyMultiplier * 30.0f;

    if (absSpeed >= 80.0f) {
        speedingTime += dt;
        if (policeNearby) felony += speedingTime * felonyMultiplier;
        // Points start after 2 s at speed. At 100 with a multiplier of 1 that is 100 points per
        // second; dropping below 80 restarts the wait.
        if (speedingTime >= 2.0f) score_Speed += absSpeed * scoreMultiplier * dt;
    } else {
        speedingTime = 0.0f;
    }

    // Uses the signed speed, so a car flying backwards earns no stunt time.
    if (!car->IsGrounded() && speed > 80.0f) {
        stuntingTime += dt;
        if (policeNearby) felony += stuntingTime * felonyMultiplier;
        // The two factors make 5: a speed of 100 and a multiplier of 1 give 500 points per second
        // after the first half second in the air.
        if (stuntingTime >= 0.5f) score_Stunt += dt * absSpeed * scoreMultiplier * 2.0f * 2.5f;
    } else {
        stuntingTime = 0.0f;
    }

    float slip = 0.0f;
    // Drift is judged by the left rear wheel alone. Without a rear axle or that wheel, slip stays
    // 0 and the drift timer is cleared.
    if (ZEVO_Axle* rear = car->RearAxle())
        if (ZEVO_WheelCollider* wheel = rear->leftWheelCollider.Get()) slip = wheel->SidewaysSlip();
    if (std::fabs(slip) > 0.25f) {
        driftingTime += dt;
        if (policeNearby) felony += driftingTime * felonyMultiplier;
        // The absolute value counts slides to either side alike: speed 60, slip 0.5 and a
        // multiplier of 1 give 300 points per second.
        if (driftingTime >= 0.5f) score_Drift += dt * scoreMultiplier * std::fabs(speed * slip * 10.0f);
    } else {
        driftingTime = 0.0f;
    }
}

void KAMO_Player::CheckBusted() {
    // Tested before the decay below, so a full meter leads to a bust even on a frame that would
    // lower it.
    if (!busted && busting >= 100.0f) Busted();
    ZEVO_CarController* car = CarController();
    const float absSpeed = car ? car->absoluteSpeed() : 0.0f;
    // The meter drains when nobody is in pursuit, or when the car keeps moving at 40 or more with
    // police nearby.
    if (!inPursue || (policeNearby && absSpeed >= 40.0f)) busting -= rw::Time::deltaTime() * bustingMP;
    busting = std::clamp(busting, 0.0f, 100.0f);
}

void KAMO_Player::Busting() {
    if (!CanControl() || !Alive() || busted) return;
    // Each call adds one frame's share: with bustingMP at 20 and no decay, calls on every frame
    // fill the meter in 5 s.
    busting = std::clamp(busting + rw::Time::deltaTime() * bustingMP, 0.0f, 100.0f);
}

void KAMO_Player::Busted() {
    // The control test has to precede SetControl below, and the busted test keeps the event from
    // being raised twice for one bust.
    if (!CanControl() || !Alive() || busted) return;
    busted = true;
    ZEVO::SetControl(CarController(), false);
    KAMO_Events::Event_OnLocalPlayerBusted(this);
}

void KAMO_Player::ReleaseFromBusted() {
    // Control isn't tested here, since Busted took it away. A wrecked player isn't released.
    if (!Alive() || !busted) return;
    felony = 0.0f;
    busting = 0.0f;
    busted = false;
    ZEVO::SetControl(CarController(), true);
    KAMO_Events::Event_OnLocalPlayerReleased(this);
}

void KAMO_Player::Wrecked() {
    ZEVO::SetControl(CarController(), false);
    ZEVO::DeRegisterPlayerVehicle();
    KAMO_Events::Event_OnLocalPlayerWrecked(this);
}

void KAMO_Player::OnContactBegin(const rw::Contact& contact) {
    // Light touches below 5 are ignored, and a car already at 100 takes no more, so one wreck
    // calls Wrecked once.
    if (damage >= 100.0f || glm::length(contact.relativeVelocity) < 5.0f) return;
    // An impulse of 6000 with damageMP 1 adds 2 points of damage.
    damage += glm::length(contact.impulse) / 3000.0f * damageMP;
    if (damage >= 100.0f) {
        damage = 100.0f;
        Wrecked();
        return;
    }
    // Damage counts even without control; felony doesn't.
    if (!CanControl() || busted) return;
    rw::SceneObject* other = contact.object();
    // The first ram weighs more: felony 0 rises to 25, the next hit makes it 35.
    if (other && other->GetComponentInParent<KAMO_AI_Cop>(true)) felony += felony < 25.0f ? 25.0f : 10.0f;
}

void KAMO_Player::CheckReset() {
    const float dt = rw::Time::deltaTime();
    // The cooldown runs before the speed test, so it also elapses while driving fast.
    if (resettedTime > 0.0f) resettedTime = std::max(0.0f, resettedTime - dt);
    ZEVO_CarController* car = CarController();
    if (!car || car->absoluteSpeed() > 25.0f) return;
    constexpr const char* kRefused = "You can't reset the vehicle in pursue!";
    if (rw::Input::GetKeyDown(rw::KeyCode::R)) {
        // Any bust progress blocks both resets, so they can't be used to slip away.
        if (busting > 0.0f) {
            KAMO_UI_Informer::Show(kRefused);
            return;
        }
        if (resettedTime == 0.0f) ResetVehicle();
    }
    if (rw::Input::GetKey(rw::KeyCode::R)) {
        if (busting > 0.0f) {
            KAMO_UI_Informer::Show(kRefused);
            return;
        }
        // Holding the key past the first press builds up to the hard reset at 3 s.
        resettedTimeForHardReset += dt;
        if (resettedTimeForHardReset >= 3.0f) HardResetVehicle();
    }
}

void KAMO_Player::ResetVehicle() {
    // Starts a 2 s cooldown; CheckReset accepts another press once it reaches 0.
    resettedTime = 2.0f;
    const glm::vec3 pos = transform().position() + glm::vec3(0.0f, 2.0f, 0.0f);
    const glm::vec3 forward = transform().forward();
    // Keeping just the heading drops pitch and roll, so an overturned car comes back upright. A
    // forward of (1, 0, 0) gives atan2(1, 0), a yaw of 90 degrees.
    const float yaw = std::atan2(forward.x, forward.z);  // radians; +Z turning toward +X is positive
    ZEVO::Transport(pos, glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void KAMO_Player::HardResetVehicle() {
    // Cleared before the spawn lookup, so without a spawn point the car stays put and another 3 s
    // of holding is needed for the next try.
    resettedTimeForHardReset = 0.0f;
    KAMO_SceneManager* hub = SceneManager();
    KAMO_GameplayManager* gm = hub ? hub->GameplayManager() : nullptr;
    KAMO_SpawnPoint* spawn = gm ? gm->spawnPoint.Get() : nullptr;
    if (!spawn) return;
    ZEVO::Transport(spawn->transform().position(), spawn->transform().rotation());
}
