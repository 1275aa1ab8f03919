/*
 * Couples a trailer body to a tow vehicle and runs it while coupled or parked. When a vehicle's
 * attacher enters a trailer's attacher, AttachTrailer points the joint at the vehicle and restores
 * its saved motions; DetachTrailer frees the joint again. The physics step derives the attached
 * flag from the joint, sets wheel torques and pushes back against too sharp an angle. The frame
 * step counts down the cooldown, poses and steers the wheels and passes the tow vehicle to the
 * lamps. OnStarted has to save the joint's motions before anything frees them.
 */
#include "vehicle/Others/ZEVO_TrailerController.hpp"

#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/core/Engine.hpp"
#include "vehicle/Base/ZEVO_GetBounds.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Light.hpp"

void ZEVO_TrailerController::TrailerWheel::Reflect(rw::TypeBuilder<TrailerWheel>& t) {
    t.Field("wheelCollider", &TrailerWheel::wheelCollider);
    t.Field("wheelModel", &TrailerWheel::wheelModel);
    t.Field("steering", &TrailerWheel::steering);
    t.Field("maxSteerAngle", &TrailerWheel::maxSteerAngle);
}

void ZEVO_TrailerController::JointRestrictions::Reflect(rw::TypeBuilder<JointRestrictions>& t) {
    t.Field("motionX", &JointRestrictions::motionX);
    t.Field("motionY", &JointRestrictions::motionY);
    t.Field("motionZ", &JointRestrictions::motionZ);
    t.Field("angularMotionX", &JointRestrictions::angularMotionX);
    t.Field("angularMotionY", &JointRestrictions::angularMotionY);
    t.Field("angularMotionZ", &JointRestrictions::angularMotionZ);
}

RW_REGISTER(ZEVO_TrailerController, t) {
    t.Field("trailerWheels", &ZEVO_TrailerController::trailerWheels);
    t.Field("COM", &ZEVO_TrailerController::COM);
    t.Field("legs", &ZEVO_TrailerController::legs);
    t.Field("attacher", &ZEVO_TrailerController::attacher);
    t.Field("manualSetCameraDistanceAndHeight", &ZEVO_TrailerController::manualSetCameraDistanceAndHeight);
    t.Field("TPSDistance", &ZEVO_TrailerController::TPSDistance);
    t.Field("TPSHeight", &ZEVO_TrailerController::TPSHeight);
    t.Field("maxAngle", &ZEVO_TrailerController::maxAngle);
    t.Field("trailerConnectionPoint", &ZEVO_TrailerController::trailerConnectionPoint);
    t.Method("DetachTrailer", &ZEVO_TrailerController::DetachTrailer);
}

RW_REGISTER(ZEVO_TrailerAttacher, t) { t.Field("trigger", &ZEVO_TrailerAttacher::trigger); }

// --- joint restrictions ---

void ZEVO_TrailerController::JointRestrictions::Get(const rw::ConfigurableJoint& joint) {
    motionX = joint.xMotion;
    motionY = joint.yMotion;
    motionZ = joint.zMotion;
    angularMotionX = joint.angularXMotion;
    angularMotionY = joint.angularYMotion;
    angularMotionZ = joint.angularZMotion;
}

void ZEVO_TrailerController::JointRestrictions::Set(rw::ConfigurableJoint& joint) const {
    joint.xMotion = motionX;
    joint.yMotion = motionY;
    joint.zMotion = motionZ;
    joint.angularXMotion = angularMotionX;
    joint.angularYMotion = angularMotionY;
    joint.angularZMotion = angularMotionZ;
}

// With all six motions Free the joint restrains nothing, so an uncoupled trailer moves
// independently of it. The configured motions survive only in jointRestrictions.
void ZEVO_TrailerController::JointRestrictions::Reset(rw::ConfigurableJoint& joint) {
    joint.xMotion = joint.yMotion = joint.zMotion = Motion::Free;
    joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = Motion::Free;
}

// --- trailer ---

ZEVO_TrailerController::ZEVO_TrailerController() = default;
ZEVO_TrailerController::~ZEVO_TrailerController() = default;

rw::Rigidbody* ZEVO_TrailerController::Rigid() {
    // The lookup is repeated whenever the cached reference is empty, so a component added later is
    // still found. Callers must handle null.
    if (rw::Rigidbody* b = rigid_.Get()) return b;
    rigid_ = GetComponent<rw::Rigidbody>();
    return rigid_.Get();
}

rw::ConfigurableJoint* ZEVO_TrailerController::Joint() {
    if (rw::ConfigurableJoint* j = joint_.Get()) return j;
    joint_ = GetComponent<rw::ConfigurableJoint>();
    return joint_.Get();
}

glm::vec3 ZEVO_TrailerController::CenterPosition() {
    if (!centerPosition_.Get()) {
        // An existing child of this name is preferred to a new one, so its placement is respected.
        // A created marker is measured from the bounds once and then simply moves with the trailer
        // as its child.
        if (rw::Transform* existing = transform().Find("_CenterPosition")) {
            centerPosition_ = &existing->object();
            return existing->position();
        }
        rw::SceneObject* c = rw::SceneObject::Create("_CenterPosition", &transform());
        c->transform().SetPositionAndRotation(ZEVO_GetBounds::GetBoundsCenter(transform()), transform().rotation());
        centerPosition_ = c;
    }
    return centerPosition_->transform().position();
}

rw::Transform* ZEVO_TrailerController::TrailerConnectionPoint() {
    if (!trailerConnectionPoint.Get())
        if (rw::Transform* existing = transform().Find("ZEVO_TrailerConnectionPoint"))
            trailerConnectionPoint = &existing->object();
    if (!trailerConnectionPoint.Get()) {
        rw::SceneObject* c = rw::SceneObject::Create("ZEVO_TrailerConnectionPoint", &transform());
        c->transform().SetLocalPosition(glm::vec3(0.0f));
        c->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        trailerConnectionPoint = c;
    }
    rw::Transform* point = &trailerConnectionPoint->transform();
    const glm::vec3 local = point->localPosition();
    // This test runs on every call, not just after creation. A point at local zero counts as not
    // placed yet and moves to the attacher, while a point with any other local position is left
    // where it is.
    if (glm::dot(local, local) < 1e-10f)
        if (ZEVO_TrailerAttacher* own = attacher.Get()) point->SetPosition(own->transform().position());
    return point;
}

void ZEVO_TrailerController::TrailerConnectionPoint(rw::Transform* value) {
    // Passing null only drops the reference; the next read looks for the named child again or
    // creates one.
    trailerConnectionPoint = value ? &value->object() : nullptr;
}

namespace {

// The vehicle's trailer attacher add-on, when it has a registry and one.
ZEVO_TrailerAttacher* VehicleAttacher(ZEVO_CarController* vehicle) {
    ZEVO_OtherAddons* registry = vehicle ? vehicle->OtherAddonsManager() : nullptr;
    return registry ? registry->TrailAttacher() : nullptr;
}

}  // namespace

bool ZEVO_TrailerController::AttachTrailer(ZEVO_CarController* vehicle) {
    // The attached flag is refreshed only in the physics step, so right after coupling it can
    // still be false. The timer, set to 1 below, refuses a second coupling during that gap.
    if (!vehicle || attached || timer > 0.0f) return false;
    carController = vehicle;
    timer = 1.0f;
    if (ZEVO_TrailerAttacher* a = VehicleAttacher(vehicle)) a->attachedTrailer = this;
    if (rw::ConfigurableJoint* joint = Joint()) {
        joint->connectedBody = vehicle->Rigid();
        joint->autoConfigureConnectedAnchor = false;
        // Only the distance along the vehicle's length is kept. A coupling point at (0.1, 0.6,
        // -3.2) in vehicle space gives the anchor (0, 0, -3.2).
        const glm::vec3 local = vehicle->transform().InverseTransformPoint(TrailerConnectionPoint()->position());
        joint->connectedAnchor = glm::vec3(0.0f, 0.0f, local.z);
        // The motions come last, so that the restrictions take hold with the new body and anchor
        // already in place.
        jointRestrictions.Set(*joint);
    }
    if (rw::SceneObject* l = legs.Get()) l->SetActive(false);
    // A kinematic body ignores joint forces and would not follow the vehicle.
    if (rw::Rigidbody* body = Rigid()) body->isKinematic = false;
    return true;
}

void ZEVO_TrailerController::DetachTrailer() {
    // This must come before carController is cleared, since the attacher is found through the
    // vehicle. The vehicle's record is cleared only if it names this trailer, so another trailer's
    // entry survives.
    if (ZEVO_TrailerAttacher* a = VehicleAttacher(carController.Get()))
        if (a->attachedTrailer.Get() == this) a->attachedTrailer = nullptr;
    carController = nullptr;
    timer = 1.0f;
    if (rw::ConfigurableJoint* joint = Joint()) {
        joint->connectedBody = nullptr;
        joint->autoConfigureConnectedAnchor = false;
        joint->connectedAnchor = glm::vec3(0.0f);
        JointRestrictions::Reset(*joint);
    }
    if (rw::SceneObject* l = legs.Get()) l->SetActive(true);
}

void ZEVO_TrailerController::GetAllLights() {
    // Emptied first so that a repeated call does not list lamps twice.
    allLights.clear();
    for (ZEVO_Light* light : GetComponentsInChildren<ZEVO_Light>(true)) allLights.emplace_back(light);
}

void ZEVO_TrailerController::OnStarted() {
    if (rw::ConfigurableJoint* joint = Joint()) {
        // Saves the configured motions before DetachTrailer below sets all six to Free. In the
        // reverse order the saved copy would be Free as well, and coupling would no longer hold
        // the trailer.
        jointRestrictions.Get(*joint);
        joint->configuredInWorldSpace = true;
        joint->autoConfigureConnectedAnchor = false;
        joint->connectedAnchor = glm::vec3(0.0f);
        joint->connectedBody = nullptr;
    }
    // Brings the trailer into the same state as after an uncoupling, including the 1 s cooldown,
    // so it can't be coupled until that has run out.
    DetachTrailer();
    GetAllLights();
}

void ZEVO_TrailerController::OnPhysicsStep() {
    rw::ConfigurableJoint* joint = Joint();
    rw::Rigidbody* body = Rigid();
    // The joint is the source of truth here, so a change of its connected body shows in the flag
    // from the next physics step.
    attached = joint && joint->connectedBody.Get() != nullptr;
    if (attached && body)
        if (rw::SceneObject* com = COM.Get()) {
            const glm::vec3 local = transform().InverseTransformPoint(com->transform().position());
            const glm::vec3 d = local - body->centerOfMass();
            // The marker is read each step while coupled and may be moved at run time, but the
            // body is written only when the difference is 0.00001 m or more.
            if (glm::dot(d, d) >= 1e-10f) body->SetCenterOfMass(local);
        }

    // Coupled, the wheels roll free with the tow vehicle's throttle; otherwise
    // (dropped, or never coupled) they hold the trailer with the parking brake.
    ZEVO_CarController* vehicle = carController.Get();
    // Both conditions are needed: the joint may still have a body while the vehicle reference is
    // empty, and then the wheels brake.
    const bool towed = attached && vehicle;
    for (TrailerWheel& w : trailerWheels) {
        rw::WheelCollider* c = w.wheelCollider.Get();
        if (!c) continue;
        c->motorTorque = towed ? vehicle->throttleInput_V : 0.0f;
        c->brakeTorque = towed ? 0.0f : 5000.0f;
    }
    if (!vehicle || !body) return;

    // Jack-knife limit.
    const glm::vec3 fwd = vehicle->transform().InverseTransformDirection(transform().forward());
    const float angle = std::atan2(fwd.x, fwd.z) * rw::Mathf::Rad2Deg;
    if (std::fabs(angle) > maxAngle) {
        const float e = std::fabs(angle) - maxAngle;
        // The torque opposes the sign of the angle and grows with the excess. With a limit of 90,
        // an angle of 100 gives an excess of 10 and a push of -50 about the up axis. Acceleration
        // mode makes the effect independent of the trailer's mass.
        body->AddTorque(transform().up() * ((angle > 0.0f ? -e : e) * 5.0f), rw::ForceMode::Acceleration);
        // Removes 5 % of the spin per step beyond the limit, on all axes; after ten steps about 60
        // % is left. This keeps the push above from swinging the trailer back and forth.
        body->SetAngularVelocity(body->angularVelocity() * 0.95f);
    }
}

void ZEVO_TrailerController::OnFrame() {
    if (rw::Rigidbody* body = Rigid()) {
        const glm::vec3 v = body->velocity(), w = body->angularVelocity();
        // The thresholds are squared, so resting means below 0.1 m/s and 0.1 rad/s. The flag is
        // set before WheelAlign, which skips its work on a resting trailer.
        isSleeping = glm::dot(v, v) < 0.01f && glm::dot(w, w) < 0.01f;
    }
    if (timer > 0.0f) timer -= rw::Time::deltaTime();
    // The last subtraction usually overshoots, for example 0.01 - 0.016, and the clamp brings it
    // back to exactly 0.
    timer = rw::Mathf::Clamp(timer, 0.0f, 1.0f);
    WheelAlign();
    ZEVO_CarController* vehicle = carController.Get();
    for (const auto& ref : allLights)
        if (ZEVO_Light* light = ref.Get()) light->CarController(vehicle);
}

void ZEVO_TrailerController::WheelAlign() {
    if (isSleeping || trailerWheels.empty()) return;
    for (TrailerWheel& w : trailerWheels) {
        rw::WheelCollider* c = w.wheelCollider.Get();
        rw::SceneObject* model = w.wheelModel.Get();
        // A wheel without a model is skipped here only; the steering below needs just the
        // collider.
        if (!c || !model) continue;
        glm::vec3 pos;
        glm::quat rot;
        c->GetWorldPose(pos, rot);
        model->transform().SetPositionAndRotation(pos, rot);
    }

    rw::Rigidbody* body = Rigid();
    const float forwardSpeed = body ? transform().InverseTransformDirection(body->velocity()).z : 0.0f;
    float sum = 0.0f;
    int count = 0;
    for (TrailerWheel& w : trailerWheels) {
        rw::WheelCollider* c = w.wheelCollider.Get();
        if (!w.steering || !c) continue;
        rw::WheelHit hit;
        const float slip = c->GetGroundHit(hit) ? hit.sidewaysSlip : 0.0f;
        // The slip's sign is reversed unless the trailer rolls forward, so the correction turns
        // the other way in reverse. A wheel off the ground adds 0 but still counts in the average.
        sum += forwardSpeed > 0.0f ? slip : -slip;
        ++count;
    }
    // Without steering wheels the sum is 0 as well, and the division by zero is avoided. Slips of
    // 0.2 and 0.4 give a step of 0.3.
    const float step = count == 0 ? sum : sum / static_cast<float>(count);
    for (TrailerWheel& w : trailerWheels) {
        rw::WheelCollider* c = w.wheelCollider.Get();
        if (!w.steering || !c) continue;
        // The rest position must be stored before the collider is first shifted. The shift below
        // starts from it each time; starting from the current position would add up frame after
        // frame.
        if (!w.restRemembered) {
            w.localPosition = c->transform().localPosition();
            w.restRemembered = true;
        }
        // The step is added to the present angle, so the wheel keeps turning while it slips and
        // holds its angle once the slip is gone.
        c->steerAngle = rw::Mathf::Clamp(c->steerAngle + step, -w.maxSteerAngle, w.maxSteerAngle);
        const float side = w.localPosition.x < 0.0f ? -1.0f : 1.0f;
        // The collider moves with the steering as if on a shared pivot. At 20 degrees, a wheel
        // resting at x -1, z -4 goes to -1.2, -3.7, and one at x 1 goes to 0.8, -4.3. A wheel at x
        // 0 counts as the positive side.
        c->transform().SetLocalPosition({w.localPosition.x - 0.01f * c->steerAngle, w.localPosition.y,
                                         w.localPosition.z - 0.015f * c->steerAngle * side});
    }
}

// --- attacher ---

ZEVO_TrailerAttacher::ZEVO_TrailerAttacher() = default;
ZEVO_TrailerAttacher::~ZEVO_TrailerAttacher() = default;

ZEVO_TrailerController* ZEVO_TrailerAttacher::Trailer() {
    if (ZEVO_TrailerController* t = trailer_.Get()) return t;
    trailer_ = GetComponentInParent<ZEVO_TrailerController>(true);
    return trailer_.Get();
}

void ZEVO_TrailerAttacher::OnVolumeEnter(rw::Collider& col) {
    ZEVO_TrailerAttacher* other = col.object().GetComponent<ZEVO_TrailerAttacher>();
    // A vehicle's attacher has no trailer above it and gives null, so two vehicles touching each
    // other do nothing.
    ZEVO_TrailerController* trailer = other ? other->Trailer() : nullptr;
    if (!trailer) return;
    // Only a vehicle's attacher couples, and the trailer is recorded by the
    // coupling itself, so a refused attempt (cooldown, already towed) leaves
    // this vehicle without a trailer it does not tow.
    ZEVO_CarController* root = GetComponentInParent<ZEVO_CarController>(true);
    if (root) trailer->AttachTrailer(root);
}

void ZEVO_TrailerAttacher::RegisterInto(ZEVO_CarController& root) {
    // AttachTrailer finds this attacher through the registry. Without a registry, coupling still
    // works, but attachedTrailer is not filled in.
    if (ZEVO_OtherAddons* registry = ZEVO_OtherAddons::RegistryFor(root, *this)) registry->TrailAttacher(this);
}
