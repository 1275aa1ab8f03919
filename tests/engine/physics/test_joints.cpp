// The configurable joint and the parent constraint.
#include "PhysicsTest.hpp"

using namespace rwtest;

// Checks how a configurable joint holds, limits or frees a body, how it takes a change of partner
// at run time and snaps under load, and how a parent constraint carries a body along with its
// source. Each test builds boxes, sets fields on the component, advances the world with Steps and
// then reads poses or velocities. A changed field is judged only after further steps, and one step
// is 0.02 s.
class JointTest : public PhysicsScene {};

TEST_F(JointTest, LockedLimitedAndFreeMotions) {
    // A body hung on a world anchor 1 m above it, pushed sideways each case.
    struct Case {
        rw::ConfigurableJointMotion linear;
        float limit;
        float maxDrift;  // metres along X after the push
        float minDrift;
    } cases[] = {
        {rw::ConfigurableJointMotion::Locked, 0, 0.02f, 0},
        {rw::ConfigurableJointMotion::Limited, 0.5f, 0.55f, 0.4f},
        {rw::ConfigurableJointMotion::Free, 0, 100, 1.5f},
    };
    for (const auto& c : cases) {
        rw::SceneObject* o = Box("Hung", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 1);
        auto* rb = o->GetComponent<rw::Rigidbody>();
        rb->useGravity = false;
        auto* j = o->AddComponent<rw::ConfigurableJoint>();
        j->xMotion = j->yMotion = j->zMotion = c.linear;
        j->angularXMotion = j->angularYMotion = j->angularZMotion = rw::ConfigurableJointMotion::Locked;
        j->linearLimit.limit = c.limit;
        Steps(1);
        rb->SetVelocity({2, 0, 0});
        // 60 steps are 1.2 s, so an unhindered body covers about 2.4 m at 2 m/s. That is why only
        // the free case must pass 1.5 m, while the limited one has to stop near 0.5 m.
        Steps(60);
        const float dx = o->transform().position().x;
        EXPECT_LE(dx, c.maxDrift) << static_cast<int>(c.linear);
        EXPECT_GE(dx, c.minDrift) << static_cast<int>(c.linear);
        // The next case spawns its box at the same spot, so this one has to be gone first; the
        // step lets the removal take effect.
        rw::Object::Destroy(o);
        Steps(1);
    }
}

TEST_F(JointTest, ConnectedBodyChangesAtRunTimeAndTheJointCanBeRemoved) {
    rw::SceneObject* car = Box("Car", {0, 5, 0}, {2, 1, 4}, 1000);
    car->GetComponent<rw::Rigidbody>()->useGravity = false;
    rw::SceneObject* trailer = Box("Trailer", {0, 5, -4}, {2, 1, 3}, 500);
    auto* trb = trailer->GetComponent<rw::Rigidbody>();
    trb->useGravity = false;
    auto* j = trailer->AddComponent<rw::ConfigurableJoint>();
    // In the trailer's own space: -4 + 2 puts the anchor at z = -2, on the rear face of the 4 m
    // long car.
    j->anchor = {0, 0, 2};
    j->xMotion = j->yMotion = j->zMotion = rw::ConfigurableJointMotion::Locked;
    Steps(1);
    // The joint has already run one step without a partner, so this tests re-targeting a live
    // joint rather than its first setup.
    j->connectedBody = car->GetComponent<rw::Rigidbody>();
    car->GetComponent<rw::Rigidbody>()->SetVelocity({0, 0, 3});
    Steps(50);
    // Sharing momentum gives 1000 × 3 / 1500 = 2 m/s, so after 1 s the trailer should be near z =
    // -2, well past the -3 mark.
    EXPECT_GT(trailer->transform().position().z, -3.0f);  // towed
    const float gap = car->transform().position().z - trailer->transform().position().z;
    EXPECT_NEAR(gap, 4.0f, 0.05f);
    // No connected body and all axes free: no constraint at all.
    j->connectedBody = nullptr;
    j->xMotion = j->yMotion = j->zMotion = rw::ConfigurableJointMotion::Free;
    j->angularXMotion = j->angularYMotion = j->angularZMotion = rw::ConfigurableJointMotion::Free;
    // The car is still rolling, so any leftover link to it would drag the trailer away from rest.
    trb->SetVelocity({0, 0, 0});
    Steps(20);
    EXPECT_NEAR(trb->velocity().z, 0.0f, 1e-3f);
    // Removed and re-added.
    rw::Object::Destroy(j);
    Steps(1);
    auto* j2 = trailer->AddComponent<rw::ConfigurableJoint>();
    j2->xMotion = j2->yMotion = j2->zMotion = rw::ConfigurableJointMotion::Locked;
    trb->SetVelocity({0, 0, 2});
    Steps(20);
    EXPECT_LT(glm::length(trb->velocity()), 0.05f);
}

TEST_F(JointTest, BreakForceBreaksTheJoint) {
    rw::SceneObject* o = Box("Part", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 10);
    auto* j = o->AddComponent<rw::ConfigurableJoint>();
    j->xMotion = j->yMotion = j->zMotion = rw::ConfigurableJointMotion::Locked;
    j->breakForce = 50;  // weighs 98 N
    Steps(20);
    EXPECT_EQ(o->GetComponent<rw::ConfigurableJoint>(), nullptr);
    // Free fall over 20 steps (0.4 s) is about 0.8 m, which leaves room for the joint to hold for
    // a few steps before it gives way.
    EXPECT_LT(o->transform().position().y, 4.9f);
}

TEST_F(JointTest, ParentConstraintFollowsOnChosenAxes) {
    rw::SceneObject* pivot = rw::SceneObject::Create("Pivot");
    pivot->transform().SetPositionAndRotation({10, 2, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    rw::SceneObject* part = Box("Part", {0, 0, 0}, {1, 1, 1}, 5);
    part->GetComponent<rw::Rigidbody>()->useGravity = false;
    auto* pc = part->AddComponent<rw::ParentConstraint>();
    pc->source = pivot;
    pc->translationOffset = {0, 0, 1};  // 1 m ahead of the pivot: +X after its yaw
    // Y is left out, so the part keeps its own height of 0 although the pivot is at 2.
    pc->translationAxis = rw::AxisX | rw::AxisZ;
    Steps(2);
    const glm::vec3 p = part->transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(part->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
    pc->constraintActive = false;
    // An active constraint would now pull the part to x = 21.
    pivot->transform().SetPosition({20, 2, 0});
    Steps(2);
    EXPECT_NEAR(part->transform().position().x, 11.0f, 1e-3f);
}
