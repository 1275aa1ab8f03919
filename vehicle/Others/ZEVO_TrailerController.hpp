// A towable trailer: a separate body with its own wheels, joined to a tow
// vehicle by the configurable joint on its root. Couples and uncouples, drives
// and brakes its wheels, steers its steering wheels from their slip, keeps the
// jack-knife angle within a limit, lets its lamps follow the tow vehicle's
// light switches and offers the camera a centre point and distances.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Physics.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_CarController;
class ZEVO_TrailerAttacher;
class ZEVO_Light;

class ZEVO_TrailerController : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_TrailerController, ZEVO_GenericComponent)
public:
    struct TrailerWheel {
        rw::Ref<rw::WheelCollider> wheelCollider;
        rw::Ref<rw::SceneObject> wheelModel;
        bool steering = false;
        float maxSteerAngle = 40.0f;    // degrees
        glm::vec3 localPosition{0.0f};  // m, the collider's rest position (remembered on first use)
        bool restRemembered = false;
        static void Reflect(rw::TypeBuilder<TrailerWheel>& t);
    };

    // The six joint motions restored when coupling.
    struct JointRestrictions {
        using Motion = rw::ConfigurableJointMotion;
        Motion motionX = Motion::Free;
        Motion motionY = Motion::Free;
        Motion motionZ = Motion::Free;
        Motion angularMotionX = Motion::Limited;
        Motion angularMotionY = Motion::Free;
        Motion angularMotionZ = Motion::Limited;
        // Copies the joint's six motions in.
        void Get(const rw::ConfigurableJoint& joint);
        // Writes the six motions to the joint.
        void Set(rw::ConfigurableJoint& joint) const;
        // Makes all six of the joint's motions Free.
        static void Reset(rw::ConfigurableJoint& joint);
        static void Reflect(rw::TypeBuilder<JointRestrictions>& t);
    };

    ZEVO_TrailerController();
    ~ZEVO_TrailerController() override;

    rw::Ref<ZEVO_CarController> carController;  // the tow vehicle while coupled
    std::vector<TrailerWheel> trailerWheels;
    rw::Ref<rw::SceneObject> COM;                   // centre-of-mass marker
    rw::Ref<rw::SceneObject> legs;                  // support legs, shown while uncoupled
    bool isSleeping = false;                        // body practically at rest
    float timer = 0.0f;                             // s, re-coupling cooldown 0..1
    rw::Ref<ZEVO_TrailerAttacher> attacher;         // the trailer's own attacher
    bool attached = false;                          // the joint has a connected body
    bool manualSetCameraDistanceAndHeight = false;  // the camera uses the two values below
    float TPSDistance = 20.0f;                      // m, camera distance while towed
    float TPSHeight = 6.0f;                         // m, camera height while towed
    float maxAngle = 90.0f;                         // degrees, jack-knife limit
    JointRestrictions jointRestrictions;
    rw::Ref<rw::SceneObject> trailerConnectionPoint;  // coupling point (cache behind TrailerConnectionPoint)
    std::vector<rw::Ref<ZEVO_Light>> allLights;

    // The rigid body and the joint on the trailer's own object (cached).
    rw::Rigidbody* Rigid();
    rw::ConfigurableJoint* Joint();
    // World position of the child "_CenterPosition", created on first read at
    // the centre of the trailer's renderer bounds.
    glm::vec3 CenterPosition();
    // The coupling point (child "ZEVO_TrailerConnectionPoint", created when
    // missing and moved to the trailer's attacher while still at local zero).
    rw::Transform* TrailerConnectionPoint();
    void TrailerConnectionPoint(rw::Transform* value);

    // Couples the trailer to the vehicle; refused while coupled or during the
    // cooldown. True when this call coupled it.
    bool AttachTrailer(ZEVO_CarController* vehicle);
    // Uncouples: frees the joint, shows the legs and starts the cooldown.
    void DetachTrailer();
    // Collects every lamp below the trailer, inactive ones included.
    void GetAllLights();

    void OnStarted() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    void WheelAlign();

    rw::Ref<rw::Rigidbody> rigid_;
    rw::Ref<rw::ConfigurableJoint> joint_;
    rw::Ref<rw::SceneObject> centerPosition_;
};

// The coupling trigger, placed both on a vehicle (as an add-on of its registry)
// and on a trailer: when the vehicle's attacher touches a trailer's attacher
// the trailer couples to that vehicle.
class ZEVO_TrailerAttacher : public ZEVO_Component {
    RW_TYPE(ZEVO_TrailerAttacher, ZEVO_Component)
public:
    ZEVO_TrailerAttacher();
    ~ZEVO_TrailerAttacher() override;

    rw::Ref<rw::BoxCollider> trigger;                 // the coupling volume
    rw::Ref<ZEVO_TrailerController> attachedTrailer;  // the trailer this vehicle tows

    // The trailer above this attacher (inactive parents included), cached.
    ZEVO_TrailerController* Trailer();

    void OnVolumeEnter(rw::Collider& col) override;

protected:
    void RegisterInto(ZEVO_CarController& root) override;

private:
    rw::Ref<ZEVO_TrailerController> trailer_;
};
