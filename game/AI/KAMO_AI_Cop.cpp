/*
 * Chooses a player to chase on the physics step and acts on that choice on the frame step. The
 * physics step refreshes the zone list, stores the pick in targetChase, hands it to the driver and
 * then decides whether the driver stops. The frame step reads the same targetChase to run the
 * siren and light bar and to bust a slow player close by. Hits add damage, and above 100 the car
 * loses control, which makes the next physics step drop the target.
 */
#include "game/AI/KAMO_AI_Cop.hpp"

#include <algorithm>
#include <cmath>

#include "ai/ZEVO_AI.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Misc/KAMO_EngineSmoke.hpp"
#include "game/Misc/KAMO_HealthBar.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "vehicle/Others/ZEVO_PoliceLights.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(KAMO_AI_Cop, t) {
    t.Field("detectorRadius", &KAMO_AI_Cop::detectorRadius);
    t.Field("policeSiren", &KAMO_AI_Cop::policeSiren);
    t.Field("sirenAudio", &KAMO_AI_Cop::sirenAudio);
}

namespace {
constexpr float kFelonyToChase = 25.0f;  // felony from which a player is chased
// Navigation and OnFrame share both limits, so the car stops under the same conditions in which it
// busts. The distance must be below 15 m, while a speed of exactly 20 km/h still counts.
constexpr float kBustDistance = 15.0f;   // m
constexpr float kBustSpeed = 20.0f;      // km/h, at most
}  // namespace

void KAMO_AI_Cop::SwitchBarAndSmoke(bool on) {
    // A setting that is off leaves its object as it is, in both directions.
    std::shared_ptr<KAMO_Settings> settings = KAMO_Settings::Instance();
    // Switching off never builds a bar or smoke (the car may be going away with its scene).
    if (settings->showHealthBar)
        if (KAMO_HealthBar* bar = on ? HealthBar() : healthBar.Get()) bar->object().SetActive(on);
    if (settings->showEngineSmoke)
        if (KAMO_EngineSmoke* smoke = on ? EngineSmoke() : engineSmoke.Get()) smoke->object().SetActive(on);
}

void KAMO_AI_Cop::OnEnabled() { SwitchBarAndSmoke(true); }
void KAMO_AI_Cop::OnDisabled() { SwitchBarAndSmoke(false); }

void KAMO_AI_Cop::OnPhysicsStep() {
    ZEVO_CarController* car = CarController();
    if (IsAlive() && car && car->canControl) CheckTargets();
    else targetChase = nullptr;
    // The driver gets this step's choice, or null when nobody is chased, before Navigation sets
    // its stop flag.
    if (ZEVO_AI* driver = AI()) {
        KAMO_Player* chased = targetChase.Get();
        driver->target = chased ? &chased->object() : nullptr;
    }
    Navigation();
}

void KAMO_AI_Cop::CheckTargets() {
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    if (!gm) {
        targetsInZone.clear();
        return;
    }
    const glm::vec3 here = transform().position();
    if (KAMO_Player* p = gm->player.Get()) {
        // The list lives on between steps, so a player already in it must not be added again.
        const bool listed = std::any_of(targetsInZone.begin(), targetsInZone.end(),
                                        [&](const rw::Ref<KAMO_Player>& r) { return r.Get() == p; });
        if (!listed && glm::distance(here, p->transform().position()) <= detectorRadius) targetsInZone.emplace_back(p);
    }
    // Emptied references have to go first: the next pass uses the player without a null check.
    std::erase_if(targetsInZone, [](const rw::Ref<KAMO_Player>& r) { return r.Get() == nullptr; });
    std::erase_if(targetsInZone, [&](const rw::Ref<KAMO_Player>& r) {
        KAMO_Player* p = r.Get();
        if (!p->Alive() && !p->object().activeInHierarchy()) return true;
        return glm::distance(here, p->transform().position()) > detectorRadius;
    });
    std::vector<KAMO_Player*> enemies;
    enemies.reserve(targetsInZone.size());
    for (const auto& r : targetsInZone) enemies.push_back(r.Get());
    // This can be null with players in the zone, when none of them has enough felony.
    targetChase = enemies.empty() ? nullptr : GetClosestEnemy(enemies);
}

// Players at felony 24 and 5 m, 25 and 80 m, 60 and 40 m: the first is skipped, the second becomes
// best, and the third replaces it because 40 < 80. On equal distances the earlier one stays.
KAMO_Player* KAMO_AI_Cop::GetClosestEnemy(const std::vector<KAMO_Player*>& enemies) {
    const glm::vec3 here = transform().position();
    KAMO_Player* best = nullptr;
    float bestDistance = 0.0f;
    for (KAMO_Player* p : enemies) {
        if (!p || p->felony < kFelonyToChase) continue;
        const float d = glm::distance(here, p->transform().position());
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

void KAMO_AI_Cop::Navigation() {
    ZEVO_AI* driver = AI();
    if (!driver) return;
    KAMO_Player* chased = targetChase.Get();
    if (!chased) {
        driver->stopNow = true;
        return;
    }
    ZEVO_CarController* theirs = chased->CarController();
    // A chased player without a car controller counts as standing still, so the car stops within
    // 15 m of it; OnFrame does no busting in that case.
    const float speed = theirs ? theirs->absoluteSpeed() : 0.0f;
    // Assigned both ways on each call, so the car drives on once the player speeds up or gets
    // away.
    driver->stopNow =
        glm::distance(transform().position(), chased->transform().position()) < kBustDistance && speed <= kBustSpeed;
}

void KAMO_AI_Cop::Stop() {
    // This lasts until the next Navigation with a driver, which sets the flag anew.
    if (ZEVO_AI* driver = AI()) driver->stopNow = true;
}

void KAMO_AI_Cop::OnFrame() {
    KAMO_Player* chased = targetChase.Get();
    const bool chasing = chased != nullptr;
    // The siren and the bar are authored on every police car; one without them still chases.
    if (rw::AudioSource* audio = sirenAudio.Get()) {
        if (audio->enabled() != chasing) audio->SetEnabled(chasing);
    } else if (!warnedNoSirenAudio_) {
        // Warns once per car instead of on every frame.
        warnedNoSirenAudio_ = true;
        rw::Log::Warning("Siren audio is not selected on the " + object().name() + ", the siren will not sound.");
    }
    if (ZEVO_PoliceLights* bar = policeSiren.Get()) {
        bar->SetSiren(chasing);
    } else if (!warnedNoSiren_) {
        warnedNoSiren_ = true;
        rw::Log::Warning("Police siren is not selected on the " + object().name() + ", the light bar will not flash.");
    }
    if (!chased) return;
    ZEVO_CarController* theirs = chased->CarController();
    if (!theirs) return;
    // Busting is called on each frame in which all of this holds, and no more once the player is
    // busted.
    if (glm::distance(transform().position(), chased->transform().position()) < kBustDistance &&
        theirs->absoluteSpeed() <= kBustSpeed && theirs->canControl && chased->Alive() && !chased->busted)
        chased->Busting();
}

void KAMO_AI_Cop::OnContactBegin(const rw::Contact& contact) {
    if (!IsAlive() || glm::length(contact.relativeVelocity) < 5.0f) return;
    const float impulse = glm::length(contact.impulse);
    // With damageMP 1 an impulse of 12000 adds 10. From 95 that gives 105, which is cut to 100 and
    // takes control away; a sum of exactly 100 does not.
    damage += impulse / 1200.0f * damageMP;
    if (damage > 100.0f) {
        damage = 100.0f;
        if (ZEVO_CarController* car = CarController()) car->canControl = false;
    }
    // Listeners get the raw impulse, not the damage made from it.
    KAMO_Events::Event_OnCollision(impulse);
}
