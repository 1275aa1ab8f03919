/*
 * Drives a gameplay scene from the spawn of the player's car to the end of its missions. Creation
 * builds the free-roam mission and makes it current, then the start spawns the car and runs the
 * countdown routine. That routine only sets gameState and raises mission events; OnFrame notices
 * the change, hands control to the car or takes it away, and runs the time limit down. A finished
 * mission always falls back to the free-roam one, and the player's wrecked, busted and released
 * events are passed on to the HUD.
 */
#include "game/Managers/KAMO_GameplayManager.hpp"

#include <cmath>
#include <string>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_SpawnPoint.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/Settings/KAMO_PlayerVehicles.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "game/UI/KAMO_UI_Manager.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

// OnStarted schedules CheckIsDay and SaveMoneyInterval by these strings, so a renamed method needs
// the same change in both places.
RW_REGISTER(KAMO_GameplayManager, t) {
    t.Field("gameState", &KAMO_GameplayManager::gameState);
    t.Field("player", &KAMO_GameplayManager::player);
    t.Field("spawnPoint", &KAMO_GameplayManager::spawnPoint);
    t.Field("timeLimit", &KAMO_GameplayManager::timeLimit);
    t.Field("countdownToStart", &KAMO_GameplayManager::countdownToStart);
    t.Field("isDay", &KAMO_GameplayManager::isDay);
    t.Method("CheckIsDay", &KAMO_GameplayManager::CheckIsDay);
    t.Method("SaveMoneyInterval", &KAMO_GameplayManager::SaveMoneyInterval);
    t.Method("SpawnPlayer", &KAMO_GameplayManager::SpawnPlayer);
    t.Method("PayFineToBeFree", &KAMO_GameplayManager::PayFineToBeFree);
    t.Method("StartMission", &KAMO_GameplayManager::StartMission);
}
RW_REGISTER(KAMO_SpawnPoint, t) {}

// A cached manager that is waiting for destruction counts as none, so the scene is searched again.
// Once the engine is gone the result is null without a search.
KAMO_GameplayManager* KAMO_GameplayManager::Instance() {
    if (KAMO_GameplayManager* m = instance.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists()) return nullptr;
    KAMO_GameplayManager* found = rw::FindObjectOfType<KAMO_GameplayManager>();
    instance = found;
    return found;
}

ZEVO_CarController* KAMO_GameplayManager::PlayerCar() const { return playerCar.Get(); }

// Both missions must exist: without a default mission this is false even while a current one is
// set, and MissionCompleted then does nothing.
bool KAMO_GameplayManager::OnMission() const {
    AKAMO_Mission* current = currentMission.Get();
    AKAMO_Mission* def = defaultMission.Get();
    return current && def && current != def;
}

void KAMO_GameplayManager::OnCreated() {
    KAMO::ResumeGame();
    lastSelectedVehicleIndex = KAMO::GetVehicle();
    // The free-roam mission is built from its template once, inactive, below the manager.
    if (auto tmpl = KAMO_Settings::Instance()->defaultMission) {
        rw::SpawnOptions opts;
        opts.parent = &transform();
        if (rw::SceneObject* o = rw::Instantiate(*tmpl, opts)) {
            // The template's root is switched off as soon as it is built; the mission component is
            // still fetched from it and kept as the default.
            o->SetActive(false);
            defaultMission = o->GetComponent<AKAMO_Mission>();
            if (!defaultMission) rw::Log::Error("The default mission template has no mission objective on its root!");
        }
    }
    // Set before OnStarted runs the first countdown, which takes its time limit from the current
    // mission.
    currentMission = defaultMission;
    // Both values start equal, so OnFrame reports nothing until the state moves away from its
    // initial value.
    gameState_Old = gameState;
}

// The first countdown covers the free-roam mission. CheckIsDay runs once after 1.5 s to reach the
// vehicles listed by then, while the money check repeats each second.
void KAMO_GameplayManager::OnStarted() {
    SpawnPlayer();
    StartRoutine(StartModeWithCountDown(static_cast<float>(countdownToStart)));
    Invoke("CheckIsDay", 1.5f);
    InvokeRepeating("SaveMoneyInterval", 1.0f, 1.0f);
}

// The subscriptions are tied to this object as owner, which lets OnDisabled remove them without
// keeping handles. The two methods must cover the same events, or a disabled manager would still
// be called.
void KAMO_GameplayManager::OnEnabled() {
    KAMO_Events::OnLocalPlayerWrecked.Subscribe(this, [this](KAMO_Player* p) { KAMO_Events_OnLocalPlayerWrecked(p); });
    KAMO_Events::OnLocalPlayerBusted.Subscribe(this, [this](KAMO_Player* p) { KAMO_Events_OnLocalPlayerBusted(p); });
    KAMO_Events::OnLocalPlayerReleased.Subscribe(this,
                                                 [this](KAMO_Player* p) { KAMO_Events_OnLocalPlayerReleased(p); });
}

void KAMO_GameplayManager::OnDisabled() {
    KAMO_Events::OnLocalPlayerWrecked.UnsubscribeOwner(this);
    KAMO_Events::OnLocalPlayerBusted.UnsubscribeOwner(this);
    KAMO_Events::OnLocalPlayerReleased.UnsubscribeOwner(this);
}

// The HUD shows the wrecked, busted and released panels.
void KAMO_GameplayManager::KAMO_Events_OnLocalPlayerWrecked(KAMO_Player* p) {
    // A scene without a HUD lets the event pass with no panel; the two handlers below do the same.
    if (KAMO_UI_Manager* hud = KAMO_UI_Manager::Instance()) hud->PlayerWrecked(p);
}
void KAMO_GameplayManager::KAMO_Events_OnLocalPlayerBusted(KAMO_Player* p) {
    if (KAMO_UI_Manager* hud = KAMO_UI_Manager::Instance()) hud->PlayerBusted(p);
}
void KAMO_GameplayManager::KAMO_Events_OnLocalPlayerReleased(KAMO_Player* p) {
    if (KAMO_UI_Manager* hud = KAMO_UI_Manager::Instance()) hud->PlayerReleased(p);
}

// Replaces a player car already placed in the scene, makes sure there is a spawn point, picks a
// valid vehicle index and fits out the new car. It gives up early when no vehicle can be spawned,
// and the spawned event is raised only if the car carries a KAMO_Player.
void KAMO_GameplayManager::SpawnPlayer() {
    if (KAMO_Player* placed = player.Get()) {
        rw::Log::Error("Scene already includes player vehicle named " + placed->name() + ", Destroying it!");
        rw::Object::Destroy(&placed->object());
        // The reference is cleared at once, so a spawn that fails further down does not leave the
        // old player behind in it.
        player = nullptr;
    }
    if (!spawnPoint) {
        rw::Log::Error(
            "Spawn point couldn't found, creating it at vector3 zero. Be sure to create a spawn point and "
            "assign it in the KAMO_GameplayManager!");
        // The substitute point stands at (0, 1.5, 15) without rotation; glm::quat takes w first,
        // so (1, 0, 0, 0) is the identity.
        rw::SceneObject* o = rw::SceneObject::Create("KAMO_SpawnPoint");
        spawnPoint = o->AddComponent<KAMO_SpawnPoint>();
        o->transform().SetPositionAndRotation(glm::vec3(0.0f, 1.5f, 0.0f) + glm::vec3(0.0f, 0.0f, 15.0f),
                                              glm::quat(1, 0, 0, 0));
    }

    auto vehicles = KAMO_PlayerVehicles::Instance();
    const int count = static_cast<int>(vehicles->playerVehicles.size());
    int index = lastSelectedVehicleIndex;
    // The saved index may not fit the vehicle list. With 3 vehicles, a saved 5 and a default of 0,
    // vehicle 0 is spawned.
    if (index < 0 || index >= count) {
        const int fallback = KAMO_Settings::Instance()->defaultSelectedVehicleIndex;
        rw::Log::Warning("The selected vehicle " + std::to_string(index) +
                         " is not in KAMO_PlayerVehicles; spawning the default vehicle " + std::to_string(fallback) +
                         ".");
        index = fallback;
    }
    // The default comes from the settings and can be out of range too, as with an empty list, so
    // it is checked before it is used as an index.
    if (index < 0 || index >= count) {
        rw::Log::Error("KAMO_PlayerVehicles has no vehicle " + std::to_string(index) + "; no player vehicle spawned!");
        return;
    }
    const rw::Transform& at = spawnPoint->transform();
    ZEVO_CarController* car =
        ZEVO::SpawnZEV(vehicles->playerVehicles[static_cast<size_t>(index)].vehicle.get(), at.position(), at.rotation(),
                       false, false, KAMO_Settings::Instance()->startEngineAtStart);
    if (!car) return;
    // Stored before the KAMO_Player check, so OnFrame can still give control to a car that has no
    // such component.
    playerCar = car;
    player = car->GetComponent<KAMO_Player>();

    if (ZEVO_Lights* lights = car->Lights()) lights->lowBeamHeadlights = !isDay;
    else
        rw::Log::Warning("Lights couldn't found on this player vehicle named " + car->name() +
                         ", please add lights component through the ZEVO_CarController!");

    if (ZEVO_Customizer* customizer = car->Customizer()) {
        // Load has to come first: Initialize applies the loadout that Load has just read.
        customizer->Load();
        customizer->Initialize();
    } else {
        rw::Log::Warning("Customizer couldn't found on this player vehicle named " + car->name() +
                         ", please add customizer component through the ZEVO_CarController!");
    }

    if (!player) {
        rw::Log::Error("The player vehicle named " + car->name() +
                       " has no KAMO_Player; its damage, felony and scores are not kept!");
        return;
    }
    KAMO_Events::Event_OnLocalPlayerSpawned(player.Get());
}

// Runs as a coroutine: the part up to the wait sets the limit and the countdown state, the rest
// follows countDown seconds later. The mission pointer is not used after the wait, so a mission
// that goes away meanwhile does no harm here.
rw::Routine KAMO_GameplayManager::StartModeWithCountDown(float countDown) {
    AKAMO_Mission* mission = currentMission.Get();
    // A mission with timeLimited set and a time of 60 gives 60 s; any other mission, or none,
    // gives the -1 marker. The limit is set before the countdown but does not run until the state
    // is Started.
    timeLimit = mission && mission->timeLimited ? mission->time : -1.0f;
    gameState = GameState::Countdown;
    KAMO_Events::Event_OnMissionCountdownStarted();
    co_await rw::WaitForSeconds(countDown);
    gameState = GameState::Started;
    KAMO_Events::Event_OnMissionStarted();
}

void KAMO_GameplayManager::StartMission(float countDown) { StartRoutine(StartModeWithCountDown(countDown)); }

void KAMO_GameplayManager::OnFrame() {
    // The state is compared once per frame instead of at each assignment, so a change made by
    // other code is noticed too. Two changes within one frame are reported as one, with the last
    // value.
    if (gameState != gameState_Old) {
        // Control is granted in the Started state and withdrawn in each other one, so the car
        // stays locked during the countdown.
        if (ZEVO_CarController* car = playerCar.Get()) car->canControl = gameState == GameState::Started;
        KAMO_Events::Event_GameStateChanged(gameState);
        gameState_Old = gameState;
    }
    if (gameState != GameState::Started) return;
    // The value -1 is compared exactly and means no limit, so it must never be counted down.
    if (timeLimit != -1.0f && !(timeLimit <= 0.0f)) timeLimit -= rw::Time::deltaTime();
    if (timeLimit != -1.0f && timeLimit < 0.0f) {
        // With 0.01 s left and a frame of 0.016 s the limit falls to -0.006, and the mission fails
        // in that same frame. The marker is restored first, so this happens once; in free roam
        // only the limit is dropped.
        timeLimit = -1.0f;
        if (OnMission()) MissionCompleted(false);
    }
}

// Switches the mission and its two object lists together. With starting false the roles swap:
// objects enabled for the mission go off and those disabled for it come on, whatever state they
// had before it.
void KAMO_GameplayManager::SetMissionObjects(AKAMO_Mission& mission, bool starting) {
    mission.object().SetActive(starting);
    for (const auto& o : mission.gameobjectsToEnable)
        if (rw::SceneObject* obj = o.Get()) obj->SetActive(starting);
    for (const auto& o : mission.gameobjectsToDisable)
        if (rw::SceneObject* obj = o.Get()) obj->SetActive(!starting);
}

void KAMO_GameplayManager::MissionCompleted(bool success) {
    // Only a running mission ends: a second finish in one step would otherwise
    // pay the default mission's reward.
    if (!OnMission()) return;
    // This reference keeps naming the finished mission after currentMission is changed below.
    AKAMO_Mission& mission = *currentMission.Get();
    if (success) {
        // An empty text suppresses the message only; the reward is still paid. With a text of
        // "Done" and a reward of 500 the player reads "Done" and, on a new line, "Rewarded: $
        // 500!".
        if (!mission.missionCompletedInfo.empty())
            KAMO_UI_Informer::Show(mission.rewardPlayer ? mission.missionCompletedInfo + "\nRewarded: $ " +
                                                              std::to_string(mission.reward) + "!"
                                                        : mission.missionCompletedInfo);
        if (mission.rewardPlayer) KAMO::ChangeMoney(mission.reward);
    } else if (!mission.missionFailedInfo.empty()) {
        KAMO_UI_Informer::Show(mission.missionFailedInfo);
    }
    SetMissionObjects(mission, false);
    // The mission is swapped and the limit cleared before the event goes out, so its subscribers
    // already see OnMission() as false. The state stays Started, which leaves the player in
    // control.
    currentMission = defaultMission;
    timeLimit = -1.0f;
    KAMO_Events::Event_OnMissionCompleted();
}

void KAMO_GameplayManager::AddTime(int seconds) {
    timeLimit += static_cast<float>(seconds);
    KAMO_UI_Informer::Show("Added " + std::to_string(seconds) + (seconds > 1 ? " seconds!" : " second!"));
}

void KAMO_GameplayManager::PayFineToBeFree() {
    KAMO_Player* p = player.Get();
    if (!p) return;
    // The fraction of the fine is dropped: 149.9 costs 149. The fine is read before the player is
    // released.
    KAMO::ChangeMoney(-static_cast<int>(std::trunc(p->policeFineMoney)));
    p->ReleaseFromBusted();
}

// Goes over the whole vehicle list, not just the player's car, whose beams SpawnPlayer has already
// set.
void KAMO_GameplayManager::CheckIsDay() {
    ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    if (!sm) return;
    for (const auto& ref : sm->allVehicles)
        if (ZEVO_CarController* car = ref.Get())
            if (ZEVO_Lights* lights = car->Lights()) lights->lowBeamHeadlights = !isDay;
}

void KAMO_GameplayManager::SaveMoneyInterval() {
    KAMO_Player* p = player.Get();
    if (!p) return;
    const float score = p->Score();
    if (score != oldScore) {
        // Pays only what was added since the last payment: a score that rises from 120 to 150
        // brings 30, and 150 is then remembered so it is not paid twice.
        KAMO::ChangeMoney(static_cast<int>(std::trunc(score - oldScore)));
        oldScore = score;
    }
}
