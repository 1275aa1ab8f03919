// The vehicle package's per-scene hub: every announced vehicle, the player
// vehicle, the vehicle camera, the driving HUD and the main camera; the
// terrains' texture weights for ground detection; the once-per-scene decision
// whether worker tasks may be used; the frame-rate and physics-step settings;
// preset and touch-mode switches on the run-time settings; and teleports.
// Reached through ZEVO_Singleton; not kept across scene loads.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"

namespace rw {
class Camera;
class TerrainCollider;
class TerrainData;
class PhysicMaterial;
class Rigidbody;
}  // namespace rw
class ZEVO_CarController;
class IZEVO_PlayerCamera;
class ZEVO_UIManager;

class ZEVO_SceneManager;
using ZEVO_SceneManagerBase = ZEVO_Singleton<ZEVO_SceneManager>;

class ZEVO_SceneManager : public ZEVO_SceneManagerBase {
    RW_TYPE(ZEVO_SceneManager, ZEVO_SceneManagerBase)
public:
    // Cached texture weights of one terrain.
    struct Terrains {
        rw::Ref<rw::TerrainCollider> terrain;
        std::shared_ptr<rw::TerrainData> mTerrainData;
        std::shared_ptr<rw::PhysicMaterial> terrainCollider;  // the collider's physics material
        int alphamapWidth = 0;
        int alphamapHeight = 0;
        // Weights as height × width × layers, row-major: [z][x][layer].
        std::vector<float> mSplatmapData;
        float mNumTextures = 0.0f;
        float Weight(int z, int x, int layer) const {
            const int layers = static_cast<int>(mNumTextures);
            return mSplatmapData[(static_cast<size_t>(z) * alphamapWidth + x) * layers + layer];
        }
    };

    ZEVO_SceneManager();
    ~ZEVO_SceneManager() override;

    rw::Ref<ZEVO_CarController> activePlayerVehicle;
    rw::Ref<IZEVO_PlayerCamera> activePlayerCamera;
    rw::Ref<rw::Camera> activeMainCamera;
    // The driving HUD that announced itself; cleared when it goes away (it announces that too).
    ZEVO_UIManager* activePlayerCanvas = nullptr;
    rw::Ref<ZEVO_CarController> lastActivePlayerVehicle;
    bool registerLastVehicleAsPlayer = true;
    bool disableUIWhenNoPlayerVehicle = false;
    static inline bool multithreadingSupported = false;
    std::vector<rw::Ref<ZEVO_CarController>> allVehicles;
    std::vector<rw::Ref<rw::TerrainCollider>> allTerrains;
    // Only terrains with terrain data get an entry (a terrain without data is
    // reported and skipped), in the order of allTerrains.
    std::vector<Terrains> terrains;
    bool terrainsInitialized = false;
    bool asyncAttempted = false;
    bool asyncReceived = false;

    void RegisterPlayer(ZEVO_CarController* vehicle);
    void RegisterPlayer(ZEVO_CarController* vehicle, bool isControllable);
    void RegisterPlayer(ZEVO_CarController* vehicle, bool isControllable, bool engineState);
    void DeRegisterPlayer();
    // Selects a preset on the run-time settings and announces it. An index
    // outside the preset list is refused with an error (returns false, nothing changes).
    bool SetBehavior(int behaviorIndex);
    void SetMobileController(ZEVO_Settings::MobileController mobileController);
    void ChangeCamera();
    // Teleports, with a towed trailer kept in place behind the vehicle.
    void Transport(const glm::vec3& position, const glm::quat& rotation);
    void Transport(ZEVO_CarController* vehicle, const glm::vec3& position, const glm::quat& rotation);
    // With resetVelocity: velocities zeroed, interpolation off during the move,
    // motor torques cleared; without: only moved. No trailer handling.
    void Transport(ZEVO_CarController* vehicle, const glm::vec3& position, const glm::quat& rotation,
                   bool resetVelocity);
    // Switches post-processing on for the main camera (invoked 0.5 s after start).
    void CheckHeskCamera();

    // The pose a towed trailer keeps relative to its vehicle when the vehicle
    // moves from (oldPos, oldRot) to (newPos, newRot).
    static void CarriedTrailerPose(const glm::vec3& vehicleOldPos, const glm::quat& vehicleOldRot,
                                   const glm::vec3& trailerOldPos, const glm::quat& trailerOldRot,
                                   const glm::vec3& newPos, const glm::quat& newRot, glm::vec3& trailerNewPos,
                                   glm::quat& trailerNewRot);

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void ZEVO_Events_OnZEVOSpawned(ZEVO_CarController* vehicle);
    void ZEVO_Events_OnZEVOAISpawned(ZEVO_CarController* vehicle);
    void ZEVO_Events_OnZEVODestroyed(ZEVO_CarController* vehicle);
    void ZEVO_Events_OnZEVOCameraSpawned(IZEVO_PlayerCamera* camera);
    void AddVehicle(ZEVO_CarController* vehicle);
    void RemoveVehicle(ZEVO_CarController* vehicle);
    rw::Routine GetAllTerrains();
    rw::Routine CheckMultithreading();
    void TeleportBody(rw::Rigidbody* body, const glm::vec3& position, const glm::quat& rotation);

    std::vector<rw::ScopedSubscription> subscriptions_;
};
