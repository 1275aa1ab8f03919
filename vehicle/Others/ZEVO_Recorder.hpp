// Record and replay add-on: while recording it samples, every physics step,
// the vehicle's processed driver inputs, gear and light switches, its pose and
// its velocities; a finished recording becomes a clip kept in the "ZEVO_Records"
// list while the application runs. Replaying puts the vehicle at the clip's
// first pose and then feeds the recorded inputs through the input module,
// forces the recorded gear and lights and sets the recorded velocities, with
// the player's and external inputs locked out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Routine.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"

class ZEVO_Recorder : public ZEVO_Component {
    RW_TYPE(ZEVO_Recorder, ZEVO_Component)
public:
    using GearState = ZEVO_Gearbox::GearState;

    struct VehicleInput {
        float throttleInput = 0.0f;   // 0..1
        float brakeInput = 0.0f;      // 0..1
        float steerInput = 0.0f;      // -1..1
        float handbrakeInput = 0.0f;  // 0..1
        float clutchInput = 0.0f;     // 0..1
        float nosInput = 0.0f;        // 0..1
        int direction = 1;            // -1 in reverse
        int currentGear = 0;
        float gearInput = 1.0f;  // never taken from the vehicle: every sample holds 1
        GearState gearState = GearState::InForwardGear;
        bool NGear = false;
        bool lowBeamHeadLightsOn = false;
        bool highBeamHeadLightsOn = false;
        bool indicatorsLeft = false;
        bool indicatorsRight = false;
        bool indicatorsAll = false;

        VehicleInput() = default;
        VehicleInput(float throttle, float brake, float steer, float handbrake, float clutch, float boost, int dir,
                     int gear, GearState state, bool neutral, bool lowBeam, bool highBeam, bool left, bool right,
                     bool all);
    };

    struct VehicleTransform {
        glm::vec3 position{0.0f};        // m, world
        glm::quat rotation{1, 0, 0, 0};  // world
    };

    struct VehicleVelocity {
        glm::vec3 velocity{0.0f};         // m/s, world
        glm::vec3 angularVelocity{0.0f};  // rad/s, world
    };

    // One finished recording; the three arrays have one entry per recorded step.
    class RecordedClip {
    public:
        std::string recordName = "New Record";
        std::vector<VehicleInput> inputs;
        std::vector<VehicleTransform> transforms;
        std::vector<VehicleVelocity> rigids;

        RecordedClip() = default;
        RecordedClip(std::vector<VehicleInput> inputs, std::vector<VehicleTransform> transforms,
                     std::vector<VehicleVelocity> rigids, std::string recordName);
    };
    using RecordedClipRef = std::shared_ptr<RecordedClip>;

    enum class RecorderMode { Neutral = 0, Play = 1, Record = 2 };

    ZEVO_Recorder();
    ~ZEVO_Recorder() override;

    RecordedClipRef recorded;  // the current clip
    std::vector<VehicleInput> Inputs;
    std::vector<VehicleTransform> Transforms;
    std::vector<VehicleVelocity> Rigidbodies;
    RecorderMode mode = RecorderMode::Neutral;

    // Starts recording, or stops it and keeps the samples as a clip.
    void Record();
    // Turns the samples into the current clip and appends it to the records.
    void SaveRecord();
    // Starts replaying the current clip, or stops a running replay.
    void Play();
    // Makes the clip current and toggles its replay (nothing for a missing clip).
    void Play(RecordedClipRef clip);
    // Back to neutral with the overrides released.
    void Stop();
    // Locks (or releases) the player's and external inputs and the gear.
    void OverrideVehicle(bool overrideState);
    // Back to neutral; a replay that was running releases its overrides here.
    void Reload() override;

    void OnStarted() override;
    void OnPhysicsStep() override;

protected:
    void RegisterInto(ZEVO_CarController& root) override;

private:
    // The feeders of a replay; each ends when its generation is no longer the
    // current one, so a replay restarted within one step never runs twice.
    rw::Routine Replay(uint64_t generation);
    rw::Routine Revel(uint64_t generation);
    bool Feeding(uint64_t generation) const { return generation == generation_ && mode == RecorderMode::Play; }
    void FinishFeeding(uint64_t generation);

    uint64_t generation_ = 0;
};

// The clips recorded since the application started ("ZEVO_Records"). Nothing
// writes them to storage.
class ZEVO_Records : public rw::Asset {
    RW_TYPE(ZEVO_Records, rw::Asset)
public:
    std::vector<ZEVO_Recorder::RecordedClipRef> records;

    // The loaded asset, cached; an empty list of its own when the asset is missing.
    static ZEVO_Records* Instance();
    // Forgets the cached asset (tests).
    static void ResetInstance();

private:
    static inline std::shared_ptr<ZEVO_Records> instance;
};

template <>
struct rw::EnumNames<ZEVO_Recorder::RecorderMode> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 3> names{"Neutral", "Play", "Record"};
};
