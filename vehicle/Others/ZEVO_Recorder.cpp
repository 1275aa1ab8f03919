/*
 * Samples a car on physics steps into three parallel arrays and plays them back with two
 * coroutines. Record toggles between filling the arrays and handing them to SaveRecord, which
 * turns them into a shared clip. Play starts one routine for inputs, gear and lights and one for
 * velocities; both advance one sample per physics step and check the mode and a generation number
 * to know when to end. OverrideVehicle takes the car over for a replay, and Stop, Reload and the
 * end of the clip give it back.
 */
#include "vehicle/Others/ZEVO_Recorder.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Base/ZEVO_Inputs.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"

RW_REGISTER(ZEVO_Recorder, t) {
    t.Method("Record", &ZEVO_Recorder::Record);
    t.Method("Stop", &ZEVO_Recorder::Stop);
}

RW_REGISTER(ZEVO_Records, t) {}

ZEVO_Recorder::VehicleInput::VehicleInput(float throttle, float brake, float steer, float handbrake, float clutch,
                                          float boost, int dir, int gear, GearState state, bool neutral, bool lowBeam,
                                          bool highBeam, bool left, bool right, bool all)
    : throttleInput(throttle),
      brakeInput(brake),
      steerInput(steer),
      handbrakeInput(handbrake),
      clutchInput(clutch),
      nosInput(boost),
      direction(dir),
      currentGear(gear),
      gearState(state),
      NGear(neutral),
      lowBeamHeadLightsOn(lowBeam),
      highBeamHeadLightsOn(highBeam),
      indicatorsLeft(left),
      indicatorsRight(right),
      indicatorsAll(all) {}

ZEVO_Recorder::RecordedClip::RecordedClip(std::vector<VehicleInput> in, std::vector<VehicleTransform> tr,
                                          std::vector<VehicleVelocity> rb, std::string name)
    : recordName(std::move(name)), inputs(std::move(in)), transforms(std::move(tr)), rigids(std::move(rb)) {}

ZEVO_Recorder::ZEVO_Recorder() = default;
ZEVO_Recorder::~ZEVO_Recorder() = default;

void ZEVO_Recorder::OnStarted() {
    ZEVO_Component::OnStarted();
    Inputs.clear();
    Transforms.clear();
    Rigidbodies.clear();
}

void ZEVO_Recorder::Record() {
    if (mode == RecorderMode::Record) {
        mode = RecorderMode::Neutral;
        SaveRecord();
        return;
    }
    mode = RecorderMode::Record;
    // Samples are cleared when a recording starts, not when it is saved, so the arrays keep the
    // last take until then.
    Inputs.clear();
    Transforms.clear();
    Rigidbodies.clear();
}

void ZEVO_Recorder::SaveRecord() {
    rw::Log::Info("Record saved!");
    ZEVO_Records* records = ZEVO_Records::Instance();
    ZEVO_CarController* car = CarController();
    // The number is the list's size before the clip is added: the first clip of a car named Van
    // becomes 0_Van.
    const std::string name =
        std::to_string(records->records.size()) + "_" + (car ? car->object().name() : object().name());
    // The arrays are copied into the clip, so clearing them for the next recording leaves saved
    // clips untouched.
    recorded = std::make_shared<RecordedClip>(Inputs, Transforms, Rigidbodies, name);
    records->records.push_back(recorded);
}

void ZEVO_Recorder::Play() {
    if (!recorded) return;
    if (mode == RecorderMode::Play) {
        mode = RecorderMode::Neutral;
        OverrideVehicle(false);
        return;
    }
    mode = RecorderMode::Play;
    // A new number retires the feeders of an earlier replay. Without it, one still suspended would
    // find the mode back at Play and run alongside the new pair.
    const uint64_t generation = ++generation_;
    OverrideVehicle(true);
    StartRoutine(Replay(generation));
    if (!recorded->transforms.empty())
        if (ZEVO_CarController* car = CarController()) {
            // A car already standing at the first pose is left untouched: writing
            // the same pose again would teleport the body and round its state.
            const VehicleTransform& first = recorded->transforms.front();
            rw::Transform& t = car->transform();
            if (t.position() != first.position || t.rotation() != first.rotation)
                t.SetPositionAndRotation(first.position, first.rotation);
        }
    StartRoutine(Revel(generation));
}

void ZEVO_Recorder::Play(RecordedClipRef clip) {
    if (!clip) return;
    // If a replay is already running, the Play call below only stops it. The new clip stays
    // current and starts on the next call.
    recorded = std::move(clip);
    rw::Log::Info("Replaying record " + recorded->recordName);
    Play();
}

void ZEVO_Recorder::Stop() {
    // The feeders aren't cancelled here; each one sees the changed mode when it next resumes and
    // ends by itself.
    mode = RecorderMode::Neutral;
    OverrideVehicle(false);
}

void ZEVO_Recorder::OverrideVehicle(bool overrideState) {
    ZEVO_CarController* car = CarController();
    if (!car) return;
    // Input module and gearbox are checked separately, so a car that has only one of them is still
    // overridden through that one.
    if (ZEVO_Input* input = car->Inputs()) {
        input->overridePlayerInputs = overrideState;
        input->overrideExternalInputs = overrideState;
    }
    if (ZEVO_Gearbox* gearbox = car->Gearbox()) gearbox->overrideGear = overrideState;
}

void ZEVO_Recorder::Reload() {
    // A replay stopped from outside (the module switched off, the object
    // deactivated with its routines) would otherwise keep the car locked.
    if (mode == RecorderMode::Play) OverrideVehicle(false);
    // A recording cut short here does not become a clip. Its samples stay in the arrays until the
    // next recording clears them.
    mode = RecorderMode::Neutral;
}

void ZEVO_Recorder::OnPhysicsStep() {
    ZEVO_CarController* car = CarController();
    if (!car) return;
    switch (mode) {
        case RecorderMode::Record: {
            ZEVO_Gearbox* gearbox = car->Gearbox();
            // A car without a gearbox is recorded as being in a forward gear.
            const GearState state = gearbox ? gearbox->currentGearState.gearState : GearState::InForwardGear;
            Inputs.emplace_back(car->throttleInput_V, car->brakeInput_V, car->steerInput_V, car->handbrakeInput_V,
                                car->clutchInput_V, car->nosInput_V, car->direction, car->currentGear, state,
                                car->NGearNow, car->lowBeamLights, car->highBeamLights, car->indicatorsLeftLights,
                                car->indicatorsRightLights, car->indicatorsAllLights);
            Transforms.push_back({car->transform().position(), car->transform().rotation()});
            rw::Rigidbody* body = car->Rigid();
            // A missing body still adds a zero entry. All three arrays must grow together so that
            // index i means the same step in each.
            Rigidbodies.push_back(body ? VehicleVelocity{body->velocity(), body->angularVelocity()}
                                       : VehicleVelocity{});
            break;
        }
        // The lock is asserted again on each step, so it holds even if something else releases it
        // during the replay.
        case RecorderMode::Play: OverrideVehicle(true); break;
        case RecorderMode::Neutral: break;
    }
}

rw::Routine ZEVO_Recorder::Replay(uint64_t generation) {
    // The routine keeps its own reference, so the clip stays alive and unchanged for it when Play
    // makes another one current.
    const RecordedClipRef clip = recorded;
    const size_t count = clip->inputs.size();
    // An empty clip never enters the loop, so count - 1 is not computed from zero, and the replay
    // finishes straight away.
    for (size_t i = 0; i < count && Feeding(generation); ++i) {
        OverrideVehicle(true);
        ZEVO_CarController* car = CarController();
        // The read-back inputs of a sample are what the car did in the step
        // before it was taken, so the record handed in for the coming step is
        // the next sample's (the last one holds at the end).
        const VehicleInput& in = clip->inputs[std::min(i + 1, count - 1)];
        // Gear and lights come from sample i itself. A clip of three samples feeds inputs 1, 2, 2
        // alongside gears and lights 0, 1, 2.
        const VehicleInput& now = clip->inputs[i];
        if (ZEVO_Input* input = car ? car->Inputs() : nullptr)
            input->OverrideInputs(std::make_shared<ZEVO_Inputs>(in.throttleInput, in.brakeInput, in.steerInput,
                                                                in.handbrakeInput, in.clutchInput, in.nosInput, 0.0f,
                                                                0.0f));
        if (ZEVO_Gearbox* gearbox = car ? car->Gearbox() : nullptr)
            gearbox->OverrideGear(now.currentGear, now.gearInput, now.gearState);
        if (ZEVO_Lights* lights = car ? car->Lights() : nullptr) {
            lights->lowBeamHeadlights = now.lowBeamHeadLightsOn;
            lights->highBeamHeadlights = now.highBeamHeadLightsOn;
            lights->indicatorsLeft = now.indicatorsLeft;
            lights->indicatorsRight = now.indicatorsRight;
            lights->indicatorsAll = now.indicatorsAll;
        }
        co_await rw::WaitForPhysicsStep();
    }
    FinishFeeding(generation);
}

rw::Routine ZEVO_Recorder::Revel(uint64_t generation) {
    const RecordedClipRef clip = recorded;
    // Runs in step with Replay. The pose is written only at the start of a replay, so these
    // velocities are what hold the body to the recorded motion afterwards.
    for (size_t i = 0; i < clip->rigids.size() && Feeding(generation); ++i) {
        ZEVO_CarController* car = CarController();
        if (rw::Rigidbody* body = car ? car->Rigid() : nullptr) {
            body->SetVelocity(clip->rigids[i].velocity);
            body->SetAngularVelocity(clip->rigids[i].angularVelocity);
        }
        co_await rw::WaitForPhysicsStep();
    }
    FinishFeeding(generation);
}

void ZEVO_Recorder::FinishFeeding(uint64_t generation) {
    // A feeder of an older replay leaves the newer one alone.
    if (generation != generation_) return;
    // The first feeder to get here ends the replay for both, because the other's next Feeding
    // check fails on the mode.
    mode = RecorderMode::Neutral;
    OverrideVehicle(false);
}

void ZEVO_Recorder::RegisterInto(ZEVO_CarController& root) {
    // On a null result RegistryFor has already disabled this component, so there is nothing more
    // to do.
    if (ZEVO_OtherAddons* registry = ZEVO_OtherAddons::RegistryFor(root, *this)) registry->Recorder(this);
}

// --- records ---

ZEVO_Records* ZEVO_Records::Instance() {
    if (!instance) {
        if (rw::Assets::PathOf("ZEVO_Records")) instance = rw::Assets::Get<ZEVO_Records>("ZEVO_Records");
        if (!instance) {
            rw::Log::Warning("ZEVO_Records couldn't be found, recorded clips are kept in memory only.");
            // The substitute list is cached like a loaded asset, so the warning appears once and
            // later clips collect in the same list until ResetInstance.
            instance = std::make_shared<ZEVO_Records>();
        }
    }
    return instance.get();
}

// Clips are shared, so one that a recorder still holds as current outlives the list.
void ZEVO_Records::ResetInstance() { instance.reset(); }
