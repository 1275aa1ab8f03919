// The vehicle package's static API: the one way other code creates vehicles,
// makes one the player vehicle, hands over or withdraws control, teleports
// vehicles, switches presets and the touch control mode, drives the recorder
// and the skid marks, and requests repairs. Operations that take a vehicle
// log an error and do nothing when given none.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assets.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Recorder.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"

class ZEVO {
public:
    // Builds the template at the pose and activates it (the root announces
    // itself, checks the preset and resets), then sets canControl, registers
    // it as the player vehicle when asked, and starts or kills its engine at
    // once. A missing template (or one without a vehicle root) is an argument
    // error: logged, and none is returned.
    static ZEVO_CarController* SpawnZEV(const rw::ObjectTemplate* vehicle, const glm::vec3& position,
                                        const glm::quat& rotation, bool registerAsPlayerVehicle, bool isControllable,
                                        bool isEngineRunning);
    // By template asset name.
    static ZEVO_CarController* SpawnZEV(std::string_view templateName, const glm::vec3& position,
                                        const glm::quat& rotation, bool registerAsPlayerVehicle, bool isControllable,
                                        bool isEngineRunning);

    static void RegisterPlayerVehicle(ZEVO_CarController* vehicle);
    static void RegisterPlayerVehicle(ZEVO_CarController* vehicle, bool isControllable);
    static void RegisterPlayerVehicle(ZEVO_CarController* vehicle, bool isControllable, bool engineState);
    static void DeRegisterPlayerVehicle();

    static void SetControl(ZEVO_CarController* vehicle, bool isControllable);
    static void SetExternalControl(ZEVO_CarController* vehicle, bool isExternal);
    static void SetEngine(ZEVO_CarController* vehicle, bool engineState);
    static void SetMobileController(ZEVO_Settings::MobileController mode);
    static void SetAutomaticGear(ZEVO_CarController* vehicle, bool state);
    static void SetAutomaticGear(ZEVO_CarController* vehicle, ZEVO_Gearbox::TransmissionType transmissionType);

    // Selects a preset; an index outside the list is refused with an error.
    static void SetBehavior(int behaviorIndex);
    static void ChangeCamera();
    static void Transport(const glm::vec3& position, const glm::quat& rotation);
    static void Transport(ZEVO_CarController* vehicle, const glm::vec3& position, const glm::quat& rotation);
    static void Transport(ZEVO_CarController* vehicle, const glm::vec3& position, const glm::quat& rotation,
                          bool resetVelocity);

    // Clears every skid mark, or those of one ground material.
    static void CleanSkidmarks();
    static void CleanSkidmarks(int index);

    // Starts or stops the vehicle recorder's recording.
    static void StartStopRecord(ZEVO_CarController* vehicle);
    // Starts or stops the replay of the recorder's current clip.
    static void StartStopReplay(ZEVO_CarController* vehicle);
    // The same with the given clip made current first.
    static void StartStopReplay(ZEVO_CarController* vehicle, std::shared_ptr<ZEVO_Recorder::RecordedClip> recordedClip);
    // Stops recording or replaying.
    static void StopRecordReplay(ZEVO_CarController* vehicle);

    // Requests a repair of the vehicle's damage (repairNow; repaired untouched).
    static void Repair(ZEVO_CarController* vehicle);
    // The same for the player vehicle.
    static void Repair();

private:
    static ZEVO_SceneManager* Manager() { return ZEVO_Singleton<ZEVO_SceneManager>::Instance(); }
    // Logs "<operation>: no vehicle given!" and returns false for a missing vehicle.
    static bool RequireVehicle(const ZEVO_CarController* vehicle, const char* operation);
};
