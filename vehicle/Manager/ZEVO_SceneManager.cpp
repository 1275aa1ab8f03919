/*
 * Keeps the scene's registry of vehicles, player vehicle, camera, HUD and terrains, fed by the
 * static vehicle events it subscribes to on creation. Spawn events fill the vehicle list and may
 * choose the player, and the frame update compares the current player with the last one to
 * announce a change. Creation also applies the global time, frame rate and rebind settings, while
 * start-up launches routines that copy the terrain texture weights and probe the thread pool.
 * Teleports move a vehicle, and in some overloads its trailer, then sync physics.
 */
#include "vehicle/Manager/ZEVO_SceneManager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Manager/IZEVO_BindingOverrideStore.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"
#include "vehicle/Manager/IZEVO_PlayerCamera.hpp"

#include "engine/render/Components.hpp"

RW_REGISTER(ZEVO_SceneManager, t) {
    t.Field("registerLastVehicleAsPlayer", &ZEVO_SceneManager::registerLastVehicleAsPlayer);
    t.Field("disableUIWhenNoPlayerVehicle", &ZEVO_SceneManager::disableUIWhenNoPlayerVehicle);
    // OnStarted invokes this method by its text name, so the name registered here and the string
    // there must stay the same.
    t.Method("CheckHeskCamera", &ZEVO_SceneManager::CheckHeskCamera);
}

ZEVO_SceneManager::ZEVO_SceneManager() = default;
ZEVO_SceneManager::~ZEVO_SceneManager() = default;

// Subscribes before anything else, so that vehicles, cameras and HUDs announced from here on are
// recorded. Each handler captures this raw pointer, which ties the subscriptions to the manager's
// lifetime.
void ZEVO_SceneManager::OnCreated() {
    subscriptions_.emplace_back(ZEVO_Events::OnZEVOCameraSpawned,
                                [this](IZEVO_PlayerCamera* c) { ZEVO_Events_OnZEVOCameraSpawned(c); });
    subscriptions_.emplace_back(ZEVO_Events::OnZEVOSpawned,
                                [this](ZEVO_CarController* v) { ZEVO_Events_OnZEVOSpawned(v); });
    subscriptions_.emplace_back(ZEVO_Events::OnZEVOAISpawned,
                                [this](ZEVO_CarController* v) { ZEVO_Events_OnZEVOAISpawned(v); });
    subscriptions_.emplace_back(ZEVO_Events::OnZEVODestroyed,
                                [this](ZEVO_CarController* v) { ZEVO_Events_OnZEVODestroyed(v); });
    // Computer-driven vehicles leave the registry through the same handler as the others, since
    // removal works by pointer alone.
    subscriptions_.emplace_back(ZEVO_Events::OnZEVOAIDestroyed,
                                [this](ZEVO_CarController* v) { ZEVO_Events_OnZEVODestroyed(v); });
    subscriptions_.emplace_back(ZEVO_Events::OnZEVOUISpawned, [this](ZEVO_UIManager* hud) { activePlayerCanvas = hud; });
    // Clears the reference only if it still names the HUD being destroyed. When HUD B appears
    // before HUD A goes away, A's late event must not drop B.
    subscriptions_.emplace_back(ZEVO_Events::OnZEVOUIDestroyed, [this](ZEVO_UIManager* hud) {
        if (activePlayerCanvas == hud) activePlayerCanvas = nullptr;
    });

    ZEVO_Settings* settings = ZEVOSettings();
    if (settings->useTelemetry && settings->ZEVOTelemetry)
        rw::Instantiate(*settings->ZEVOTelemetry, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    // The fixed step and frame rate are engine-wide, so these overrides affect the whole program
    // and not just the vehicles.
    if (settings->overrideFixedTimeStep) rw::Time::SetFixedDeltaTime(settings->fixedTimeStep);
    if (settings->overrideFPS) rw::Time::SetTargetFrameRate(settings->maxFPS);
    if (settings->autoSaveLoadInputRebind) IZEVO_BindingOverrideStore::Current().Load();
}

void ZEVO_SceneManager::OnStarted() {
    StartRoutine(GetAllTerrains());
    StartRoutine(CheckMultithreading());
    Invoke("CheckHeskCamera", 0.5f);
}

// Detects a player change by comparison, so several registrations within one frame give one
// announcement, for the last vehicle. Deregistering raises nothing and keeps the last player
// remembered, so registering the same vehicle again is not a change either.
void ZEVO_SceneManager::OnFrame() {
    if (ZEVO_CarController* player = activePlayerVehicle.Get()) {
        if (player != lastActivePlayerVehicle.Get()) {
            ZEVO_Events::Event_OnVehicleChanged();
            ZEVO_Events::Event_OnVehicleChangedToVehicle(player);
        }
        lastActivePlayerVehicle = activePlayerVehicle;
    }
    // Keeps the previous reference while there is no main camera, instead of overwriting it with
    // null.
    if (rw::Camera* main = rw::Camera::main()) activeMainCamera = main;
}

// Counterpart of the load in OnCreated, under the same setting; rebinds made in between are stored
// when the manager is disabled.
void ZEVO_SceneManager::OnDisabled() {
    if (ZEVOSettings()->autoSaveLoadInputRebind) IZEVO_BindingOverrideStore::Current().Save();
}

// Drops the handlers that captured this, so that a later event cannot call into a destroyed
// manager.
void ZEVO_SceneManager::OnDestroyed() { subscriptions_.clear(); }

// --- registry ---

void ZEVO_SceneManager::AddVehicle(ZEVO_CarController* vehicle) {
    if (!vehicle) return;
    // A vehicle can announce itself again when it is re-enabled; the scan keeps it from being
    // listed twice.
    for (const auto& v : allVehicles)
        if (v.Get() == vehicle) return;
    allVehicles.emplace_back(vehicle);
}

// Also sweeps out references whose vehicle no longer exists, so the list shrinks even if such a
// vehicle never announced its end.
void ZEVO_SceneManager::RemoveVehicle(ZEVO_CarController* vehicle) {
    allVehicles.erase(
        std::remove_if(allVehicles.begin(), allVehicles.end(),
                       [vehicle](const rw::Ref<ZEVO_CarController>& v) { return v.Get() == vehicle || !v; }),
        allVehicles.end());
}

void ZEVO_SceneManager::ZEVO_Events_OnZEVOSpawned(ZEVO_CarController* vehicle) {
    AddVehicle(vehicle);
    // With this setting on, each newly announced vehicle takes over the player role from the one
    // before it.
    if (registerLastVehicleAsPlayer) RegisterPlayer(vehicle);
}

// Computer-driven vehicles are listed but do not become the player here.
void ZEVO_SceneManager::ZEVO_Events_OnZEVOAISpawned(ZEVO_CarController* vehicle) { AddVehicle(vehicle); }

void ZEVO_SceneManager::ZEVO_Events_OnZEVODestroyed(ZEVO_CarController* vehicle) { RemoveVehicle(vehicle); }

void ZEVO_SceneManager::ZEVO_Events_OnZEVOCameraSpawned(IZEVO_PlayerCamera* camera) { activePlayerCamera = camera; }

// --- player vehicle ---

void ZEVO_SceneManager::RegisterPlayer(ZEVO_CarController* vehicle) {
    // The change events are not raised here but by the next OnFrame that sees a different player;
    // the camera, if known, retargets immediately.
    activePlayerVehicle = vehicle;
    if (IZEVO_PlayerCamera* camera = activePlayerCamera.Get()) camera->SetTarget(vehicle);
}

void ZEVO_SceneManager::RegisterPlayer(ZEVO_CarController* vehicle, bool isControllable) {
    if (vehicle) vehicle->canControl = isControllable;
    RegisterPlayer(vehicle);
}

// Control and engine are set before the vehicle becomes the player, so the camera is given a
// vehicle already in its requested state. A null vehicle skips both and leaves no active player.
void ZEVO_SceneManager::RegisterPlayer(ZEVO_CarController* vehicle, bool isControllable, bool engineState) {
    if (vehicle) {
        vehicle->canControl = isControllable;
        vehicle->SetEngine(engineState);
    }
    RegisterPlayer(vehicle);
}

void ZEVO_SceneManager::DeRegisterPlayer() {
    // Control has to be withdrawn first, because clearing the reference loses the way to the
    // vehicle. Its engine is left as it was.
    if (ZEVO_CarController* player = activePlayerVehicle.Get()) player->canControl = false;
    activePlayerVehicle = nullptr;
    if (IZEVO_PlayerCamera* camera = activePlayerCamera.Get()) camera->RemoveTarget();
}

// --- run-time settings ---

bool ZEVO_SceneManager::SetBehavior(int behaviorIndex) {
    ZEVO_Settings* settings = ZEVOSettings();
    if (!settings->BehaviorAt(behaviorIndex)) return false;  // reported by BehaviorAt
    // Both settings are written before the event, since its handlers read the selection. An
    // invalid index returns above with the old selection untouched.
    settings->overrideBehavior = true;
    settings->behaviorSelectedIndex = behaviorIndex;
    ZEVO_Events::Event_OnBehaviorChanged();
    return true;
}

void ZEVO_SceneManager::SetMobileController(ZEVO_Settings::MobileController mobileController) {
    ZEVOSettings()->mobileController = mobileController;
}

void ZEVO_SceneManager::ChangeCamera() {
    if (IZEVO_PlayerCamera* camera = activePlayerCamera.Get()) camera->ChangeCamera();
}

// --- camera check ---

void ZEVO_SceneManager::CheckHeskCamera() {
    // The per-camera post-processing switch lives on the camera itself, so a
    // main camera always carries it.
    rw::Camera* main = rw::Camera::main();
    if (!main) return;
    activeMainCamera = main;
    if (!main->postProcessing) main->postProcessing = true;
}

// --- teleports ---

void ZEVO_SceneManager::CarriedTrailerPose(const glm::vec3& vehicleOldPos, const glm::quat& vehicleOldRot,
                                           const glm::vec3& trailerOldPos, const glm::quat& trailerOldRot,
                                           const glm::vec3& newPos, const glm::quat& newRot, glm::vec3& trailerNewPos,
                                           glm::quat& trailerNewRot) {
    // Expresses the trailer's pose in the vehicle's old frame and re-applies it in the new one.
    // With the vehicle at (10,0,0) unrotated and the trailer at (10,0,-5), the offset is (0,0,-5);
    // moving the vehicle to the origin with a 90 degree turn about Y puts the trailer at (-5,0,0).
    const glm::quat inverseOld = glm::inverse(vehicleOldRot);
    const glm::vec3 localOffset = inverseOld * (trailerOldPos - vehicleOldPos);
    trailerNewPos = newPos + newRot * localOffset;
    // Normalizing keeps rounding errors of the quaternion products out of the stored rotation.
    trailerNewRot = glm::normalize(newRot * (inverseOld * trailerOldRot));
}

// Needs a non-null body. Interpolation is off during the jump so that the body is not drawn
// sliding from the old pose to the new one, and the previous mode is restored at the end.
// Velocities are cleared around the move, so it arrives at rest.
void ZEVO_SceneManager::TeleportBody(rw::Rigidbody* body, const glm::vec3& position, const glm::quat& rotation) {
    const rw::RigidbodyInterpolation interpolation = body->interpolation;
    body->interpolation = rw::RigidbodyInterpolation::None;
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->transform().SetPositionAndRotation(position, rotation);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->interpolation = interpolation;
}

void ZEVO_SceneManager::Transport(const glm::vec3& position, const glm::quat& rotation) {
    Transport(activePlayerVehicle.Get(), position, rotation);
}

void ZEVO_SceneManager::Transport(ZEVO_CarController* vehicle, const glm::vec3& position, const glm::quat& rotation) {
    if (!vehicle) return;
    rw::Rigidbody* body = vehicle->Rigid();
    // The old pose must be read before the move, because the trailer's new pose is worked out from
    // it.
    const glm::vec3 oldPos = vehicle->transform().position();
    const glm::quat oldRot = vehicle->transform().rotation();
    if (body) TeleportBody(body, position, rotation);
    else vehicle->transform().SetPositionAndRotation(position, rotation);
    // Removes leftover drive torque, which would otherwise push the car off its new spot.
    for (const auto& wheel : vehicle->AllWheelColliders())
        if (wheel)
            if (rw::WheelCollider* collider = wheel->WheelCollider()) collider->motorTorque = 0.0f;
    // The trailer has its own body and would stay behind, stretching the coupling; it gets the
    // same jump with its angle to the vehicle preserved.
    if (rw::Rigidbody* trailer = vehicle->ConnectedTrailerBody()) {
        glm::vec3 trailerPos;
        glm::quat trailerRot;
        CarriedTrailerPose(oldPos, oldRot, trailer->transform().position(), trailer->transform().rotation(), position,
                           rotation, trailerPos, trailerRot);
        TeleportBody(trailer, trailerPos, trailerRot);
    }
    // One sync after vehicle and trailer have both moved, so physics receives the two new poses
    // together.
    rw::Physics::SyncTransforms();
}

void ZEVO_SceneManager::Transport(ZEVO_CarController* vehicle, const glm::vec3& position, const glm::quat& rotation,
                                  bool resetVelocity) {
    if (!vehicle) return;
    rw::Rigidbody* body = vehicle->Rigid();
    if (resetVelocity && body) {
        TeleportBody(body, position, rotation);
        for (const auto& wheel : vehicle->AllWheelColliders())
            if (wheel)
                if (rw::WheelCollider* collider = wheel->WheelCollider()) collider->motorTorque = 0.0f;
    } else {
        // Reached with resetVelocity false or without a body: only the pose is set, and neither
        // velocities nor wheel torque are touched here.
        vehicle->transform().SetPositionAndRotation(position, rotation);
    }
    rw::Physics::SyncTransforms();
}

// --- start-up routines ---

rw::Routine ZEVO_SceneManager::GetAllTerrains() {
    // Lets a physics step pass before searching, and another before reading the terrain data.
    co_await rw::WaitForPhysicsStep();
    allTerrains.clear();
    for (rw::TerrainCollider* t : rw::FindObjectsOfType<rw::TerrainCollider>()) allTerrains.emplace_back(t);
    co_await rw::WaitForPhysicsStep();
    // A scene without terrain stops here and leaves terrainsInitialized as it was.
    if (allTerrains.empty()) co_return;
    terrains.clear();
    for (const auto& ref : allTerrains) {
        rw::TerrainCollider* terrain = ref.Get();
        if (!terrain) continue;
        const std::shared_ptr<rw::TerrainData> data = terrain->terrainData;
        // The weights must hold at least width x height x layers values, or the copy below would
        // read past their end. Casting the first factor makes the whole product size_t, so large
        // maps do not overflow int.
        const bool usable = data && data->alphamapWidth > 0 && data->alphamapHeight > 0 && data->alphamapLayers > 0 &&
                            data->alphamaps.size() >=
                                static_cast<size_t>(data->alphamapWidth) * data->alphamapHeight * data->alphamapLayers;
        // Missing data is logged as an error, whereas data without usable layers is skipped
        // silently further down.
        if (!data) {
            rw::Log::Error("Terrain data of the " + terrain->name() + " is missing! Check the terrain data...");
            co_await rw::NextFrame();
            continue;
        }
        if (!usable) continue;  // no texture layers: nothing for the wheels to read
        Terrains entry;
        entry.terrain = terrain;
        entry.mTerrainData = data;
        entry.terrainCollider = terrain->sharedMaterial;
        entry.alphamapWidth = data->alphamapWidth;
        entry.alphamapHeight = data->alphamapHeight;
        const size_t count = static_cast<size_t>(data->alphamapWidth) * data->alphamapHeight * data->alphamapLayers;
        // Takes a copy of the weights, so later changes to the terrain's alphamaps do not show up
        // in this entry.
        entry.mSplatmapData.assign(data->alphamaps.begin(), data->alphamaps.begin() + static_cast<long>(count));
        // Dividing the value count by the cell count gives the layers: a 2 x 2 map with 12 weights
        // has 12 / 4 = 3 textures.
        entry.mNumTextures =
            static_cast<float>(count / (static_cast<size_t>(data->alphamapWidth) * data->alphamapHeight));
        terrains.push_back(std::move(entry));
    }
    // Set last, because the routine can pause inside the loop while the list is only partly
    // filled. It is also set when each terrain found was skipped.
    terrainsInitialized = true;
}

// Probes the thread pool with an empty job and accepts multithreading only if its completion
// reaches the main thread in time. With the setting off, no job is started and no warning is
// logged.
rw::Routine ZEVO_SceneManager::CheckMultithreading() {
    asyncAttempted = false;
    asyncReceived = false;
    if (!ZEVOSettings()->multithreading) {
        multithreadingSupported = false;
        co_return;
    }
    asyncAttempted = true;
    auto task = rw::ThreadPool::Shared().Run([] {});
    // The continuation may run after the manager is gone, so it holds a checked reference instead
    // of this.
    rw::Ref<ZEVO_SceneManager> self(this);
    task->ContinueOnMain([self](rw::Task<void>& done) {
        if (ZEVO_SceneManager* m = self.Get())
            if (!done.Failed() && !done.IsCancelled()) m->asyncReceived = true;
    });
    float timer = 1.0f;
    // Waits the full second even if the answer comes early: at 0.25 s per frame that is four
    // frames. An answer arriving after the check below no longer changes the result.
    while (timer > 0.0f) {
        timer -= rw::Time::deltaTime();
        co_await rw::NextFrame();
    }
    if (asyncAttempted && asyncReceived) {
        multithreadingSupported = true;
    } else {
        multithreadingSupported = false;
        rw::Log::Warning(
            "Multithreading is disabled on this platform, async can't be used with it. Regular methods will be used.");
        co_await rw::NextFrame();
    }
}
