/*
 * Turns one vehicle's input record into processed inputs once a frame: pick the record, pass it
 * through the dead zones into this module's own fields, let the driving aids adjust those fields,
 * then clamp the steering. The aids need that order, since they adjust the dead-zoned values while
 * also reading the raw record. The record may be shared with the hub, so letting go of it means
 * pointing at a new one and never clearing the old. Beside this frame path runs an event path:
 * between enable and disable the module listens to the hub's events, and a handler checks
 * Controllable, reaches its target through the car controller and reports through Inform. Both
 * paths can ask the gearbox for a shift, so both look at its shifting state first.
 */
#include "vehicle/Vehicle/ZEVO_Input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.hpp"
#include "vehicle/Base/IZEVO_InputHub.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Recorder.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

// The processed inputs, the record and the last-frame flags are not listed: OnFrame works them out
// again while the vehicle runs.
RW_REGISTER(ZEVO_Input, t) {
    t.Field("overridePlayerInputs", &ZEVO_Input::overridePlayerInputs);
    t.Field("overrideExternalInputs", &ZEVO_Input::overrideExternalInputs);
    t.Field("steeringCurve", &ZEVO_Input::steeringCurve);
    t.Field("steeringLimiter", &ZEVO_Input::steeringLimiter);
    t.Field("counterSteering", &ZEVO_Input::counterSteering);
    t.Field("counterSteerFactor", &ZEVO_Input::counterSteerFactor);
    t.Field("autoReverse", &ZEVO_Input::autoReverse);
    t.Field("inverseThrottleBrakeOnReverse", &ZEVO_Input::inverseThrottleBrakeOnReverse);
    t.Field("cutThrottleWhenShifting", &ZEVO_Input::cutThrottleWhenShifting);
    t.Field("applyBrakeOnDisable", &ZEVO_Input::applyBrakeOnDisable);
    t.Field("applyHandBrakeOnDisable", &ZEVO_Input::applyHandBrakeOnDisable);
    t.Field("steeringDeadzone", &ZEVO_Input::steeringDeadzone);
    t.Field("throttleDeadzone", &ZEVO_Input::throttleDeadzone);
    t.Field("brakeDeadzone", &ZEVO_Input::brakeDeadzone);
    t.Field("handbrakeDeadzone", &ZEVO_Input::handbrakeDeadzone);
    t.Field("nosDeadzone", &ZEVO_Input::nosDeadzone);
    t.Field("clutchDeadzone", &ZEVO_Input::clutchDeadzone);
    t.Method("ResetInputs", &ZEVO_Input::ResetInputs);
    t.Method("DisableOverrideInputs", &ZEVO_Input::DisableOverrideInputs);
}

ZEVO_Input::ZEVO_Input() = default;
// The subscribed handlers capture this, so they must be gone before the object is. After a normal
// disable the call finds nothing left to do.
ZEVO_Input::~ZEVO_Input() { UnsubscribeHub(); }

// Asks for the current hub at each call and keeps no pointer in this module, so a hub that has
// been replaced is picked up in the next frame.
IZEVO_InputHub* ZEVO_Input::ZEVOInputManager() { return IZEVO_InputHub::Current(); }

// The flag keeps OnFrame from putting the hub's record back. A change of canControl or
// externalControl still drops the record, so set those flags first and hand the record in after
// the frame that sees the change. A null record is replaced by an empty one in OnFrame.
void ZEVO_Input::OverrideInputs(ZEVO_InputsRef overridedInputs) {
    inputs = std::move(overridedInputs);
    overridePlayerInputs = true;
}

// The handed-in record stays in use until OnFrame takes the hub's, which it does only while
// canControl is set and externalControl is not.
void ZEVO_Input::DisableOverrideInputs() { overridePlayerInputs = false; }

void ZEVO_Input::ResetInputs() {
    // Clearing the old record in place would also wipe it for the hub and for whoever else holds
    // the same reference.
    inputs = ZEVO_NewInputs();
    throttleInput = steerInput = brakeInput = handbrakeInput = clutchInput = nosInput = 0.0f;
}

void ZEVO_Input::InstallPresetSteeringCurve(const rw::AnimationCurve& steerAngleBySpeed) {
    // Stays 0 without a car or a front axle, which skips the division below and installs the curve
    // unscaled.
    float maxAngle = 0.0f;
    if (ZEVO_CarController* car = CarController())
        if (ZEVO_Axle* front = car->FrontAxle()) maxAngle = front->maxSteerAngle;
    rw::AnimationCurve factor = steerAngleBySpeed;
    if (maxAngle > 0.0f) {
        // Tangents are slopes, in degrees per km/h, so they must shrink with the values or the
        // curve would bend between its keys. With a maximum of 40, a key of 20 degrees and slope
        // -0.4 becomes 0.5 and -0.01.
        for (rw::Keyframe& k : factor.keys) {
            k.value /= maxAngle;
            k.inTangent /= maxAngle;
            k.outTangent /= maxAngle;
        }
    }
    steeringCurve = std::move(factor);
}

float ZEVO_Input::ApplyDeadzone(float input, float deadzone) {
    // Written as a negated comparison so that a NaN dead zone also ends here. It keeps the divisor
    // below above zero.
    if (!(deadzone < 1.0f)) return 0.0f;
    const float a = std::fabs(input);
    if (a < deadzone) return 0.0f;
    const float sign = input < 0.0f ? -1.0f : 1.0f;
    // Stretches what is left of the range, so the output starts at 0 at the edge of the dead zone
    // instead of jumping, and still reaches full input. With a dead zone of 0.05, 0.525 gives
    // 0.475 / 0.95 = 0.5, and -1 stays -1.
    return sign * (a - deadzone) / (1.0f - deadzone);
}

// ---------------------------------------------------------------------------
// Life cycle

void ZEVO_Input::OnEnabled() {
    ZEVO_Component::OnEnabled();
    // Takes the present flags as the starting point, so the first frame after enabling does not
    // mistake them for a change of control and drop the record.
    if (ZEVO_CarController* car = CarController()) {
        oldCanControl = car->canControl;
        oldExternalControl = car->externalControl;
    }
    SubscribeHub();
}

void ZEVO_Input::OnDisabled() {
    ZEVO_Component::OnDisabled();
    // Without this, button presses would go on switching lights and gears of a vehicle whose input
    // module is disabled.
    UnsubscribeHub();
}

void ZEVO_Input::OnFrame() {
    ZEVO_CarController* car = CarController();
    if (!car) return;
    // Compared before the flags are stored below. Without the swap, a vehicle just taken from the
    // player would keep following the hub's live record.
    if (car->canControl != oldCanControl || car->externalControl != oldExternalControl)
        inputs = ZEVO_NewInputs();  // let go of whatever record was held
    oldCanControl = car->canControl;
    oldExternalControl = car->externalControl;

    // An overridden, uncontrollable or externally driven vehicle keeps the record it has. So does
    // a player's vehicle when the hub or its record is missing.
    if (!overridePlayerInputs && car->canControl && !car->externalControl) {
        if (IZEVO_InputHub* hub = ZEVOInputManager())
            if (ZEVO_InputsRef shared = hub->GetInputs()) inputs = std::move(shared);
    }
    // OverrideInputs accepts null, and both the reads below and the driving aids dereference the
    // record.
    if (!inputs) inputs = ZEVO_NewInputs();

    // Read through a const reference: the results go into this module's fields, and the raw values
    // stay intact for other holders of the record.
    const ZEVO_Inputs& r = *inputs;
    // A replayed record already holds processed inputs: it passes the dead
    // zones untouched, as it passes the driving aids.
    const bool processed = overrideExternalInputs;
    throttleInput = processed ? r.throttleInput : ApplyDeadzone(r.throttleInput, throttleDeadzone);
    brakeInput = processed ? r.brakeInput : ApplyDeadzone(r.brakeInput, brakeDeadzone);
    steerInput = processed ? r.steerInput : ApplyDeadzone(r.steerInput, steeringDeadzone);
    clutchInput = processed ? r.clutchInput : ApplyDeadzone(r.clutchInput, clutchDeadzone);
    handbrakeInput = processed ? r.handbrakeInput : ApplyDeadzone(r.handbrakeInput, handbrakeDeadzone);
    nosInput = processed ? r.nosInput : ApplyDeadzone(r.nosInput, nosDeadzone);

    // Clutch, handbrake and nos are final at this point, because the aids change only throttle,
    // brake and steering.
    if (!overrideExternalInputs) VehicleControlledInputs();
    // Whatever the aids and the steering factor made of it, the axles get at most full lock.
    steerInput = std::clamp(steerInput, -1.0f, 1.0f);
}

// Expects a car and a non-null record, both ensured by OnFrame, and fields that have just been
// through the dead zones. The steering steps build on each other: counter-steering adds, the
// limiter caps the sum, and the speed factor scales what is left. A capped 0.7 at 100 km/h becomes
// 0.14 with the default curve's 0.2.
void ZEVO_Input::VehicleControlledInputs() {
    ZEVO_CarController* car = CarController();
    const ZEVO_Inputs& r = *inputs;
    const float speed = car->speed;
    ZEVO_Gearbox* gearbox = car->Gearbox();

    // 1. Automatic reverse.
    if (gearbox && gearbox->transmissionType == ZEVO_Gearbox::TransmissionType::Automatic && autoReverse) {
        // The speed is signed, negative when rolling backwards. Going forward at 30 with the brake
        // pressed neither branch applies, so the car simply brakes until it is down to 3.
        if (speed <= 3.0f && r.brakeInput >= 0.75f && !car->shiftingNow) {
            // Tested inside the branch on purpose: with the pedal still held in reverse the outer
            // condition stays true, which keeps the else branch from shifting forward again.
            if (!car->reversingNow) gearbox->ShiftReverse();
        } else if (speed >= -3.0f && car->reversingNow && !car->shiftingNow) {
            // Reached once the pedal is eased below 0.75 and the car has slowed to -3 or above. At
            // -20 it stays in reverse, even with the pedal released.
            gearbox->ShiftToGear(0);
        }
    }

    // 2. Throttle cut while shifting.
    if (cutThrottleWhenShifting && car->shiftingNow) throttleInput = 0.0f;

    // 3. Throttle and brake swap in reverse (raw values).
    if (inverseThrottleBrakeOnReverse && car->reversingNow &&
        (!gearbox || gearbox->transmissionType == ZEVO_Gearbox::TransmissionType::Automatic)) {
        // Both lines read the record, so neither assignment disturbs the other. Brake 0.8 with
        // throttle 0 becomes throttle 0.8 with brake 0: the pedal that stops the car going forward
        // drives it backward. A vehicle without a gearbox module gets the swap too.
        throttleInput = r.brakeInput;
        brakeInput = r.throttleInput;
    }

    // 4. Counter-steering from the front axle's sideways slip.
    if (counterSteering) {
        // Stays 0 without a front axle, so the step then adds nothing.
        float s = 0.0f;
        if (ZEVO_Axle* front = car->FrontAxle()) {
            float sum = 0.0f;
            if (ZEVO_WheelCollider* l = front->leftWheelCollider.Get()) sum += l->SidewaysSlip();
            if (ZEVO_WheelCollider* rw_ = front->rightWheelCollider.Get()) sum += rw_->SidewaysSlip();
            // The sum is halved even when one wheel is missing; that wheel counts as having no
            // slip.
            s = sum / 2.0f;
        }
        const float c = std::clamp(s * counterSteerFactor, -1.0f, 1.0f);
        // Scaled by the steering range still free, so a steering input within [-1, 1] cannot be
        // pushed outside it. Steering 0.5 with slip 0.8 and factor 0.5 gives c = 0.4 and 0.5 + 0.4
        // × 0.5 = 0.7; at full lock nothing is added.
        steerInput += c * (1.0f - std::fabs(steerInput));
        // Drops tiny results so that slight slip on a straight does not keep the wheels moving.
        if (std::fabs(steerInput) < 0.02f) steerInput = 0.0f;
    }

    // 5. Steering limiter against the slide.
    if (steeringLimiter && car->absoluteSpeed() >= 15.0f) {
        float sum = 0.0f;
        int n = 0;
        for (const auto& ref : car->AllWheelColliders()) {
            ZEVO_WheelCollider* w = ref.Get();
            if (!w) continue;
            rw::WheelCollider* wc = w->WheelCollider();
            // Only wheels that are turned at this moment count, so rear wheels that do not steer
            // cannot dilute the average.
            if (!wc || std::fabs(wc->steerAngle) < 0.05f) continue;
            sum += w->SidewaysSlip();
            ++n;
        }
        // With no turned wheel the average is 0, and neither clamp below applies.
        const float a = n > 0 ? sum / static_cast<float>(n) : 0.0f;
        // Capping the slip at 1 keeps m within [0, 1], so the clamp bounds stay in the order
        // std::clamp requires.
        const float m = 1.0f - std::min(std::fabs(a), 1.0f);
        // Only one direction is limited, and the driver can still steer fully the other way. An
        // average slip of -0.3 gives m = 0.7 and a range of [-1, 0.7]; at -1 or beyond, positive
        // steering is blocked.
        if (a < 0.0f) steerInput = std::clamp(steerInput, -1.0f, m);
        else if (a > 0.0f) steerInput = std::clamp(steerInput, -m, 1.0f);
    }

    // 6. Speed-dependent steering factor.
    if (!steeringCurve.keys.empty()) steerInput *= steeringCurve.Evaluate(car->absoluteSpeed());
}

// ---------------------------------------------------------------------------
// Button handlers

void ZEVO_Input::SubscribeHub() {
    // A second subscription would run the handlers twice per press, and the toggles among them
    // would cancel themselves out.
    if (subscribed_) return;
    subscribed_ = true;
    using M = IZEVO_InputHub;
    // The events are reached through the class, not through a hub object. Passing this as the
    // owner is what lets UnsubscribeHub remove the handlers later.
    M::OnPressedLowBeamLights.Subscribe(this, [this] { ZEVO_InputManager_OnPressedLowBeamLights(); });
    M::OnPressedHighBeamLights.Subscribe(this, [this] { ZEVO_InputManager_OnPressedHighBeamLights(); });
    M::OnPressedLeftIndicatorLights.Subscribe(this, [this] { ZEVO_InputManager_OnPressedLeftIndicatorLights(); });
    M::OnPressedRightIndicatorLights.Subscribe(this, [this] { ZEVO_InputManager_OnPressedRightIndicatorLights(); });
    M::OnPressedIndicatorLights.Subscribe(this, [this] { ZEVO_InputManager_OnPressedIndicatorLights(); });
    M::OnSteeringHelper.Subscribe(this, [this] { ZEVO_InputManager_OnSteeringHelper(); });
    M::OnTractionHelper.Subscribe(this, [this] { ZEVO_InputManager_OnTractionHelper(); });
    M::OnAngularDragHelper.Subscribe(this, [this] { ZEVO_InputManager_OnAngularDragHelper(); });
    M::OnABS.Subscribe(this, [this] { ZEVO_InputManager_OnABS(); });
    M::OnESP.Subscribe(this, [this] { ZEVO_InputManager_OnESP(); });
    M::OnTCS.Subscribe(this, [this] { ZEVO_InputManager_OnTCS(); });
    M::OnStartEngine.Subscribe(this, [this] { ZEVO_InputManager_OnStartEngine(); });
    M::OnStopEngine.Subscribe(this, [this] { ZEVO_InputManager_OnStopEngine(); });
    M::OnGearShiftedUp.Subscribe(this, [this] { ZEVO_InputManager_OnGearShiftedUp(); });
    M::OnGearShiftedDown.Subscribe(this, [this] { ZEVO_InputManager_OnGearShiftedDown(); });
    M::OnGearShiftedTo.Subscribe(this, [this](int g) { ZEVO_InputManager_OnGearShiftedTo(g); });
    M::OnGearShiftedToN.Subscribe(this, [this] { ZEVO_InputManager_OnGearShiftedToN(); });
    M::OnGearToggle.Subscribe(this, [this](ZEVO_Gearbox::TransmissionType t) { ZEVO_InputManager_OnGearToggle(t); });
    M::OnAutomaticGear.Subscribe(
        this, [this](ZEVO_Gearbox::SemiAutomaticDNRPGear g) { ZEVO_InputManager_OnAutomaticGear(g); });
    M::OnTrailerDetach.Subscribe(this, [this] { ZEVO_InputManager_OnTrailerDetach(); });
    M::OnRecord.Subscribe(this, [this] { ZEVO_InputManager_OnRecord(); });
    M::OnReplay.Subscribe(this, [this] { ZEVO_InputManager_OnReplay(); });
}

// Must name the same events as SubscribeHub. One that is added there but forgotten here would keep
// calling a handler with a dangling this after the module is destroyed.
void ZEVO_Input::UnsubscribeHub() {
    if (!subscribed_) return;
    subscribed_ = false;
    using M = IZEVO_InputHub;
    M::OnPressedLowBeamLights.UnsubscribeOwner(this);
    M::OnPressedHighBeamLights.UnsubscribeOwner(this);
    M::OnPressedLeftIndicatorLights.UnsubscribeOwner(this);
    M::OnPressedRightIndicatorLights.UnsubscribeOwner(this);
    M::OnPressedIndicatorLights.UnsubscribeOwner(this);
    M::OnSteeringHelper.UnsubscribeOwner(this);
    M::OnTractionHelper.UnsubscribeOwner(this);
    M::OnAngularDragHelper.UnsubscribeOwner(this);
    M::OnABS.UnsubscribeOwner(this);
    M::OnESP.UnsubscribeOwner(this);
    M::OnTCS.UnsubscribeOwner(this);
    M::OnStartEngine.UnsubscribeOwner(this);
    M::OnStopEngine.UnsubscribeOwner(this);
    M::OnGearShiftedUp.UnsubscribeOwner(this);
    M::OnGearShiftedDown.UnsubscribeOwner(this);
    M::OnGearShiftedTo.UnsubscribeOwner(this);
    M::OnGearShiftedToN.UnsubscribeOwner(this);
    M::OnGearToggle.UnsubscribeOwner(this);
    M::OnAutomaticGear.UnsubscribeOwner(this);
    M::OnTrailerDetach.UnsubscribeOwner(this);
    M::OnRecord.UnsubscribeOwner(this);
    M::OnReplay.UnsubscribeOwner(this);
}

// False without a car, so a handler that has passed this check may use CarController() without
// testing it again.
bool ZEVO_Input::Controllable() {
    ZEVO_CarController* car = CarController();
    return car && car->IsControllableByPlayer();
}

// Silent unless the settings exist and have useInputDebugger on, so handlers can call it without a
// check of their own.
void ZEVO_Input::Inform(const std::string& text) {
    ZEVO_Settings* s = ZEVOSettings();
    if (!s || !s->useInputDebugger) return;
    ZEVO_Events::Event_OnZEVOUIInformer(text);
}

namespace {
[[maybe_unused]] const char* Flag(bool v) { return v ? "True" : "False"; }
}  // namespace

// The body sees the non-null local named lights and runs only after the guards. Braces do not
// protect commas in a macro argument, so a comma in the body outside parentheses would split it
// into two arguments.
#define ZEVO_LIGHTS_HANDLER(name, body)                  \
    void ZEVO_Input::name() {                            \
        if (!Controllable()) return;                     \
        ZEVO_Lights* lights = CarController()->Lights(); \
        if (!lights) return;                             \
        body                                             \
    }

// The two beams toggle independently. The three indicator switches below exclude each other: each
// flips its own flag and clears the other two, so pressing left while all indicators blink leaves
// only the left side on.
ZEVO_LIGHTS_HANDLER(ZEVO_InputManager_OnPressedLowBeamLights, {
    lights->lowBeamHeadlights = !lights->lowBeamHeadlights;
    Inform(std::string("Switched Low Beam Lights To ") + Flag(lights->lowBeamHeadlights));
})
ZEVO_LIGHTS_HANDLER(ZEVO_InputManager_OnPressedHighBeamLights, {
    lights->highBeamHeadlights = !lights->highBeamHeadlights;
    Inform(std::string("Switched High Beam Lights To ") + Flag(lights->highBeamHeadlights));
})
ZEVO_LIGHTS_HANDLER(ZEVO_InputManager_OnPressedLeftIndicatorLights, {
    lights->indicatorsLeft = !lights->indicatorsLeft;
    lights->indicatorsRight = false;
    lights->indicatorsAll = false;
    Inform(std::string("Switched Left Indicators To ") + Flag(lights->indicatorsLeft));
})
ZEVO_LIGHTS_HANDLER(ZEVO_InputManager_OnPressedRightIndicatorLights, {
    lights->indicatorsRight = !lights->indicatorsRight;
    lights->indicatorsLeft = false;
    lights->indicatorsAll = false;
    Inform(std::string("Switched Right Indicators To ") + Flag(lights->indicatorsRight));
})
ZEVO_LIGHTS_HANDLER(ZEVO_InputManager_OnPressedIndicatorLights, {
    lights->indicatorsAll = !lights->indicatorsAll;
    lights->indicatorsLeft = false;
    lights->indicatorsRight = false;
    Inform(std::string("Switched All Indicators To ") + Flag(lights->indicatorsAll));
})

#define ZEVO_STABILITY_HANDLER(name, field, text)    \
    void ZEVO_Input::name() {                        \
        ZEVO_CarController* car = CarController();   \
        if (!Controllable()) return;                 \
        ZEVO_Stability* st = car->Stability();       \
        if (!st) return;                             \
        st->field = !st->field;                      \
        Inform(std::string(text) + Flag(st->field)); \
    }

ZEVO_STABILITY_HANDLER(ZEVO_InputManager_OnSteeringHelper, steeringHelper, "Switched Steering Helper To ")
ZEVO_STABILITY_HANDLER(ZEVO_InputManager_OnTractionHelper, tractionHelper, "Switched Traction Helper To ")
ZEVO_STABILITY_HANDLER(ZEVO_InputManager_OnAngularDragHelper, angularDragHelper, "Switched Angular Drag Helper To ")
ZEVO_STABILITY_HANDLER(ZEVO_InputManager_OnABS, ABS, "Switched ABS To ")
ZEVO_STABILITY_HANDLER(ZEVO_InputManager_OnESP, ESP, "Switched ESP To ")
ZEVO_STABILITY_HANDLER(ZEVO_InputManager_OnTCS, TCS, "Switched TCS To ")

void ZEVO_Input::ZEVO_InputManager_OnStartEngine() {
    if (!Controllable()) return;
    ZEVO_Engine* engine = CarController()->Engine();
    if (!engine) return;
    // This button is a toggle, so a press with the engine running stops it. The state is read
    // first because the message must describe what the press did, and the lines below change it.
    const bool wasRunning = engine->engineRunning;
    const char* text = wasRunning ? "Killing Engine" : "Starting Engine";
    if (wasRunning) engine->engineRunning = false;
    else engine->StartEngine();
    Inform(text);
}

void ZEVO_Input::ZEVO_InputManager_OnStopEngine() {
    if (!Controllable()) return;
    ZEVO_Engine* engine = CarController()->Engine();
    if (!engine) return;
    // Unlike the start button this is no toggle: pressing it again leaves the engine off.
    engine->engineRunning = false;
    Inform("Stopped Engine");
}

void ZEVO_Input::ZEVO_InputManager_OnGearShiftedUp() {
    if (!Controllable()) return;
    ZEVO_Gearbox* g = CarController()->Gearbox();
    if (!g) return;
    // A press during a running shift is dropped, not queued.
    if (!g->shiftingNow) g->ShiftUp();
    Inform("Shifted Up");
}

void ZEVO_Input::ZEVO_InputManager_OnGearShiftedDown() {
    if (!Controllable()) return;
    ZEVO_Gearbox* g = CarController()->Gearbox();
    if (!g) return;
    if (!g->shiftingNow) g->ShiftDown();
    Inform("Shifted Down");
}

void ZEVO_Input::ZEVO_InputManager_OnGearShiftedTo(int gear) {
    if (!Controllable()) return;
    ZEVO_Gearbox* g = CarController()->Gearbox();
    if (!g) return;
    // The number is a 0-based gear, so 0 asks for the first one, as automatic reverse does when it
    // returns to forward.
    if (!g->shiftingNow) g->ShiftToGear(gear);
    Inform("Shifted To: " + std::to_string(gear));
}

void ZEVO_Input::ZEVO_InputManager_OnGearShiftedToN() {
    if (!Controllable()) return;
    ZEVO_Gearbox* g = CarController()->Gearbox();
    if (!g) return;
    if (!g->shiftingNow) {
        // Changes the state directly instead of starting a timed shift. Leaving neutral selects
        // forward, even if the vehicle was in reverse before.
        auto& state = g->currentGearState.gearState;
        state = state == ZEVO_Gearbox::GearState::Neutral ? ZEVO_Gearbox::GearState::InForwardGear
                                                          : ZEVO_Gearbox::GearState::Neutral;
    }
    Inform(g->currentGearState.gearState == ZEVO_Gearbox::GearState::Neutral ? "Shifted To N" : "Shifted From N");
}

void ZEVO_Input::ZEVO_InputManager_OnGearToggle(ZEVO_Gearbox::TransmissionType type) {
    if (!Controllable()) return;
    ZEVO_Gearbox* g = CarController()->Gearbox();
    if (!g) return;
    g->transmissionType = type;
    // The enum value is the index into the names, so enum and name list must keep the same order.
    // The same holds for the selector names below.
    Inform(std::string("Automatic Gearbox = ") +
           rw::EnumNames<ZEVO_Gearbox::TransmissionType>::names[static_cast<size_t>(type)]);
}

void ZEVO_Input::ZEVO_InputManager_OnAutomaticGear(ZEVO_Gearbox::SemiAutomaticDNRPGear selector) {
    if (!Controllable()) return;
    ZEVO_Gearbox* g = CarController()->Gearbox();
    if (!g) return;
    // Choosing a position also changes the transmission type, which ends automatic reverse and the
    // pedal swap, as both require Automatic when a gearbox is present.
    g->transmissionType = ZEVO_Gearbox::TransmissionType::Automatic_DNRP;
    g->automaticGearSelector = selector;
    Inform(std::string("Automatic Gearbox = ") +
           rw::EnumNames<ZEVO_Gearbox::SemiAutomaticDNRPGear>::names[static_cast<size_t>(selector)]);
}

void ZEVO_Input::ZEVO_InputManager_OnTrailerDetach() {
    if (!Controllable()) return;
    ZEVO_CarController* car = CarController();
    // Any missing link in this chain ends in a null trailer, and the press then does nothing and
    // shows no message.
    ZEVO_OtherAddons* registry = car->OtherAddonsManager();
    ZEVO_TrailerAttacher* attacher = registry ? registry->TrailAttacher() : nullptr;
    ZEVO_TrailerController* trailer = attacher ? attacher->attachedTrailer.Get() : nullptr;
    // Only a trailer this very car tows is let go.
    if (!trailer || trailer->carController.Get() != car) return;
    trailer->DetachTrailer();
    Inform("Trailer Detached");
}

void ZEVO_Input::ZEVO_InputManager_OnRecord() {
    if (!Controllable()) return;
    ZEVO_OtherAddons* registry = CarController()->OtherAddonsManager();
    ZEVO_Recorder* recorder = registry ? registry->Recorder() : nullptr;
    if (!recorder) return;
    recorder->Record();
    // The mode is read after the call, so the message tells the state the press led to. The replay
    // handler does the same.
    Inform(recorder->mode == ZEVO_Recorder::RecorderMode::Record ? "Recording Started" : "Recording Stopped");
}

void ZEVO_Input::ZEVO_InputManager_OnReplay() {
    if (!Controllable()) return;
    ZEVO_OtherAddons* registry = CarController()->OtherAddonsManager();
    ZEVO_Recorder* recorder = registry ? registry->Recorder() : nullptr;
    if (!recorder) return;
    recorder->Play();
    Inform(recorder->mode == ZEVO_Recorder::RecorderMode::Play ? "Replaying Started" : "Replaying Stopped");
}

void ZEVO_Input::RegisterInto(ZEVO_CarController& root) { root.Inputs(this); }
