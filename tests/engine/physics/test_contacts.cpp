// Contact records and trigger volumes.
#include "PhysicsTest.hpp"

using namespace rwtest;

namespace {
// Recorder writes every contact and volume callback into a list of strings made of the event and
// the other collider's name, and the tests count those strings after running a number of steps. It
// sits on the moving body, on the zone or on both, so the two sides of a pair can be compared.
// Expected counts follow from the distances and speeds set up in each test.
struct Recorder : rw::Component {
    RW_TYPE(Recorder, rw::Component)
public:
    std::vector<std::string> log;
    std::vector<rw::Contact> begins;
    void OnContactBegin(const rw::Contact& c) override {
        // A copy is kept, so the contact's values can be checked after the steps that produced it.
        begins.push_back(c);
        log.push_back("begin " + c.collider->name());
    }
    void OnContactEnd(const rw::Contact& c) override { log.push_back("end " + c.collider->name()); }
    void OnVolumeEnter(rw::Collider& c) override { log.push_back("enter " + c.name()); }
    void OnVolumeStay(rw::Collider& c) override { log.push_back("stay " + c.name()); }
    void OnVolumeExit(rw::Collider& c) override { log.push_back("exit " + c.name()); }
    int Count(const std::string& s) const { return static_cast<int>(std::count(log.begin(), log.end(), s)); }
};
RW_REGISTER(Recorder, t) {}
}  // namespace

class ContactTest : public PhysicsScene {};

TEST_F(ContactTest, WallImpactReportsImpulseAndRelativeSpeed) {
    Box("Wall", {0, 1, 10}, {20, 4, 1});
    rw::SceneObject* body = Box("Body", {0, 1, 0}, {1, 1, 1}, 1000);
    auto* rb = body->GetComponent<rw::Rigidbody>();
    rb->useGravity = false;
    auto* rec = body->AddComponent<Recorder>();
    Steps(1);
    rb->SetVelocity({0, 0, 10});
    // The body's front face starts at z = 0.5 and the wall's face is at 9.5. At 10 m/s the 9 m gap
    // takes about 45 steps, so 60 include the impact.
    Steps(60);
    ASSERT_GE(rec->begins.size(), 1u);
    const rw::Contact& c = rec->begins.front();
    EXPECT_EQ(c.collider->name(), "Wall");
    EXPECT_NEAR(glm::length(c.relativeVelocity), 10.0f, 0.3f);
    // Stopping 1000 kg from 10 m/s takes an impulse of 10000; the tolerance allows for a little
    // bounce or leftover speed.
    EXPECT_NEAR(glm::length(c.impulse), 10000.0f, 1000.0f);
    EXPECT_LT(c.impulse.z, 0.0f);  // pushes the body back
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(c.GetContact(0).point.z, 9.5f, 0.15f);
    EXPECT_EQ(rec->Count("begin Wall"), 1);
}

TEST_F(ContactTest, TriggerEventsOncePerPairAndStep) {
    rw::SceneObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<rw::BoxCollider>()->isTrigger = true;
    auto* zoneRec = zone->AddComponent<Recorder>();
    rw::SceneObject* car = Box("Car", {0, 0, -6}, {1, 1, 1}, 10);
    // A second collider on the same body is a second pair.
    rw::SceneObject* part = rw::SceneObject::Create("Part", &car->transform());
    // Part has no body of its own, so its sphere belongs to the car's body and moves with it.
    part->AddComponent<rw::SphereCollider>()->radius = 0.3f;
    auto* rb = car->GetComponent<rw::Rigidbody>();
    rb->useGravity = false;
    auto* carRec = car->AddComponent<Recorder>();
    Steps(1);
    rb->SetVelocity({0, 0, 5});
    Steps(120);  // through the zone and out
    EXPECT_EQ(zoneRec->Count("enter Car"), 1);
    EXPECT_EQ(zoneRec->Count("exit Car"), 1);
    EXPECT_EQ(zoneRec->Count("enter Part"), 1);
    EXPECT_EQ(zoneRec->Count("exit Part"), 1);
    EXPECT_EQ(carRec->Count("enter Zone"), 2);  // once per collider of the body
    const int stays = zoneRec->Count("stay Car");
    // Car and zone overlap over 4 + 1 = 5 m of travel, which is about 50 steps at 5 m/s. Reporting
    // the pair twice per step would give about 100 and break the upper limit.
    EXPECT_GT(stays, 10);
    EXPECT_LT(stays, 60);
}

TEST_F(ContactTest, TriggerToTriggerNeedsABodyAndDisabledTriggersAreSilent) {
    rw::SceneObject* a = Box("A", {0, 0, 0}, {2, 2, 2});
    a->GetComponent<rw::BoxCollider>()->isTrigger = true;
    auto* recA = a->AddComponent<Recorder>();
    rw::SceneObject* b = Box("B", {0.5f, 0, 0}, {2, 2, 2});
    b->GetComponent<rw::BoxCollider>()->isTrigger = true;
    Steps(3);
    EXPECT_EQ(recA->Count("enter B"), 0);  // two static triggers never meet
    auto* rb = b->AddComponent<rw::Rigidbody>();
    rb->useGravity = false;
    Steps(3);
    EXPECT_EQ(recA->Count("enter B"), 1);
    a->GetComponent<rw::BoxCollider>()->SetEnabled(false);
    // Cleared after the collider is disabled, so the check covers just the three steps that
    // follow.
    recA->log.clear();
    Steps(3);
    EXPECT_TRUE(recA->log.empty());
}
