/*
 * Keeps the markers found below the manager's object in step with the mission state. Creation
 * fills the list, and while the manager is enabled both mission events lead to the same check,
 * which asks the gameplay manager whether a mission runs. The markers are then hidden together, or
 * shown one by one as the settings of their connected missions allow, some of them through a
 * routine that waits first.
 */
#include "game/Missions/KAMO_MarkerManager.hpp"

#include "engine/core/Engine.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Missions/KAMO_Marker.hpp"

RW_REGISTER(KAMO_MarkerManager, t) {
    t.Field("allMarkers", &KAMO_MarkerManager::allMarkers);
    t.Method("CheckMarkers", &KAMO_MarkerManager::CheckMarkers);
    t.Method("ActivateAllMarkers", &KAMO_MarkerManager::ActivateAllMarkers);
    t.Method("DeactivateAllMarkers", &KAMO_MarkerManager::DeactivateAllMarkers);
    t.Method("Reset", &KAMO_MarkerManager::Reset);
}

// A cached manager that is waiting to be destroyed is not handed out; the scene is searched again.
// A search without a result stores null, so the next call searches anew.
KAMO_MarkerManager* KAMO_MarkerManager::Instance() {
    if (KAMO_MarkerManager* m = instance.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists()) return nullptr;
    KAMO_MarkerManager* found = rw::FindObjectOfType<KAMO_MarkerManager>();
    instance = found;
    return found;
}

// Returns a separate list of the markers that still exist, so callers need no null test.
std::vector<KAMO_Marker*> KAMO_MarkerManager::GetAllMarkers() const {
    std::vector<KAMO_Marker*> out;
    for (const auto& m : allMarkers)
        if (KAMO_Marker* marker = m.Get()) out.push_back(marker);
    return out;
}

void KAMO_MarkerManager::Reset() {
    allMarkers.clear();
    // Passing true includes inactive objects, so markers that are hidden at this moment are listed
    // too.
    for (KAMO_Marker* m : object().GetComponentsInChildren<KAMO_Marker>(true)) allMarkers.emplace_back(m);
}

void KAMO_MarkerManager::OnCreated() { Reset(); }

void KAMO_MarkerManager::OnEnabled() {
    KAMO_Events::OnMissionChanged.Subscribe(this, [this] { KAMO_Events_OnMissionChanged(); });
    KAMO_Events::OnMissionCompleted.Subscribe(this, [this] { KAMO_Events_OnMissionCompleted(); });
}

void KAMO_MarkerManager::OnDisabled() {
    KAMO_Events::OnMissionChanged.UnsubscribeOwner(this);
    KAMO_Events::OnMissionCompleted.UnsubscribeOwner(this);
}

void KAMO_MarkerManager::KAMO_Events_OnMissionChanged() { CheckMarkers(); }
void KAMO_MarkerManager::KAMO_Events_OnMissionCompleted() { CheckMarkers(); }

void KAMO_MarkerManager::CheckMarkers() {
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    if (!gm) return;
    if (gm->OnMission()) DeactivateAllMarkers();
    else ActivateAllMarkers();
}

void KAMO_MarkerManager::DeactivateAllMarkers() {
    for (KAMO_Marker* marker : GetAllMarkers())
        if (marker->object().activeSelf()) marker->object().SetActive(false);
}

void KAMO_MarkerManager::ActivateAllMarkers() {
    for (KAMO_Marker* marker : GetAllMarkers()) {
        if (marker->object().activeSelf()) continue;
        AKAMO_Mission* mission = marker->connectedMission.Get();
        if (!mission) {
            // A marker without a mission has no rule to wait for: it comes back at once and offers nothing.
            marker->CheckConnectedMission();
            marker->object().SetActive(true);
            continue;
        }
        // A positive delay takes precedence over the flag: 5 seconds with the flag off still
        // brings the marker back, while 0 seconds with the flag off leaves it hidden.
        if (mission->reenableMarkerInSeconds > 0.0f) ActivateMarkerDelayed(marker, mission->reenableMarkerInSeconds);
        else if (mission->reenableMarkerAfterMission) marker->object().SetActive(true);
    }
}

void KAMO_MarkerManager::ActivateMarkerDelayed(KAMO_Marker* marker, float delay) {
    StartRoutine(ActivateMarkerDelayedRoutine(rw::Ref<KAMO_Marker>(marker), delay));
}

// Holds a reference instead of a plain pointer because the marker can be destroyed during the
// wait; in that case nothing is shown.
rw::Routine KAMO_MarkerManager::ActivateMarkerDelayedRoutine(rw::Ref<KAMO_Marker> marker, float delay) {
    co_await rw::WaitForSeconds(delay);
    if (KAMO_Marker* m = marker.Get()) m->object().SetActive(true);
}

void KAMO_MarkerManager::AddNewMarker(KAMO_Marker* newMarker) { allMarkers.emplace_back(newMarker); }
