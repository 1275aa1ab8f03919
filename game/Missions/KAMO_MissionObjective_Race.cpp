/*
 * Ranks the player against computer-driven racers by the distance that a positioner component on
 * each car reports. Creation lists the racers and records their poses; enabling equips the cars
 * with positioners, restarts the race and subscribes to the start event, which releases the
 * racers' controls. Each frame sorts the positioners, publishes the player's rank as the
 * percentage, and reports a loss when no racer is left running. Disabling removes the positioners
 * again, so they exist only while the objective is enabled.
 */
#include "game/Missions/KAMO_MissionObjective_Race.hpp"

#include <algorithm>

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/core/Log.hpp"
#include "game/Base/AKAMO_Vehicle.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Missions/KAMO_MissionHelpers.hpp"
#include "game/Missions/KAMO_MissionObjective_Race_Finisher.hpp"
#include "game/Missions/KAMO_RacePositioner.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(KAMO_MissionObjective_Race, t) {
    t.Field("racers", &KAMO_MissionObjective_Race::racers);
    t.Field("waypointPath", &KAMO_MissionObjective_Race::waypointPath);
    t.Field("finisher", &KAMO_MissionObjective_Race::finisher);
    t.Field("remainingRacers", &KAMO_MissionObjective_Race::remainingRacers);
    t.Field("totalRacers", &KAMO_MissionObjective_Race::totalRacers);
    t.Method("Restart", &KAMO_MissionObjective_Race::Restart);
}

namespace {
// A vehicle without a car controller is skipped silently.
void SetControl(AKAMO_Vehicle& v, bool on) {
    if (ZEVO_CarController* car = v.CarController()) car->canControl = on;
}
}  // namespace

KAMO_MissionObjective_Race::KAMO_MissionObjective_Race() {
    misssionStartInfo = "Win The Race!";
    time = 135.0f;
    startMissionInstantly = false;
    timeLimited = true;
}

void KAMO_MissionObjective_Race::OnCreated() { Initialize(); }

// The order found here fixes each racer's index, which Restart uses to look up its recorded pose.
void KAMO_MissionObjective_Race::GetAllRacers() {
    racers.clear();
    for (AKAMO_Vehicle* v : object().GetComponentsInChildren<AKAMO_Vehicle>(true)) racers.emplace_back(v);
}

// More than a test: with an empty list it also logs an error and switches this component off.
// Callers return at once when it gives true.
bool KAMO_MissionObjective_Race::NoRacers() {
    if (!racers.empty()) return false;
    rw::Log::Error("Racers couldn't found on this " + object().name() +
                   ", please assign or create new racers for this manager!");
    SetEnabled(false);
    return true;
}

void KAMO_MissionObjective_Race::Initialize() {
    GetAllRacers();
    if (NoRacers()) return;
    // The pose lists get one entry per racer, including entries whose vehicle is gone, so that the
    // indices stay aligned.
    defaultPositions.assign(racers.size(), glm::vec3(0.0f));
    defaultRotations.assign(racers.size(), glm::quat(1, 0, 0, 0));
    for (size_t i = 0; i < racers.size(); ++i) {
        AKAMO_Vehicle* racer = racers[i].Get();
        if (!racer) continue;
        // A racer wears its template's own look, not the player's loadout of the same model.
        kamo_missions::KeepTemplateLook(racer->object());
        SetControl(*racer, false);
        racer->waypointPath = waypointPath.Get();
        defaultPositions[i] = racer->transform().position();
        defaultRotations[i] = racer->transform().rotation();
    }
}

void KAMO_MissionObjective_Race::OnEnabled() {
    if (NoRacers()) return;
    ZEVO_AIWaypointsContainer* path = waypointPath.Get();
    // References left from an earlier run point to destroyed positioners and would otherwise pile
    // up in the ranking.
    positioners.clear();
    std::vector<KAMO_RacePositioner*> racerPositioners;
    for (const auto& r : racers) {
        AKAMO_Vehicle* racer = r.Get();
        if (!racer) continue;
        SetControl(*racer, false);
        // Handing the path over at each enabling picks up a path that was assigned after creation.
        racer->waypointPath = path;
        KAMO_RacePositioner* positioner = racer->GetComponent<KAMO_RacePositioner>();
        // A positioner already on the racer is reused and keeps its own path; only a new one
        // receives the mission's path.
        if (!positioner) {
            positioner = racer->object().AddComponent<KAMO_RacePositioner>();
            positioner->waypointPath = path;
        }
        racerPositioners.push_back(positioner);
    }
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    if (KAMO_Player* player = gm ? gm->player.Get() : nullptr) {
        KAMO_RacePositioner* own = player->object().AddComponent<KAMO_RacePositioner>();
        own->waypointPath = path;
        // Remembered separately so that OnDisabled can remove it even if the gameplay manager's
        // player is a different one by then.
        playerPositioner_ = own;
        positioners.emplace_back(own);
    }
    // The player's positioner goes in before the racers'. As the sort is stable, the player stays
    // ahead of them while the distances are equal.
    for (KAMO_RacePositioner* p : racerPositioners) positioners.emplace_back(p);
    Restart();
    KAMO_Events::OnMissionStarted.Subscribe(this, [this] { KAMO_Events_OnMissionStarted(); });
    // This turns off the arrow in the shared settings; the checkpoint objective turns it on for
    // itself.
    KAMO_Settings::Instance()->showArrowIndicator = false;
}

void KAMO_MissionObjective_Race::Restart() {
    remainingRacers = 0;
    totalRacers = 0;
    percentage = -1.0f;
    // The scale is the size of the field, the racers plus the player: 3 racers give 4, so the rank
    // reads as a place out of 4.
    percentageOver = static_cast<float>(racers.size()) + 1.0f;
    for (size_t i = 0; i < racers.size(); ++i) {
        AKAMO_Vehicle* racer = racers[i].Get();
        if (!racer) continue;  // a racer destroyed since the race was set up
        SetControl(*racer, false);
        if (ZEVO_AI* driver = racer->AI()) driver->currentWaypointIndex = 0;
        racer->damage = 0.0f;
        // A racer appended after Initialize may have no recorded pose; it then starts from where
        // it stands.
        if (i < defaultPositions.size())
            kamo_missions::TransportToRecorded(*racer, defaultPositions[i], defaultRotations[i]);
        // Comes after the move, because the closest waypoint depends on where the car now stands.
        racer->GetClosestWaypoint();
    }
}

// Until this event the racers are held by the SetControl calls in OnEnabled and Restart.
void KAMO_MissionObjective_Race::KAMO_Events_OnMissionStarted() {
    for (const auto& r : racers)
        if (AKAMO_Vehicle* racer = r.Get()) SetControl(*racer, true);
}

// Puts the larger distance first: 120 comes before 80. Equal distances give false in both
// directions, as a sort comparison requires.
bool KAMO_MissionObjective_Race::SortOrder(const KAMO_RacePositioner* a, const KAMO_RacePositioner* b) {
    return b->totalDistance < a->totalDistance;
}

void KAMO_MissionObjective_Race::OnFrame() {
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    KAMO_Player* player = gm ? gm->player.Get() : nullptr;
    if (!racers.empty()) {
        totalRacers = static_cast<int>(racers.size());
        // Racers that have finished and racers that were destroyed both drop out of this count;
        // the total keeps them.
        remainingRacers = static_cast<int>(
            std::count_if(racers.begin(), racers.end(), [](const auto& r) { return r && !r->finished; }));
    } else {
        totalRacers = 0;
        remainingRacers = 0;
    }
    // Missing entries sort last so that the ranked ones stay in front.
    std::stable_sort(positioners.begin(), positioners.end(),
                     [](const rw::Ref<KAMO_RacePositioner>& a, const rw::Ref<KAMO_RacePositioner>& b) {
                         const KAMO_RacePositioner* pa = a.Get();
                         const KAMO_RacePositioner* pb = b.Get();
                         // A live entry comes before a missing one, and two missing entries count
                         // as equal. Returning true for both missing would break the strict
                         // ordering that the sort relies on.
                         if (!pa || !pb) return pa && !pb;
                         return SortOrder(pa, pb);
                     });
    // Stays 0, which is no valid place, when the player has no positioner in the list or its
    // positioner has no current waypoint.
    int rank = 0;
    for (size_t i = 0; i < positioners.size(); ++i) {
        KAMO_RacePositioner* p = positioners[i].Get();
        if (!p) continue;
        rw::SceneObject* waypoint = p->currentWaypoint.Get();
        if (!waypoint) continue;
        if (player && &p->object() == &player->object()) {
            currentTarget = waypoint->transform().position();
            // The rank is the list position plus one: with the player at index 1 of 4 entries, the
            // published percentage is 2 over a scale of 4.
            rank = static_cast<int>(i) + 1;
        }
    }
    percentage = static_cast<float>(rank);
    // The player is not among the racers counted here, so reaching zero means that the whole
    // opposition is through or gone, and the race is lost. With 3 racers and 2 finished, 1 remains
    // and the race goes on.
    if (remainingRacers == 0 && totalRacers > 0) Completed(false);
}

void KAMO_MissionObjective_Race::OnDisabled() {
    // Also removes a positioner that was on the racer before the race, so the next enabling adds a
    // new one with the mission's current path.
    for (const auto& r : racers)
        if (AKAMO_Vehicle* racer = r.Get())
            if (KAMO_RacePositioner* p = racer->GetComponent<KAMO_RacePositioner>()) rw::Object::Destroy(p);
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    KAMO_Player* player = gm ? gm->player.Get() : nullptr;
    KAMO_RacePositioner* onPlayer = player ? player->GetComponent<KAMO_RacePositioner>() : nullptr;
    if (onPlayer) rw::Object::Destroy(onPlayer);
    // The one this race added, also when the player's car has changed since.
    if (KAMO_RacePositioner* own = playerPositioner_.Get(); own && own != onPlayer) rw::Object::Destroy(own);
    // Cleared so that a later disabling without a player does not refer to the old component.
    playerPositioner_ = nullptr;
    remainingRacers = 0;
    totalRacers = 0;
    percentage = -1.0f;
    percentageOver = static_cast<float>(racers.size()) + 1.0f;
    // Enabling subscribes anew each time; without this step the start event would call back once
    // per earlier run.
    KAMO_Events::OnMissionStarted.UnsubscribeOwner(this);
}

void KAMO_MissionObjective_Race::Completed(bool success) {
    if (KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance()) gm->MissionCompleted(success);
}

void KAMO_MissionObjective_Race::SetRacer(AKAMO_Vehicle* racer) {
    for (AKAMO_Vehicle* v : object().GetComponentsInChildren<AKAMO_Vehicle>(true))
        if (!racer || &v->object() != &racer->object()) {
            rw::Object::Destroy(&v->object());
            break;
        }
    GetAllRacers();
    if (racer) racers.emplace_back(racer);
}

// Gathers the missing racers, path and finisher in one pass, and returns no list at all when
// nothing is missing.
std::optional<std::vector<std::string>> KAMO_MissionObjective_Race::CheckErrors() {
    std::vector<std::string> errors;
    if (racers.empty())
        errors.emplace_back("Missing racer vehicles, assign or create new racer vehicles in the scene!");
    if (!waypointPath)
        errors.emplace_back("Waypoint path is not selected for " + object().name() +
                            ", please select it in the scene or create a new one!");
    if (!finisher)
        errors.emplace_back("Finisher is not selected for " + object().name() +
                            ", please select it in the scene or create a new one!");
    if (errors.empty()) return std::nullopt;
    return errors;
}
