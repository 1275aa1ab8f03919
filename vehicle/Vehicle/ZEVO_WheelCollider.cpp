/*
 * Turns the requests made to one wheel into torque, steering and friction on the engine's wheel
 * collider, and shows the result as a posed model, skid marks, tyre temperature and sound. Torque,
 * brake, handbrake and aid cuts collect in fields; the physics step consumes them in a fixed order
 * and clears them, so a caller has to repeat a request every step. Wheel speed is worked out first
 * because the torque limits read it. Ground contact is sampled after the torques, so the torque
 * stages see the previous step's slip while friction, marks and sound see the new contact. The
 * model is posed separately, once per frame. A disabled collider stands for a lost wheel: requests
 * are dropped and the model is hidden until repair.
 */
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"
#include "vehicle/Audio/ZEVO_Audio.hpp"
#include "vehicle/Audio/ZEVO_AudioSource.hpp"

#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Components.hpp"
#include "vehicle/Base/ZEVO_GetBounds.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_SkidmarksManager.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_WheelCollider, t) {
    t.Field("connectedAxle", &ZEVO_WheelCollider::connectedAxle);
    t.Field("alignWheels", &ZEVO_WheelCollider::alignWheels);
    t.Field("groundIndex", &ZEVO_WheelCollider::groundIndex);
    t.Field("wheelModel", &ZEVO_WheelCollider::wheelModel);
    t.Field("width", &ZEVO_WheelCollider::width);
    t.Field("camber", &ZEVO_WheelCollider::camber);
    t.Field("caster", &ZEVO_WheelCollider::caster);
    t.Field("offset", &ZEVO_WheelCollider::offset);
    t.Field("totalWheelTemp", &ZEVO_WheelCollider::totalWheelTemp);
    t.Field("drawSkid", &ZEVO_WheelCollider::drawSkid);
    t.Field("forwardFrictionCurve", &ZEVO_WheelCollider::forwardFrictionCurve);
    t.Field("sidewaysFrictionCurve", &ZEVO_WheelCollider::sidewaysFrictionCurve);
    t.Field("forwardFrictionCurve_Def", &ZEVO_WheelCollider::forwardFrictionCurve_Def);
    t.Field("sidewaysFrictionCurve_Def", &ZEVO_WheelCollider::sidewaysFrictionCurve_Def);
    t.Field("deflated", &ZEVO_WheelCollider::deflated);
    t.Field("deflatedRadiusMultiplier", &ZEVO_WheelCollider::deflatedRadiusMultiplier);
    t.Field("deflatedStiffnessMultiplier", &ZEVO_WheelCollider::deflatedStiffnessMultiplier);
    t.Field("driftMode", &ZEVO_WheelCollider::driftMode);
    t.Field("stableFrictionCurves", &ZEVO_WheelCollider::stableFrictionCurves);
    t.Field("minForwardStiffnessForDrift", &ZEVO_WheelCollider::minForwardStiffnessForDrift);
    t.Field("maxForwardStiffnessForDrift", &ZEVO_WheelCollider::maxForwardStiffnessForDrift);
    t.Field("minSidewaysStiffnessForDrift", &ZEVO_WheelCollider::minSidewaysStiffnessForDrift);
    t.Field("maxSidewaysStiffnessForDrift", &ZEVO_WheelCollider::maxSidewaysStiffnessForDrift);
    t.Field("wheelbase", &ZEVO_WheelCollider::wheelbase);
    t.Field("trackWidth", &ZEVO_WheelCollider::trackWidth);
    t.Method("AddMotorTorque", &ZEVO_WheelCollider::AddMotorTorque);
    t.Method("AddBrakeTorque", &ZEVO_WheelCollider::AddBrakeTorque);
    t.Method("AddHandbrakeTorque", &ZEVO_WheelCollider::AddHandbrakeTorque);
    t.Method("ApplySteering", &ZEVO_WheelCollider::ApplySteering);
    t.Method("Reload", &ZEVO_WheelCollider::Reload);
    // OnStarted schedules this method by name, so the string here and the one passed to Invoke
    // must stay the same.
    t.Method("CreateAudioSource", &ZEVO_WheelCollider::CreateAudioSource);
    t.Method("Deflate", &ZEVO_WheelCollider::Deflate);
    t.Method("Inflate", &ZEVO_WheelCollider::Inflate);
    t.Method("DetachWheel", &ZEVO_WheelCollider::DetachWheel);
    t.Method("OnRepair", &ZEVO_WheelCollider::OnRepair);
}

ZEVO_WheelCollider::ZEVO_WheelCollider() = default;
ZEVO_WheelCollider::~ZEVO_WheelCollider() = default;

// Looks the collider up on first use and caches it. A failed lookup is not cached, so the next
// call tries again; callers must be ready for null.
rw::WheelCollider* ZEVO_WheelCollider::WheelCollider() {
    if (rw::WheelCollider* w = _wheelCollider.Get()) return w;
    if (!objectPtr()) return nullptr;
    rw::WheelCollider* w = GetComponent<rw::WheelCollider>();
    if (w) _wheelCollider = w;
    return w;
}

namespace {
// Guards every request below. Because a disabled collider counts as unusable, torque sent to a
// detached wheel is dropped instead of piling up and being released in one step after the repair.
bool Usable(rw::WheelCollider* wc) { return wc && wc->enabled(); }
}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

void ZEVO_WheelCollider::OnCreated() {
    ZEVO_Component::OnCreated();
    if (!enabled()) return;  // no vehicle root: the base has switched the module off
    // A wheel without a model switches itself off here, before the layer is set and the shared
    // managers are cached.
    if (!wheelModel) {
        rw::Log::Error("Wheel model is not selected for " + object().name() + ". Disabling this wheelcollider.");
        SetEnabled(false);
        return;
    }
    if (ZEVO_Settings* s = ZEVOSettings(); s && !s->ZEVOWheelColliderLayer.empty())
        object().SetLayer(rw::Layers::Define(s->ZEVOWheelColliderLayer));
    cachedGroundMaterials = ZEVO_GroundMaterials::Instance();
    cachedSkidmarksManager = ZEVO_Singleton<ZEVO_SkidmarksManager>::Instance();
}

void ZEVO_WheelCollider::OnStarted() {
    ZEVO_Component::OnStarted();
    rw::WheelCollider* wc = WheelCollider();
    if (!wc) return;
    ZEVO_Settings* s = ZEVOSettings();
    if (s && s->useFixedWheelColliders) {
        auto* root = CarController();
        // With fixed wheel colliders the wheel mass follows the body's mass, which keeps the ratio
        // between the two constant for light and heavy vehicles alike.
        if (rw::Rigidbody* body = root ? root->Rigid() : nullptr) wc->mass = body->mass / WHEEL_MASS_DIVIDER;
        wc->ConfigureVehicleSubsteps(1000.0f, 10, 8);
    }
    // Two copies are kept: the working curves are changed step by step, while the _Def curves stay
    // as the reference. Drift and TuneFrictionCurves compute from the reference, so their changes
    // do not compound from one step to the next.
    forwardFrictionCurve = forwardFrictionCurve_Def = wc->forwardFriction;
    sidewaysFrictionCurve = sidewaysFrictionCurve_Def = wc->sidewaysFriction;

    // The model turns about a pivot at its visual centre, aligned with the wheel.
    if (rw::SceneObject* model = wheelModel.Get()) {
        rw::Transform* formerParent = model->transform().parent();
        rw::SceneObject* pivot = rw::SceneObject::Create("Pivot_" + model->name());
        pivot->transform().SetPositionAndRotation(ZEVO_GetBounds::GetBoundsCenter(model->transform()),
                                                  transform().rotation());
        // Both SetParent calls keep the world pose, so the model does not jump while the pivot is
        // slipped in between it and its former parent.
        pivot->transform().SetParent(formerParent, true);
        model->transform().SetParent(&pivot->transform(), true);
        // From here on wheelModel means the pivot. WheelAlign turns the pivot, and DetachWheel
        // copies it with the real model beneath it.
        wheelModel = pivot;
    }
    Invoke("CreateAudioSource", AUDIO_SOURCE_CREATION_DELAY);
}

void ZEVO_WheelCollider::OnEnabled() { ZEVO_Component::OnEnabled(); }

void ZEVO_WheelCollider::OnPhysicsStep() {
    if (!Usable(WheelCollider())) return;
    CalculateWheelSpeed();
    MotorTorque();
    BrakeTorque();
    GroundMaterial();
    Frictions();
    SkidMarks();
    WheelTemp();
    Audio();
    // Cleared last, after MotorTorque has used it; feedback added later builds up from zero for
    // the next step.
    negativeFeedbackIntensity = 0.0f;
}

void ZEVO_WheelCollider::OnFrame() {
    if (alignWheels) WheelAlign();
}

void ZEVO_WheelCollider::Reload() {
    motorTorque = brakeTorque = steerInput = handbrakeInput = negativeFeedbackIntensity = 0.0f;
    wheelRotation = 0.0f;
    cutTractionESP = cutTractionTCS = cutBrakeABS = 0.0f;
    bumpForce = oldForce = skidVolume = 0.0f;
    // -1 means there is no earlier mark to join, so the next skid starts a new strip instead of
    // drawing a line from the old one.
    lastSkidmark = -1;
    // A tyre that is flat now keeps its recorded radius, so that inflating it
    // restores the real size and a second deflate does not compound.
    if (!deflated) defRadius = -1.0f;
    if (rw::AudioSource* source = skidAudioSource.Get()) {
        source->volume = 0.0f;
        source->pitch = 1.0f;
    }
}

// ---------------------------------------------------------------------------
// Requests

void ZEVO_WheelCollider::AddMotorTorque(float torque) {
    // Requests add up, so several sources can drive the wheel in the same step; MotorTorque zeroes
    // the sum once it is applied.
    if (Usable(WheelCollider())) motorTorque += torque;
}
void ZEVO_WheelCollider::AddBrakeTorque(float torque) {
    if (Usable(WheelCollider())) brakeTorque += torque;
}
void ZEVO_WheelCollider::AddHandbrakeTorque(float torque) {
    if (!Usable(WheelCollider())) return;
    brakeTorque += torque;
    // The same torque also loosens the side grip, through Frictions. One call adds between 0 and
    // 1: a torque of 400 adds 0.4, and 1500 adds 1.
    handbrakeInput += Mathf::Clamp01(torque / 1000.0f);
}
void ZEVO_WheelCollider::CutTractionESP(float amount) {
    // The cuts replace the stored value instead of adding to it, so the last request before the
    // step wins. The step resets them to zero, which means no cut.
    if (Usable(WheelCollider())) cutTractionESP = amount;
}
void ZEVO_WheelCollider::CutTractionTCS(float amount) {
    if (Usable(WheelCollider())) cutTractionTCS = amount;
}
void ZEVO_WheelCollider::CutBrakeABS(float amount) {
    if (Usable(WheelCollider())) cutBrakeABS = amount;
}
void ZEVO_WheelCollider::AddNegativeFeedback(float intensity) {
    if (Usable(WheelCollider())) negativeFeedbackIntensity = Mathf::Clamp01(negativeFeedbackIntensity + intensity);
}

// Gives each wheel of an axle its own angle so that both roll around one turning centre. R is the
// distance from that centre to the middle of the axle; a positive angle makes the left wheel the
// outer one. With a = 45, wb = 2.5 and track = 1.5, R is 2.5, so the left wheel gets atan2(2.5,
// 3.25), about 37.6 degrees, and the right atan2(2.5, 1.75), about 55. Zero returns early because
// R would be a division by tan 0.
float ZEVO_WheelCollider::AckermannAngle(float a, float wb, float track, bool leftWheel) {
    if (a == 0.0f) return 0.0f;
    const float R = wb / std::tan(std::fabs(a) * Mathf::Deg2Rad);
    const float h = track * 0.5f;
    // atan2 keeps a very tight turn (R at or below h) finite.
    auto angle = [wb](float d) { return std::atan2(wb, d) * Mathf::Rad2Deg; };
    if (a > 0.0f) return leftWheel ? angle(R + h) : angle(R - h);
    return leftWheel ? -angle(R - h) : -angle(R + h);
}

void ZEVO_WheelCollider::ApplySteering(float steeringAngle) {
    rw::WheelCollider* wc = WheelCollider();
    if (!Usable(wc)) return;
    // The side is read from the local x position, so the wheel object must sit left or right of
    // its parent's origin; x = 0 counts as right.
    const bool left = transform().localPosition().x < 0.0f;
    wc->steerAngle = AckermannAngle(steeringAngle, wheelbase, trackWidth, left);
}

void ZEVO_WheelCollider::SetFrictionCurvesForward(float extremumSlip, float extremumValue, float asymptoteSlip,
                                                  float asymptoteValue) {
    if (!Usable(WheelCollider())) return;
    // Replacing the reference as well makes later tuning start from the new shape. The stiffness
    // of 0 is a placeholder: Frictions fills it in from the ground before it hands the curve to
    // the collider.
    forwardFrictionCurve = forwardFrictionCurve_Def =
        rw::WheelFrictionCurve{extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, 0.0f};
}

void ZEVO_WheelCollider::SetFrictionCurvesSideways(float extremumSlip, float extremumValue, float asymptoteSlip,
                                                   float asymptoteValue) {
    if (!Usable(WheelCollider())) return;
    sidewaysFrictionCurve = sidewaysFrictionCurve_Def =
        rw::WheelFrictionCurve{extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, 0.0f};
}

// ---------------------------------------------------------------------------
// Properties

float ZEVO_WheelCollider::WheelRPM() {
    rw::WheelCollider* wc = WheelCollider();
    if (!wc) return 0.0f;
    // Low-pass filter that closes 15% of the gap per call: from 0 towards 100 rpm it gives 15,
    // then 27.75. It advances per call, not per second, so an extra caller makes it react faster.
    // In the air the last value is held.
    if (wc->isGrounded()) _filteredRpm += (wc->rpm() - _filteredRpm) * 0.15f;
    return _filteredRpm;
}

float ZEVO_WheelCollider::ForwardSlip() {
    if (!WheelCollider()) return 0.0f;
    // Same 15% filter as the rpm, but an airborne wheel decays towards zero slip instead of
    // holding its value. Each call advances it; code that just needs the current value should use
    // CurrentTotalSlip.
    _filteredForwardSlip += ((isGrounded ? wheelHit.forwardSlip : 0.0f) - _filteredForwardSlip) * 0.15f;
    return _filteredForwardSlip;
}

float ZEVO_WheelCollider::SidewaysSlip() {
    if (!WheelCollider()) return 0.0f;
    _filteredSidewaysSlip += ((isGrounded ? wheelHit.sidewaysSlip : 0.0f) - _filteredSidewaysSlip) * 0.15f;
    return _filteredSidewaysSlip;
}

float ZEVO_WheelCollider::CurrentTotalSlip() const {
    // Reads the filtered slips without advancing them, so the marks, temperature and sound stages
    // all see the same value within a step.
    return std::fabs(_filteredForwardSlip) + std::fabs(_filteredSidewaysSlip);
}

float ZEVO_WheelCollider::TotalSlip() {
    if (!WheelCollider()) return 0.0f;
    // Advances both slip filters. Frictions calls this on a known ground, which keeps the filters
    // moving even when no aid asks for a cut.
    return std::fabs(ForwardSlip()) + std::fabs(SidewaysSlip());
}

// ---------------------------------------------------------------------------
// Step stages

void ZEVO_WheelCollider::CalculateWheelSpeed() {
    rw::WheelCollider* wc = WheelCollider();
    const float rpm = WheelRPM();
    // Distance per turn (2 pi r) times the filtered rpm, scaled to a speed. The sign follows the
    // direction of spin, and a nearly still wheel reads exactly zero.
    wheelRPM2Speed = std::fabs(rpm) > SPEED_THRESHOLD_CHECK && wc
                         ? 2.0f * Mathf::PI * wc->radius * rpm * CIRCUMFERENCE_MULTIPLIER
                         : 0.0f;
}

// True means the wheel may not be driven: no vehicle root, a stopped engine, the vehicle above its
// top speed, or this wheel spinning past the current gear's target speed plus tolerance. A missing
// engine or gearbox, or a gear outside the speed list, just skips its own test.
bool ZEVO_WheelCollider::CheckOvertorque() {
    auto* root = CarController();
    if (!root) return true;
    ZEVO_Engine* engine = root->Engine();
    if (engine && !engine->engineRunning) return true;
    if (root->absoluteSpeed() > root->maximumSpeed) return true;
    if (ZEVO_Gearbox* gb = root->Gearbox()) {
        const std::vector<float>& speeds = gb->TargetSpeeds();
        if (gb->currentGear >= 0 && gb->currentGear < static_cast<int>(speeds.size()) &&
            std::fabs(wheelRPM2Speed) > speeds[static_cast<size_t>(gb->currentGear)] * GEAR_SPEED_TOLERANCE)
            return true;
    }
    return false;
}

// Feedback blends the torque towards half its size in the opposite direction. With T = 400 and no
// overtorque, feedback 0 gives 400, 0.5 gives 100 and 1 gives -200. Under overtorque the blend
// starts from 0, so feedback 0.5 gives -100.
float ZEVO_WheelCollider::AppliedMotorTorque(float T, bool overtorque, float feedback, float w) {
    const float A = overtorque || std::fabs(T) < 1.0f ? 0.0f : T;
    float applied = Mathf::Lerp(A, -0.5f * T, Mathf::Clamp01(feedback));
    // A wheel already turning faster than 50 against the requested torque gets none at all,
    // feedback included: T = 400 with w = -60 gives 0.
    if (std::fabs(w) > 50.0f && ((T >= 0.0f && w < 0.0f) || (T < 0.0f && w > 0.0f))) applied = 0.0f;
    return applied;
}

void ZEVO_WheelCollider::MotorTorque() {
    rw::WheelCollider* wc = WheelCollider();
    float T = motorTorque;
    if (T >= 0.0f) {
        // The ESP cut scales with side slip, and the TCS cut then works on what is left. T = 400
        // with side slip 0.5 and an ESP cut of 0.5 becomes 300; forward slip 0.2 with a TCS cut of
        // 1 takes off another 60, leaving 240. The inner max keeps a cut from adding torque, the
        // outer one from reversing it.
        if (cutTractionESP != 0.0f)
            T = std::max(0.0f, T - std::max(0.0f, T * std::fabs(SidewaysSlip()) * cutTractionESP));
        if (cutTractionTCS != 0.0f) {
            const float fs = ForwardSlip();
            if (std::fabs(fs) > 0.05f && WheelRPM() >= 0.0f)
                T = std::max(0.0f, T - std::max(0.0f, T * std::fabs(fs) * cutTractionTCS));
        }
    } else if (cutTractionTCS != 0.0f) {
        // Mirror of the forward case for reverse torque: -400 with slip 0.5 and a cut of 1 becomes
        // -200, and min stops it at zero. In both directions TCS acts just while the wheel turns
        // the way the torque pushes; the ESP cut is not applied in reverse.
        const float fs = ForwardSlip();
        if (std::fabs(fs) > 0.05f && WheelRPM() < 0.0f)
            T = std::min(0.0f, T + std::max(0.0f, -T * std::fabs(fs) * cutTractionTCS));
    }
    wc->motorTorque = AppliedMotorTorque(T, CheckOvertorque(), negativeFeedbackIntensity, wheelRPM2Speed);
    cutTractionESP = cutTractionTCS = 0.0f;
    motorTorque = 0.0f;
}

float ZEVO_WheelCollider::AppliedBrakeTorque(float B, float absCut) {
    // The cut is a share of the requested brake: 1000 with a cut of 0.4 leaves 600, and a cut of 1
    // or more releases the wheel. What remains below the minimum torque is treated as no brake.
    if (absCut != 0.0f) B = std::max(0.0f, B - std::max(0.0f, B * absCut));
    const float b = std::max(B, 0.0f);
    return b < MIN_TORQUE_THRESHOLD ? 0.0f : b;
}

void ZEVO_WheelCollider::BrakeTorque() {
    WheelCollider()->brakeTorque = AppliedBrakeTorque(brakeTorque, cutBrakeABS);
    cutBrakeABS = 0.0f;
    brakeTorque = 0.0f;
}

void ZEVO_WheelCollider::GroundMaterial() {
    rw::WheelCollider* wc = WheelCollider();
    // Refreshes isGrounded and wheelHit together. The slip getters, skid marks and sound all read
    // this pair, so this stage has to run before theirs.
    isGrounded = wc->GetGroundHit(wheelHit);
    ZEVO_GroundMaterials* gm = cachedGroundMaterials.get();
    rw::Collider* ground = wheelHit.collider.Get();
    // A contact point of exactly (0, 0, 0) is taken as no contact. Without a contact or a material
    // table the wheel falls back to ground 0.
    if (!isGrounded || glm::dot(wheelHit.point, wheelHit.point) <= 0.0f || !ground || !gm || gm->frictions.empty()) {
        groundIndex = 0;
        return;
    }
    // An ordinary surface is recognised by its shared physics material; the terrain lookup below
    // runs when that finds nothing.
    const int match = gm->IndexOf(ground->sharedMaterial.get());
    if (match >= 0) {
        groundIndex = match;
        return;
    }
    // Terrains: the texture layers under the wheel, from the scene manager's cache, pick the ground.
    ZEVO_SceneManager* sm = ZEVOSceneManager();
    if (!sm || !sm->terrainsInitialized || gm->terrainFrictions.empty()) {
        groundIndex = 0;
        return;
    }
    const ZEVO_GroundMaterials::TerrainFrictions* tf = nullptr;
    for (const auto& t : gm->terrainFrictions)
        if (t.groundMaterial && t.groundMaterial == ground->sharedMaterial) {
            tf = &t;
            break;
        }
    if (!tf) return;  // every other outcome keeps the previous ground
    const ZEVO_SceneManager::Terrains* record = nullptr;
    for (const auto& r : sm->terrains)
        if (r.terrainCollider == tf->groundMaterial) {
            record = &r;
            break;
        }
    if (!record || !record->terrain || !record->mTerrainData || record->mSplatmapData.empty()) return;
    const glm::vec3 size = record->mTerrainData->size;
    if (size.x <= 0.0f || size.z <= 0.0f) return;
    const glm::vec3 rel = transform().position() - record->terrain->transform().position();
    // Turns the wheel's position relative to the terrain's origin into a cell of the weight map.
    // On a terrain 500 wide with a map 512 wide, 250 gives column 256. Floor, unlike a plain cast,
    // sends a position just outside the low edge to -1, which the range check rejects.
    const int x = static_cast<int>(std::floor(rel.x / size.x * static_cast<float>(record->alphamapWidth)));
    const int z = static_cast<int>(std::floor(rel.z / size.z * static_cast<float>(record->alphamapHeight)));
    if (x < 0 || z < 0 || x >= record->alphamapWidth || z >= record->alphamapHeight) return;
    const int layers = static_cast<int>(record->mNumTextures);
    // The highest layer with a weight above zero is taken, not the heaviest: weights 0.9, 0.1, 0
    // pick layer 1. Weight takes the row (z) before the column (x).
    for (int k = 0; k < layers; ++k)
        if (record->Weight(z, x, k) > 0.0f) groundIndex = k;
    // So far groundIndex holds a terrain layer number; this translates it into an index of the
    // frictions table, which the later stages expect.
    if (groundIndex >= 0 && groundIndex < static_cast<int>(tf->splatmapIndexes.size()))
        groundIndex = tf->splatmapIndexes[static_cast<size_t>(groundIndex)].index;
}

// Compares the shape and the stiffness field by field, so that Frictions can leave the collider
// untouched when nothing noticeable has changed.
bool ZEVO_WheelCollider::CurvesClose(const rw::WheelFrictionCurve& a, const rw::WheelFrictionCurve& b) {
    const float e = FRICTION_COMPARISON_EPSILON;
    return std::fabs(a.extremumSlip - b.extremumSlip) < e && std::fabs(a.extremumValue - b.extremumValue) < e &&
           std::fabs(a.asymptoteSlip - b.asymptoteSlip) < e && std::fabs(a.asymptoteValue - b.asymptoteValue) < e &&
           std::fabs(a.stiffness - b.stiffness) < e;
}

void ZEVO_WheelCollider::Frictions() {
    ZEVO_GroundMaterials* gm = cachedGroundMaterials.get();
    if (!gm || gm->frictions.empty()) return;
    rw::WheelCollider* wc = WheelCollider();
    if (groundIndex < 0 || groundIndex >= static_cast<int>(gm->frictions.size())) {
        // An unknown ground leaves the curves as they are.
        handbrakeInput = 0.0f;
        return;
    }
    const auto& g = gm->frictions[static_cast<size_t>(groundIndex)];
    // Decided from the freshly advanced slip; WheelTemp uses this flag later in the same step.
    isSkidding = TotalSlip() >= g.slip;
    forwardFrictionCurve.stiffness = g.forwardStiffness;
    const float helped = connectedAxle ? connectedAxle->tractionHelpedSidewaysStiffness : 1.0f;
    // Ground, handbrake and traction helper multiply together. Without handbrake, a ground value
    // of 1 and a helper value of 0.8 give 0.8. A wheel without an axle counts as not softened.
    sidewaysFrictionCurve.stiffness = g.sidewaysStiffness * (1.0f - handbrakeInput / HANDBRAKE_DIVISOR) * helped;
    handbrakeInput = 0.0f;
    // Applied after the ground values have been set afresh, so a flat tyre loses the same share of
    // grip each step instead of a little more every time.
    if (deflated) {
        forwardFrictionCurve.stiffness *= deflatedStiffnessMultiplier;
        sidewaysFrictionCurve.stiffness *= deflatedStiffnessMultiplier;
    }
    if (driftMode) Drift();
    // Runs after Drift and rewrites the same peak and asymptote values from the reference curves,
    // so with both switches on the tuned values are the ones that reach the collider.
    if (stableFrictionCurves) TuneFrictionCurves();
    if (!CurvesClose(forwardFrictionCurve, wc->forwardFriction)) wc->forwardFriction = forwardFrictionCurve;
    if (!CurvesClose(sidewaysFrictionCurve, wc->sidewaysFriction)) wc->sidewaysFriction = sidewaysFrictionCurve;
    // Damping slows a wheel that gets little or no drive. It reads the collider's motor torque,
    // which MotorTorque has already set in this step, so it reflects what was really applied after
    // the cuts.
    wc->wheelDampingRate = std::fabs(wc->motorTorque) < 100.0f ? g.damp : 0.0f;
}

void ZEVO_WheelCollider::Drift() {
    auto* root = CarController();
    rw::Rigidbody* body = root ? root->Rigid() : nullptr;
    if (!body) return;
    const glm::vec3 v = transform().InverseTransformDirection(body->velocity());
    // Measures how hard the vehicle slides: the target is the squared sideways speed over 50, so
    // 10 gives 2. At steps of 0.01 s or longer the blend factor is 1 and the target is reached at
    // once; shorter steps approach it gradually. Forward slip adds half its size, so 0.4 adds 0.2.
    sqrVel = Mathf::Lerp(sqrVel, v.x * v.x / 50.0f, Mathf::Clamp01(100.0f * rw::Time::deltaTime()));
    if (wheelHit.forwardSlip != 0.0f) sqrVel += 0.5f * std::fabs(wheelHit.forwardSlip);
    sqrVel = std::max(sqrVel, 0.0f);
    // Wheels behind the parent's origin lose peak grip but gain asymptote grip; the others lose
    // both at twice the rate, down to half the minimum. With references of 1 and sqrVel 0.2,
    // before the clamps, a rear wheel gets 0.8 and 1.2, a front wheel 0.6 and 0.6. Despite their
    // names, the stiffness limits bound these curve values, not the curve's stiffness.
    if (transform().localPosition().z < 0.0f) {
        forwardFrictionCurve.extremumValue = Mathf::Clamp(forwardFrictionCurve_Def.extremumValue - sqrVel,
                                                          minForwardStiffnessForDrift, maxForwardStiffnessForDrift);
        forwardFrictionCurve.asymptoteValue = Mathf::Clamp(forwardFrictionCurve_Def.asymptoteValue + sqrVel,
                                                           minForwardStiffnessForDrift, maxForwardStiffnessForDrift);
    } else {
        forwardFrictionCurve.extremumValue =
            Mathf::Clamp(forwardFrictionCurve_Def.extremumValue - 2.0f * sqrVel, 0.5f * minForwardStiffnessForDrift,
                         maxForwardStiffnessForDrift);
        forwardFrictionCurve.asymptoteValue =
            Mathf::Clamp(forwardFrictionCurve_Def.asymptoteValue - 2.0f * sqrVel, 0.5f * minForwardStiffnessForDrift,
                         maxForwardStiffnessForDrift);
    }
    sidewaysFrictionCurve.extremumValue = Mathf::Clamp(sidewaysFrictionCurve_Def.extremumValue - sqrVel,
                                                       minSidewaysStiffnessForDrift, maxSidewaysStiffnessForDrift);
    sidewaysFrictionCurve.asymptoteValue = Mathf::Clamp(sidewaysFrictionCurve_Def.asymptoteValue - sqrVel,
                                                        minSidewaysStiffnessForDrift, maxSidewaysStiffnessForDrift);
}

void ZEVO_WheelCollider::TuneFrictionCurves() {
    auto* root = CarController();
    // Slips shrink and values grow by up to 5% with speed. At 180 t is 0.5, giving factors of
    // 0.975 and 1.025; from 360 upwards they stay at 0.95 and 1.05. Without a vehicle root the
    // reference shape is used.
    const float t = Mathf::Clamp01((root ? root->absoluteSpeed() : 0.0f) / 360.0f);
    auto tune = [t](rw::WheelFrictionCurve& c, const rw::WheelFrictionCurve& ref) {
        c.extremumSlip = Mathf::Lerp(ref.extremumSlip, ref.extremumSlip * 0.95f, t);
        c.asymptoteSlip = Mathf::Lerp(ref.asymptoteSlip, ref.asymptoteSlip * 0.95f, t);
        c.extremumValue = Mathf::Lerp(ref.extremumValue, ref.extremumValue * 1.05f, t);
        c.asymptoteValue = Mathf::Lerp(ref.asymptoteValue, ref.asymptoteValue * 1.05f, t);
    };
    tune(forwardFrictionCurve, forwardFrictionCurve_Def);
    tune(sidewaysFrictionCurve, sidewaysFrictionCurve_Def);
}

// ---------------------------------------------------------------------------
// Presentation

void ZEVO_WheelCollider::SkidMarks() {
    if (!drawSkid) return;
    ZEVO_GroundMaterials* gm = cachedGroundMaterials.get();
    if (!gm || gm->frictions.empty() || groundIndex < 0 || groundIndex >= static_cast<int>(gm->frictions.size()))
        return;
    const auto& g = gm->frictions[static_cast<size_t>(groundIndex)];
    const float slip = CurrentTotalSlip();
    // Falling back to the ground's slip limit ends the strip, so the next skid does not connect to
    // this one.
    if (slip <= g.slip) {
        lastSkidmark = -1;
        return;
    }
    auto* root = CarController();
    rw::Rigidbody* body = root ? root->Rigid() : nullptr;
    const glm::vec3 velocity = body ? body->velocity() : glm::vec3(0.0f);
    // Shifts the mark ahead by the distance the body covers in one step: at speed 20 and a step of
    // 0.02 s that is 0.4.
    const glm::vec3 markPos = wheelHit.point + velocity * rw::Time::deltaTime();
    ZEVO_SkidmarksManager* marks = cachedSkidmarksManager.Get();
    if (!marks) {
        marks = ZEVO_Singleton<ZEVO_SkidmarksManager>::Instance();
        cachedSkidmarksManager = marks;
    }
    auto nonZero = [](const glm::vec3& v) { return glm::dot(v, v) > 0.0f; };
    if (body && glm::length(velocity) > 0.1f && isGrounded && nonZero(wheelHit.normal) && nonZero(wheelHit.point) &&
        nonZero(markPos) && glm::length(markPos) >= 0.1f && marks) {
        // The returned index is passed back on the next step, which is how consecutive marks join
        // into one strip.
        lastSkidmark = marks->AddSkidMark(markPos, wheelHit.normal, slip - g.slip, width, lastSkidmark, groundIndex,
                                          lastSkidmarkGroundIndex);
    } else {
        lastSkidmark = -1;
    }
}

void ZEVO_WheelCollider::WheelTemp() {
    const float dt = rw::Time::deltaTime();
    // Heating needs a skid and grows with slip, while cooling runs on every step. A mild skid can
    // therefore still cool the tyre on balance; the clamp keeps the result within its limits.
    if (isSkidding) totalWheelTemp += WHEEL_TEMPERATURE_INCREASE_RATE * dt * CurrentTotalSlip();
    totalWheelTemp = Mathf::Clamp(totalWheelTemp - WHEEL_TEMPERATURE_DECREASE_RATE * dt, MIN_WHEEL_TEMPERATURE,
                                  MAX_WHEEL_TEMPERATURE);
}

void ZEVO_WheelCollider::Audio() {
    ZEVO_GroundMaterials* gm = cachedGroundMaterials.get();
    if (!gm || gm->frictions.empty() || groundIndex < 0 || groundIndex >= static_cast<int>(gm->frictions.size()))
        return;
    const auto& g = gm->frictions[static_cast<size_t>(groundIndex)];
    // Blend factor per step: 0.2 at a step of 0.02 s. The clamp keeps a long step from
    // overshooting the target.
    const float k = Mathf::Clamp01(10.0f * rw::Time::deltaTime());
    if (rw::AudioSource* source = skidAudioSource.Get()) {
        auto fade = [&] {
            source->volume = Mathf::Lerp(source->volume, 0.0f, k);
            source->pitch = Mathf::Lerp(source->pitch, 1.0f, k);
        };
        const float slip = CurrentTotalSlip();
        if (slip <= g.slip) {
            fade();
            // The source is stopped after the fade has brought it down to a quiet level, so the
            // sound does not break off.
            if (source->volume <= MIN_AUDIO_VOLUME_TO_STOP && source->isPlaying()) source->Stop();
        } else {
            // The clip is looked up when a skid starts and when the ground's sound changes, not on
            // every step of a long skid.
            if (!source->isPlaying() || !skidClip || skidClipSound_ != g.groundSound) {
                skidClip = g.groundSound.empty() ? nullptr : rw::Assets::Get<rw::AudioClip>(g.groundSound);
                skidClipSound_ = g.groundSound;
            }
            skidVolume = g.volume;
            if (source->clip != skidClip) source->clip = skidClip;
            if (!source->isPlaying()) source->Play();
            auto* root = CarController();
            rw::Rigidbody* body = root ? root->Rigid() : nullptr;
            // Wheels spinning on a standing vehicle slip but make no skid sound: with the body at
            // or below 0.1 the sound fades out instead.
            if (!body || glm::length(body->velocity()) <= 0.1f) {
                fade();
            } else {
                // Loudness and pitch follow the slip above the ground's limit. Slip 0.6 over a
                // limit of 0.35 gives e = 0.25, so the volume heads for a quarter of the ground's
                // volume and the pitch for 0.775.
                const float e = Mathf::Clamp01(slip - g.slip);
                source->volume = Mathf::Lerp(source->volume, skidVolume * e, k);
                source->pitch = Mathf::Lerp(source->pitch, Mathf::Lerp(0.7f, 1.0f, e), k);
            }
        }
        if (source->volume < SKID_VOLUME_THRESHOLD) source->volume = 0.0f;
    }
    // Change of the contact force since the last pass. It must be taken before oldForce is
    // overwritten, and it sits outside the source check so that it also works before the audio
    // source exists.
    bumpForce = wheelHit.force - oldForce;
    oldForce = wheelHit.force;
}

void ZEVO_WheelCollider::CreateAudioSource() {
    // Keeps a repeated call from adding a second source. Without a vehicle root or its audio
    // module the wheel simply stays silent, as Audio tolerates a missing source.
    if (skidAudioSource) return;
    ZEVO_CarController* root = CarController();
    if (!root || !root->Audio()) return;
    // A looping 3D source; its clip follows the ground under the wheel.
    skidAudioSource = ZEVO_AudioSource::NewAudioSource(object(), "Skid Sound AudioSource", 3.0f, 50.0f, 0.0f, nullptr,
                                                       true, false, false);
}

void ZEVO_WheelCollider::WheelAlign() {
    rw::SceneObject* model = wheelModel.Get();
    if (!model) return;
    rw::WheelCollider* wc = WheelCollider();
    const bool attached = wc && wc->enabled();
    // Ties the model's visibility to the collider: once DetachWheel disables the collider, the
    // original model disappears and the loose copy is what remains in view.
    if (model->activeSelf() != attached) model->SetActive(attached);
    if (!attached) return;
    glm::vec3 pos;
    glm::quat rot;
    // Only the position of this pose is used. The rotation is built below from the filtered rpm
    // and the steering angle, so the spin on screen is smoothed.
    wc->GetWorldPose(pos, rot);
    // Wrapped to one turn: the angle stays precise however long the wheel spins.
    wheelRotation =
        Mathf::Repeat(wheelRotation + _filteredRpm * RPM_TO_DEGREES_MULTIPLIER * rw::Time::deltaTime(), 360.0f);
    rw::Transform& m = model->transform();
    const bool left = transform().localPosition().x < 0.0f;
    // Offset, camber and caster of zero are skipped: the same pose, fewer transform writes.
    if (offset != 0.0f) pos += transform().right() * (left ? offset : -offset);
    m.SetPositionAndRotation(pos, transform().rotation() * Mathf::Euler(wheelRotation, wc->steerAngle, 0.0f));
    // Camber and caster turn the model about its own position, so they tilt it without moving it.
    // They have to follow the line above, which overwrites the whole rotation.
    if (camber != 0.0f) m.RotateAround(pos, transform().forward(), left ? -camber : camber);
    if (caster != 0.0f) m.RotateAround(pos, transform().right(), left ? -caster : caster);
}

// ---------------------------------------------------------------------------
// Damage hooks

void ZEVO_WheelCollider::Deflate() {
    rw::WheelCollider* wc = WheelCollider();
    if (!Usable(wc) || deflated) return;
    deflated = true;
    // The true radius is recorded once, before it shrinks. With a multiplier of 0.8, a radius of
    // 0.4 becomes 0.32, and Inflate restores 0.4.
    if (defRadius == -1.0f) defRadius = wc->radius;
    wc->radius = deflatedRadiusMultiplier * defRadius;
    auto* root = CarController();
    rw::Rigidbody* body = root ? root->Rigid() : nullptr;
    if (root && body) {
        // A random sideways jolt at the wheel's position, to either side and up to 25 in strength.
        // Acceleration mode makes it independent of the vehicle's mass.
        body->AddForceAtPosition(transform().right() * (25.0f * rw::Random::Global().Range(-1.0f, 1.0f)),
                                 transform().position(), rw::ForceMode::Acceleration);
        root->OnWheelDeflated();
    }
}

void ZEVO_WheelCollider::Inflate() {
    rw::WheelCollider* wc = WheelCollider();
    if (!Usable(wc) || !deflated) return;
    deflated = false;
    if (defRadius != -1.0f) wc->radius = defRadius;
    if (auto* root = CarController()) root->OnWheelInflated();
}

void ZEVO_WheelCollider::DetachWheel() {
    rw::WheelCollider* wc = WheelCollider();
    rw::SceneObject* model = wheelModel.Get();
    // A wheel that is already detached fails this test, so a second call does not spawn another
    // copy.
    if (!Usable(wc) || !model || !model->activeSelf()) return;
    rw::SpawnOptions at;
    at.position = model->transform().position();
    at.rotation = model->transform().rotation();
    rw::SceneObject* copy = rw::Instantiate(*model, at);
    if (!copy) return;
    copy->SetActive(true);
    auto* body = copy->AddComponent<rw::Rigidbody>();
    // The copy becomes a free body with the wheel's own mass, independent of the vehicle.
    body->mass = wc->mass;
    rw::SceneObject* holder = rw::SceneObject::Create("MeshCollider", &copy->transform());
    holder->transform().SetPosition(ZEVO_GetBounds::GetBoundsCenter(copy->transform()));
    if (rw::MeshFilter* biggest = ZEVO_GetBounds::GetBiggestMesh(copy->transform())) {
        if (const rw::Mesh* mesh = biggest->drawnMesh()) {
            // The hull in the collider object's own space, so it matches what is drawn.
            const glm::mat4 toHolder =
                holder->transform().worldToLocalMatrix() * biggest->transform().localToWorldMatrix();
            std::vector<glm::vec3> points;
            points.reserve(mesh->vertexCount());
            for (const glm::vec3& v : mesh->vertices()) points.emplace_back(toHolder * glm::vec4(v, 1.0f));
            auto* collider = holder->AddComponent<rw::MeshCollider>();
            collider->convex = true;
            collider->SetMesh(std::move(points), mesh->triangles());
        }
    }
    if (ZEVO_Settings* s = ZEVOSettings(); s && !s->ZEVODetachablePartLayer.empty()) {
        const int layer = rw::Layers::Define(s->ZEVODetachablePartLayer);
        copy->Walk([layer](rw::SceneObject& o) {
            o.SetLayer(layer);
            return true;
        });
    }
    // This is what marks the wheel as lost: the physics step and all requests now return early,
    // and WheelAlign hides the model. OnRepair recognises a detached wheel by the same flag.
    wc->SetEnabled(false);
}

void ZEVO_WheelCollider::OnRepair() {
    rw::WheelCollider* wc = WheelCollider();
    // An enabled collider means the wheel was never detached, so a tyre that is merely flat is
    // left alone here and needs Inflate.
    if (!wc || wc->enabled()) return;
    // Must come before Inflate, which ignores a disabled collider and would leave a flat tyre
    // flat.
    wc->SetEnabled(true);
    if (rw::SceneObject* model = wheelModel.Get()) model->SetActive(true);
    Inflate();
}

// Works the opposite way to WheelAlign: it places and sizes the collider from the model. The
// collider sits above the model's centre by the suspension travel at rest; a distance of 0.2, a
// root scale of 1 and a target position of 0.5 raise it by 0.1. The radius comes from the model's
// bounds.
void ZEVO_WheelCollider::AlignWheel() {
    rw::SceneObject* model = wheelModel.Get();
    rw::WheelCollider* wc = WheelCollider();
    if (!model || !wc) return;
    const float scale = transform().root()->lossyScale().y;
    transform().SetPosition(ZEVO_GetBounds::GetBoundsCenter(model->transform()) +
                            transform().up() * (wc->suspensionDistance * scale * wc->suspensionSpring.targetPosition));
    wc->radius = ZEVO_GetBounds::MaxBoundsExtent(model->transform());
}
