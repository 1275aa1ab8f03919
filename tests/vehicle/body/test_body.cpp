// Body tilt, detachable parts and street props.
#include <gtest/gtest.h>

#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/vehicle/core/VehicleCoreTest.hpp"
#include "vehicle/Others/ZEVO_BodyTilt.hpp"
#include "vehicle/Others/ZEVO_DetachablePart.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Prop.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace vehicletest {
namespace {

// Builds small cars in code and checks how tilt, damage and hits change their objects. Cars come
// from BareRoot, which leaves the root inactive, so colliders, joints and settings are in place
// before SetActive(true) and the first step bring the components to life. PartTest reuses TiltCar
// and hangs one part on the tilted body. Most checks then call OnCollision, OnRepair or
// OnContactBegin directly, so the hit strength is exact and no real crash has to be staged. Steps
// only lets delays run out; 50 steps are one second.
class BodyTest : public VehicleCoreTest {
protected:
    // A root with an add-on registry and a body-tilt add-on whose target is "Body".
    ZEVO_BodyTilt* TiltCar(rw::SceneObject*& root, rw::SceneObject*& body) {
        root = BareRoot();
        rw::SceneObject* addons = Child(root, "Addons");
        addons->AddComponent<ZEVO_OtherAddons>();
        ZEVO_BodyTilt* tilt = Child(addons, "BodyTilt")->AddComponent<ZEVO_BodyTilt>();
        body = Child(root, "Body", {0, 0.5f, 0});
        tilt->tiltTargets = {body};
        return tilt;
    }
};

TEST_F(BodyTest, TiltTargetsFollowYawAndPitchRatesWithinTheirLimits) {
    // Not attached to any object: TiltTargets is checked purely as a calculation from the angular
    // velocity and the direction of travel, with the default settings.
    ZEVO_BodyTilt tilt;
    struct Case {
        glm::vec3 w;
        bool backward;
        float pitch;
        float roll;
    };
    // Yaw rate 1 gives a roll of 3.75, so rate 2 would give 7.5 and is cut to 7. Pitch rate 0.1
    // gives 1.75, so rate 1 would give 17.5 and is cut to 3.5. Driving backward flips the sign of
    // the roll.
    for (Case c : {Case{{0, 1, 0}, false, 0.0f, 3.75f}, Case{{0, 2, 0}, false, 0.0f, 7.0f},
                   Case{{0, 1, 0}, true, 0.0f, -3.75f}, Case{{0.1f, 0, 0}, false, 1.75f, 0.0f},
                   Case{{1.0f, 0, 0}, false, 3.5f, 0.0f}, Case{{-1.0f, 0, 0}, false, -3.5f, 0.0f}}) {
        const glm::vec2 t = tilt.TiltTargets(c.w, c.backward);
        EXPECT_NEAR(t.x, c.pitch, 1e-4f) << c.w.x << " " << c.w.y;
        EXPECT_NEAR(t.y, c.roll, 1e-4f) << c.w.x << " " << c.w.y;
    }
}

TEST_F(BodyTest, TiltMovesTheBodyUnderItsPivotAndLeavesTheCollidersOutside) {
    rw::LogCapture log;
    rw::SceneObject *root, *body;
    ZEVO_BodyTilt* tilt = TiltCar(root, body);
    body->AddComponent<rw::BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
    rw::SceneObject* bumper = Child(body, "Bumper", {0, 0, 2});
    bumper->AddComponent<rw::SphereCollider>()->radius = 0.3f;
    bumper->AddComponent<rw::TerrainCollider>();
    tilt->tiltSmoothSpeed = 0.0f;
    root->SetActive(true);
    // There is no floor here, so without this the car would fall during the steps.
    root->GetComponent<rw::Rigidbody>()->useGravity = false;
    Steps(1);

    EXPECT_EQ(body->transform().parent(), tilt->_tiltRoot());
    // The body now moves under the pivot, so no collider may remain below it; the shapes are
    // looked up in a separate holder beneath the tilt object instead.
    EXPECT_TRUE(body->GetComponentsInChildren<rw::Collider>(true).empty());
    rw::Transform* holderT = tilt->transform().Find("Body_Colliders");
    rw::SceneObject* holder = holderT ? &holderT->object() : nullptr;
    ASSERT_NE(holder, nullptr);
    auto boxes = holder->GetComponentsInChildren<rw::BoxCollider>(true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->size, glm::vec3(1.8f, 0.6f, 4.0f));
    EXPECT_EQ(holder->GetComponentsInChildren<rw::SphereCollider>(true).size(), 1u);
    // The sphere on the same bumper is carried over; the terrain collider is reported, and exactly
    // once.
    EXPECT_EQ(log.Count("[CarTilt] Unsupported collider type 'TerrainCollider' on 'Bumper'"), 1);

    // Without smoothing the pivot takes the target in the same frame.
    root->GetComponent<rw::Rigidbody>()->SetAngularVelocity({0, 1, 0});
    Steps(1);
    EXPECT_NEAR(tilt->_currentTiltEuler.z, 3.75f, 0.2f);
}

// Adds a hood-shaped part to the tilting car. Each call to Part builds a new car, so damage never
// carries over between cases.
class PartTest : public BodyTest {
protected:
    ZEVO_DetachablePart* Part(ZEVO_DetachablePart::DetachablePartType type, bool withJoint = true) {
        rw::SceneObject *root, *body;
        TiltCar(root, body);
        rw::SceneObject* partObject = Child(body, "Hood", {0, 0.3f, 1.5f});
        partObject->AddComponent<rw::Rigidbody>()->mass = 10;
        partObject->AddComponent<rw::BoxCollider>()->size = {1.5f, 0.05f, 1.0f};
        if (withJoint) {
            auto* joint = partObject->AddComponent<rw::ConfigurableJoint>();
            joint->connectedBody = root->GetComponent<rw::Rigidbody>();
            // The box is 1 long in z, so this puts the hinge on its rear edge.
            joint->anchor = {0, 0, -0.5f};
            // Limited differs from Locked, which lets the tests tell a joint that was given its
            // authored motions back from one held shut.
            joint->angularXMotion = rw::ConfigurableJointMotion::Limited;
        }
        ZEVO_DetachablePart* part = partObject->AddComponent<ZEVO_DetachablePart>();
        part->partType = type;
        root->SetActive(true);
        // A kinematic root stays where it is, so the car does not fall while delays are stepped
        // through.
        root->GetComponent<rw::Rigidbody>()->isKinematic = true;
        Steps(1);
        return part;
    }
};

TEST_F(PartTest, HitsLoosenThenBreakOffAPartByItsWeight) {
    using T = ZEVO_DetachablePart::DetachablePartType;
    struct Case {
        T type;
        bool weighting;
        float hit;
        float strength;
    };
    // Strength starts at 100. A hit of 10 costs the hood 50, the front bumper 75 and the door 40;
    // with weighting off, the bumper loses 50 like the hood.
    for (Case c : {Case{T::Hood, true, 10, 50}, Case{T::Bumper_F, true, 10, 25}, Case{T::Door, true, 10, 60},
                   Case{T::Bumper_F, false, 10, 50}}) {
        ZEVO_DetachablePart* part = Part(c.type);
        part->useDamageWeighting = c.weighting;
        part->OnCollision(c.hit);
        EXPECT_NEAR(part->strength, c.strength, 1e-4f);
        EXPECT_FALSE(part->broken);
    }
    // Two hits of 10 walk the hood through its stages: 100 to 50 loosens it, 50 to 0 breaks it
    // off, which unparents it and frees its joint.
    ZEVO_DetachablePart* hood = Part(T::Hood);
    hood->OnCollision(10);
    EXPECT_EQ(hood->Joint()->angularXMotion, rw::ConfigurableJointMotion::Limited) << "loose: authored motions";
    hood->OnCollision(10);
    EXPECT_TRUE(hood->broken);
    EXPECT_EQ(hood->transform().parent(), nullptr);
    EXPECT_EQ(hood->Joint()->xMotion, rw::ConfigurableJointMotion::Free);
    hood->OnCollision(10);  // a broken part takes no more damage
    EXPECT_EQ(hood->strength, 0.0f);
}

TEST_F(PartTest, ANonDetachablePartStaysLooseAndRepairBringsABrokenPartBack) {
    using T = ZEVO_DetachablePart::DetachablePartType;
    ZEVO_DetachablePart* door = Part(T::Door);
    door->isDetachable = false;
    // Far more than the door can take, so this also shows that strength stops at 0 instead of
    // going negative.
    door->OnCollision(100);
    EXPECT_EQ(door->strength, 0.0f);
    EXPECT_FALSE(door->broken);

    ZEVO_DetachablePart* hood = Part(T::Hood);
    // Taken before the hit, because breaking off clears the parent that the repair has to restore.
    rw::Transform* parent = hood->transform().parent();
    const glm::vec3 local = hood->transform().localPosition();
    hood->OnCollision(20);
    ASSERT_TRUE(hood->broken);
    Steps(50);  // 1 s: repaired before the 5 s hide step
    hood->OnRepair();
    // Another 6 s, well past the 5 s mark, so a hide step that survived the repair would have
    // shown itself by now.
    Steps(300);
    EXPECT_TRUE(hood->object().activeSelf()) << "repaired within the delay: stays visible";
    EXPECT_EQ(hood->transform().parent(), parent);
    EXPECT_NEAR(glm::distance(hood->transform().localPosition(), local), 0.0f, 1e-3f);
    EXPECT_EQ(hood->strength, 100.0f);
    EXPECT_EQ(hood->Joint()->angularXMotion, rw::ConfigurableJointMotion::Locked);
}

TEST_F(PartTest, WithoutAJointThePartWarnsAndSwitchesOff) {
    // Must exist before Part runs, since the warning is logged while the part comes to life.
    rw::LogCapture log;
    ZEVO_DetachablePart* part = Part(ZEVO_DetachablePart::DetachablePartType::Hood, false);
    EXPECT_TRUE(log.Contains("Configurable Joint not found for Hood!", rw::LogLevel::Warning));
    EXPECT_FALSE(part->enabled());
    part->OnCollision(10);
    EXPECT_EQ(part->strength, 100.0f);
}

TEST_F(BodyTest, PropsGoOnTheirLayerIgnoreWheelsAndVanishAfterHardHits) {
    const int wheelMask = 1 << rw::Layers::Define("ZEVO_WheelCollider");
    struct Case {
        float impulse;
        float delay;
        bool removed;
    };
    // An impulse of 100 is just enough and 99.9 is not. A delay of 0 turns removal off, so even
    // 500 leaves the prop standing.
    for (Case c : {Case{100.0f, 3.0f, true}, Case{99.9f, 3.0f, false}, Case{500.0f, 0.0f, false}}) {
        rw::SceneObject* cone = rw::SceneObject::Create("Cone");
        cone->SetActive(false);
        cone->AddComponent<rw::Rigidbody>();
        auto* collider = cone->AddComponent<rw::BoxCollider>();
        auto* prop = cone->AddComponent<ZEVO_Prop>();
        prop->destroyAfterCollision = c.delay;
        cone->SetActive(true);
        EXPECT_EQ(cone->layer(), rw::Layers::NameToLayer("ZEVO_Prop"));
        EXPECT_TRUE(collider->excludeLayers & wheelMask);
        rw::Contact hit;
        hit.impulse = {c.impulse, 0, 0};
        prop->OnContactBegin(hit);
        // The prop may be destroyed during the steps, so its fate is read through a Ref, which
        // then gives null, and not through the raw pointer.
        rw::Ref<rw::SceneObject> ref(cone);
        Steps(200);  // 4 s
        EXPECT_EQ(ref.Get() == nullptr, c.removed) << "impulse " << c.impulse << " delay " << c.delay;
    }
}

}  // namespace
}  // namespace vehicletest
