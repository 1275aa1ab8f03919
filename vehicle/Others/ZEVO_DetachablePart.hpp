// Detachable body panels (hood, trunk, doors, bumpers): each has its own rigid
// body on a configurable joint to the body. Hits lower its strength: at the
// loose point it swings within its authored joint limits, at the detach point
// it breaks off as a free body and is hidden a few seconds later. Repair puts
// it back. While intact it follows the body-tilt pivot through a parent constraint.
#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Routine.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Base/ZEVO_GenericComponent.hpp"

// The authored joint settings and the part's original place, for repair.
class ZEVO_Joint {
public:
    rw::Ref<rw::Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};  // m, the part's local space
    glm::vec3 axis{1, 0, 0};
    rw::ConfigurableJointMotion jointMotionAngularX = rw::ConfigurableJointMotion::Locked;
    rw::ConfigurableJointMotion jointMotionAngularY = rw::ConfigurableJointMotion::Locked;
    rw::ConfigurableJointMotion jointMotionAngularZ = rw::ConfigurableJointMotion::Locked;
    rw::ConfigurableJointMotion jointMotionX = rw::ConfigurableJointMotion::Locked;
    rw::ConfigurableJointMotion jointMotionY = rw::ConfigurableJointMotion::Locked;
    rw::ConfigurableJointMotion jointMotionZ = rw::ConfigurableJointMotion::Locked;
    rw::SoftJointLimit linearLimit;
    rw::SoftJointLimit lowAngularXLimit;
    rw::SoftJointLimit highAngularXLimit;
    rw::SoftJointLimit angularYLimit;
    rw::SoftJointLimit angularZLimit;
    glm::vec3 orgLocalPosition{0.0f};  // m
    glm::quat orgLocalRotation{1, 0, 0, 0};
    rw::Ref<rw::SceneObject> orgParent;  // the object the part hung under

    // Snapshot of the joint's settings and of its object's local pose and parent.
    void GetProperties(rw::ConfigurableJoint* joint);
    // Back under the original parent at the original pose, with the stored settings.
    void SetProperties(rw::ConfigurableJoint* joint);
    static void LockPart(rw::ConfigurableJoint* joint);
    static void LoosePart(rw::ConfigurableJoint* joint);
    // The six stored motions onto the joint.
    void ApplyMotions(rw::ConfigurableJoint* joint) const;
};

class ZEVO_DetachablePart : public ZEVO_Component {
    RW_TYPE(ZEVO_DetachablePart, ZEVO_Component)
public:
    enum class DetachablePartType { Hood, Trunk, Door, Bumper_F, Bumper_R, Other };

    ZEVO_DetachablePart();
    ~ZEVO_DetachablePart() override;

    rw::Ref<rw::ConfigurableJoint> joint;
    rw::Ref<rw::Rigidbody> rigid;
    ZEVO_Joint jointProperties;
    rw::Ref<rw::SceneObject> COM;  // optional centre-of-mass marker
    std::vector<rw::Ref<rw::Collider>> partColliders;
    DetachablePartType partType = DetachablePartType::Hood;
    bool lockAtStart = true;
    float strength = 100.0f;     // 0..100
    float orgStrength = 100.0f;  // restored by repair
    bool isDetachable = true;
    int loosePoint = 50;                  // loose at or below this strength
    int detachPoint = 0;                  // breaks off at or below this strength
    float deactiveAfterSeconds = 5.0f;    // s before a broken-off part is hidden
    glm::vec3 addTorqueAfterLoose{0.0f};  // N·m per m/s of local forward speed while loose
    bool useDamageWeighting = true;
    bool broken = false;

    // Damage weight of each part type.
    static const std::map<DetachablePartType, float>& damageMultipliers();

    rw::ConfigurableJoint* Joint();
    void Joint(rw::ConfigurableJoint* value) { joint = value; }
    rw::Rigidbody* Rigid();

    void OnCreated() override;
    void OnFrame() override;
    // A weighted hit from the damage module.
    void OnCollision(float impulse);
    void OnRepair();
    void CheckJoint();
    void CreatePivot();
    void GetJointProperties();
    rw::Routine DisablePart(float delay);
    rw::Routine FixInterpolation();
};

template <>
struct rw::EnumNames<ZEVO_DetachablePart::DetachablePartType> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 6> names{"Hood", "Trunk", "Door", "Bumper_F", "Bumper_R", "Other"};
};

// A small holder around a parent constraint (for scenes and authoring tools).
class ZEVO_ParentConst : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_ParentConst, ZEVO_GenericComponent)
public:
    rw::Ref<rw::ParentConstraint> parentConstraint;

    // Cached, else the one on this object, else a new one.
    rw::ParentConstraint* ParentConstraint();
    // Hands every direct child to this object's parent, then destroys this object.
    void Restore();
};
