/*
 * Two parallel registries, one for missions and one for mission positions, each rebuilt from the
 * components below its own object when it is created. Entries are held as references that may go
 * empty, and the GetAll functions hand out only the live ones. The mission registry also switches
 * its missions' objects off at creation, and it makes a new mission by building a type name from
 * the game mode and looking that name up in the type registry.
 */
#include "game/Managers/KAMO_MissionObjectiveManager.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Missions/KAMO_MissionObjectivePosition.hpp"

RW_REGISTER(KAMO_MissionObjectiveManager, t) {
    t.Field("allMissions", &KAMO_MissionObjectiveManager::allMissions);
    t.Method("DeactivateAllMissions", &KAMO_MissionObjectiveManager::DeactivateAllMissions);
}
RW_REGISTER(KAMO_MissionObjectivePositionsManager, t) {
    t.Field("allPositions", &KAMO_MissionObjectivePositionsManager::allPositions);
}
RW_REGISTER(KAMO_MissionObjectivePosition, t) {}

namespace {
// These strings are the endings of the mission type names, so they must match them letter for
// letter. A new mode needs a case here; without one it yields an empty name, and
// CreateNewMissionObjective finds no type for it unless one is registered under the bare prefix.
const char* ModeName(KAMO_GameModes::Mode mode) {
    switch (mode) {
        case KAMO_GameModes::Mode::Race: return "Race";
        case KAMO_GameModes::Mode::Trailblazer: return "Trailblazer";
        case KAMO_GameModes::Mode::Pursuit: return "Pursuit";
        case KAMO_GameModes::Mode::Checkpoint: return "Checkpoint";
    }
    return "";
}
}  // namespace

KAMO_MissionObjectiveManager* KAMO_MissionObjectiveManager::Instance() {
    if (KAMO_MissionObjectiveManager* m = instance.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists()) return nullptr;
    KAMO_MissionObjectiveManager* found = rw::FindObjectOfType<KAMO_MissionObjectiveManager>();
    instance = found;
    return found;
}

// Builds a new list without the entries whose mission is gone, so its indices can differ from
// those of allMissions: if the second of three is gone, the third comes back at index 1. Callers
// may change allMissions while walking the result.
std::vector<AKAMO_Mission*> KAMO_MissionObjectiveManager::GetAllMissions() const {
    std::vector<AKAMO_Mission*> out;
    for (const auto& m : allMissions)
        if (AKAMO_Mission* mission = m.Get()) out.push_back(mission);
    return out;
}

void KAMO_MissionObjectiveManager::OnCreated() {
    // The list is rebuilt from the hierarchy, so an entry added earlier survives only if its
    // mission lies below this object.
    allMissions.clear();
    for (AKAMO_Mission* m : object().GetComponentsInChildren<AKAMO_Mission>(true)) allMissions.emplace_back(m);
    // No mission runs until it is started, also when it was left on in the scene.
    DeactivateAllMissions();
}

void KAMO_MissionObjectiveManager::DeactivateAllMissions() {
    // A mission may sit on the manager's own object; that one is left on, since switching it off
    // would switch off the manager too.
    for (AKAMO_Mission* mission : GetAllMissions())
        if (&mission->object() != &object()) mission->object().SetActive(false);
}

AKAMO_Mission* KAMO_MissionObjectiveManager::CreateNewMissionObjective(KAMO_GameModes::Mode gameMode) {
    const std::string mode = ModeName(gameMode);
    const std::string typeName = "KAMO_MissionObjective_" + mode;
    const rw::TypeInfo* type = rw::TypeInfo::Find(typeName);
    // The type must exist, derive from the mission base and be creatable. This is tested before
    // the scene object is made, so a failure leaves no empty object behind. For Race the name
    // looked up is "KAMO_MissionObjective_Race" and the object becomes "KAMO_Mission_Race".
    if (!type || !type->IsA(AKAMO_Mission::StaticType()) || !type->create) {
        rw::Log::Error("The mission objective type " + typeName + " is not part of the game; no mission created.");
        return nullptr;
    }
    rw::SceneObject* o = rw::SceneObject::Create("KAMO_Mission_" + mode, &transform());
    o->transform().SetLocalPosition(glm::vec3(0.0f));
    // The quaternion constructor takes w first, so this is the identity rotation.
    o->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    auto* mission = dynamic_cast<AKAMO_Mission*>(o->AddComponent(*type));
    if (mission) allMissions.emplace_back(mission);
    return mission;
}

// Appends without looking for duplicates, so a mission added twice is listed twice.
void KAMO_MissionObjectiveManager::AddNewMission(AKAMO_Mission* newMission) { allMissions.emplace_back(newMission); }

KAMO_MissionObjectivePositionsManager* KAMO_MissionObjectivePositionsManager::Instance() {
    if (KAMO_MissionObjectivePositionsManager* m = instance.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists()) return nullptr;
    KAMO_MissionObjectivePositionsManager* found = rw::FindObjectOfType<KAMO_MissionObjectivePositionsManager>();
    instance = found;
    return found;
}

std::vector<KAMO_MissionObjectivePosition*> KAMO_MissionObjectivePositionsManager::GetAllPositions() const {
    std::vector<KAMO_MissionObjectivePosition*> out;
    for (const auto& p : allPositions)
        if (KAMO_MissionObjectivePosition* position = p.Get()) out.push_back(position);
    return out;
}

// As with the missions, the list is replaced by what the hierarchy holds, but the position objects
// keep their active state.
void KAMO_MissionObjectivePositionsManager::OnCreated() {
    allPositions.clear();
    for (KAMO_MissionObjectivePosition* p : object().GetComponentsInChildren<KAMO_MissionObjectivePosition>(true))
        allPositions.emplace_back(p);
}

// Every object made here gets the same name, so tell positions apart by reference and not by name.
KAMO_MissionObjectivePosition* KAMO_MissionObjectivePositionsManager::CreateNewPosition() {
    rw::SceneObject* o = rw::SceneObject::Create("KAMO_MissionPosition_", &transform());
    o->transform().SetLocalPosition(glm::vec3(0.0f));
    auto* position = o->AddComponent<KAMO_MissionObjectivePosition>();
    allPositions.emplace_back(position);
    return position;
}

void KAMO_MissionObjectivePositionsManager::AddNewPosition(KAMO_MissionObjectivePosition* newPosition) {
    allPositions.emplace_back(newPosition);
}
