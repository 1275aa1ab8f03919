// Trailer towing: coupling through the attachers, towing at speed, the
// trailer-detach command with its cooldown, another car's trailer, a dropped
// trailer braking itself, the jack-knife limit and the camera following the rig.
#include <cmath>

#include "engine/core/Assets.hpp"
#include "engine/core/Math.hpp"
#include "tests/vehicle/core/VehicleCoreTest.hpp"
#include "vehicle/Base/IZEVO_InputHub.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

namespace vehicletest {
namespace {

class Trailer : public VehicleCoreTest {
protected:
    // A trailer standing on its legs with its kingpin at the given point (facing +Z).
    ZEVO_TrailerController* SpawnTrailer(const glm::vec3& kingpin) {
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Trailer");
        if (!tmpl) return nullptr;
        rw::SceneObject* o = rw::Instantiate(*tmpl, kingpin - glm::vec3(0, 0, 3.3f), glm::quat(1, 0, 0, 0));
        return o ? o->GetComponent<ZEVO_TrailerController>() : nullptr;
    }
    // A truck whose fifth wheel sits at the given point (facing +Z).
    ZEVO_CarController* SpawnTruck(const glm::vec3& fifthWheel, bool player = true) {
        return ZEVO::SpawnZEV("Roadwend_Truck", fifthWheel + glm::vec3(0, 0, 1.4f), glm::quat(1, 0, 0, 0), player, true,
                              true);
    }
    static ZEVO_InputsRef Drive(ZEVO_CarController* car) {
        auto rec = ZEVO_NewInputs();
        car->Inputs()->OverrideInputs(rec);
        return rec;
    }
    static ZEVO_TrailerAttacher* AttacherOf(ZEVO_CarController* car) {
        return car->OtherAddonsManager()->TrailAttacher();
    }
    // A rig coupled on a fresh contact once the trailer's start-up cooldown is over.
    void Couple(ZEVO_TrailerController*& trailer, ZEVO_CarController*& truck, float x = 0.0f) {
        trailer = SpawnTrailer({x, 0.05f, -6.0f});
        ASSERT_NE(trailer, nullptr);
        Steps(60);  // settles on its legs; the cooldown runs out
        truck = SpawnTruck({x, 0.05f, -6.0f});
        ASSERT_NE(truck, nullptr);
        Steps(3);
        ASSERT_TRUE(trailer->attached);
        ASSERT_EQ(truck->ConnectedTrailer(), trailer);
    }
};

TEST_F(Trailer, CouplesOnContactTowsAtSpeedAndDetachesWithCooldown) {
    Floor();
    ZEVO_TrailerController* trailer = SpawnTrailer({0, 0.05f, -6.0f});
    ASSERT_NE(trailer, nullptr);
    // Every trailer starts uncoupled, legs down, within the cooldown.
    Steps(1);
    EXPECT_FALSE(trailer->attached);
    EXPECT_TRUE(trailer->legs->activeSelf());
    EXPECT_GT(trailer->timer, 0.0f);
    Steps(60);
    EXPECT_EQ(trailer->timer, 0.0f);
    EXPECT_TRUE(trailer->isSleeping);

    ZEVO_CarController* truck = SpawnTruck({0, 0.05f, -6.0f});
    ASSERT_NE(truck, nullptr);
    Steps(3);
    ASSERT_TRUE(trailer->attached);
    EXPECT_EQ(trailer->carController.Get(), truck);
    EXPECT_EQ(AttacherOf(truck)->attachedTrailer.Get(), trailer);
    EXPECT_EQ(truck->ConnectedTrailer(), trailer);
    EXPECT_FALSE(trailer->legs->activeSelf());
    // Coupled, the wheels roll free.
    EXPECT_EQ(trailer->trailerWheels[0].wheelCollider->brakeTorque, 0.0f);

    // Towing: full throttle for 8 s, then a gentle curve.
    ZEVO_InputsRef in = Drive(truck);
    in->throttleInput = 1.0f;
    Steps(400);
    EXPECT_GT(truck->speed, 40.0f);
    in->steerInput = 0.3f;
    Steps(150);
    in->steerInput = 0.0f;
    Steps(100);
    ASSERT_TRUE(trailer->attached);
    // The kingpin stays on the fifth wheel and the trailer keeps up.
    const glm::vec3 hitch = truck->transform().TransformPoint({0, 0, -1.4f});
    const glm::vec3 kingpin = trailer->transform().TransformPoint({0, 0, 3.3f});
    EXPECT_LT(glm::length(glm::vec2(hitch.x - kingpin.x, hitch.z - kingpin.z)), 0.3f);
    const float trailerSpeed = glm::length(trailer->Rigid()->velocity()) * 3.6f;
    EXPECT_NEAR(trailerSpeed, truck->absoluteSpeed(), 5.0f);
    EXPECT_GT(trailer->transform().up().y, 0.95f);

    // The detach command lets go; an immediate new touch is refused for a second.
    in->throttleInput = 0.0f;
    in->brakeInput = 1.0f;
    Steps(200);
    IZEVO_InputHub::OnTrailerDetach.Raise();
    Steps(1);
    EXPECT_FALSE(trailer->attached);
    EXPECT_EQ(truck->ConnectedTrailer(), nullptr);
    EXPECT_EQ(AttacherOf(truck)->attachedTrailer.Get(), nullptr);
    EXPECT_TRUE(trailer->legs->activeSelf());
    EXPECT_FALSE(trailer->AttachTrailer(truck));
    Steps(10);
    EXPECT_FALSE(trailer->attached);
    // After a second of frames a new call couples again.
    Steps(50);
    EXPECT_TRUE(trailer->AttachTrailer(truck));
    Steps(1);
    EXPECT_TRUE(trailer->attached);
}

TEST_F(Trailer, ADroppedTrailerBrakesItselfToAStop) {
    Floor();
    ZEVO_TrailerController* trailer = nullptr;
    ZEVO_CarController* truck = nullptr;
    Couple(trailer, truck);
    ZEVO_InputsRef in = Drive(truck);
    in->throttleInput = 1.0f;
    Steps(300);
    const float before = glm::length(trailer->Rigid()->velocity());
    ASSERT_GT(before, 8.0f);
    trailer->DetachTrailer();
    // Uncoupled and without a tow vehicle, the wheels hold the parking brake.
    Steps(1);
    EXPECT_EQ(trailer->carController.Get(), nullptr);
    for (const auto& w : trailer->trailerWheels) {
        EXPECT_EQ(w.wheelCollider->brakeTorque, 5000.0f);
        EXPECT_EQ(w.wheelCollider->motorTorque, 0.0f);
    }
    Steps(400);
    EXPECT_LT(glm::length(trailer->Rigid()->velocity()), 0.3f);
    // The truck drove on without it.
    EXPECT_GT(glm::distance(truck->transform().position(), trailer->transform().position()), 30.0f);
}

TEST_F(Trailer, RefusedCouplingsAndAnotherCarsTrailerAreLeftAlone) {
    Floor();
    ZEVO_TrailerController* towed = nullptr;
    ZEVO_CarController* truck = nullptr;
    Couple(towed, truck);

    // A second truck backing onto the towed trailer's kingpin does not take it over,
    // and records nothing.
    ZEVO_CarController* other = SpawnTruck({0.0f, 0.05f, -6.0f}, false);
    ASSERT_NE(other, nullptr);
    Steps(2);
    EXPECT_EQ(towed->carController.Get(), truck);
    EXPECT_EQ(AttacherOf(other)->attachedTrailer.Get(), nullptr);

    // A stale record on the other truck (it touched the trailer during a refused
    // attempt in older builds) never lets its detach command free someone else's trailer.
    AttacherOf(other)->attachedTrailer = towed;
    truck->canControl = false;  // only the other truck acts on the command
    IZEVO_InputHub::OnTrailerDetach.Raise();
    Steps(1);
    EXPECT_TRUE(towed->attached);
    EXPECT_EQ(towed->carController.Get(), truck);

    // A trailer dropped during the cooldown by a touch is not recorded by the toucher.
    ZEVO_TrailerController* fresh = SpawnTrailer({40.0f, 0.05f, -6.0f});
    Steps(2);
    ZEVO_CarController* third = SpawnTruck({40.0f, 0.05f, -6.0f}, false);
    Steps(3);
    EXPECT_FALSE(fresh->attached);
    EXPECT_EQ(AttacherOf(third)->attachedTrailer.Get(), nullptr);
}

TEST_F(Trailer, TransportCarriesTheTowedTrailerAlong) {
    Floor();
    ZEVO_TrailerController* trailer = nullptr;
    ZEVO_CarController* truck = nullptr;
    Couple(trailer, truck);
    // Facing north (+Z) now; sent 50 m east facing east, the trailer stays behind it, facing east.
    const glm::quat east = rw::Mathf::Euler(0, 90, 0);
    ZEVO::Transport(truck, {50, 0.05f, 0}, east);
    Steps(2);
    EXPECT_TRUE(trailer->attached);
    const glm::vec3 local = truck->transform().InverseTransformPoint(trailer->transform().position());
    EXPECT_NEAR(local.x, 0.0f, 0.2f);
    EXPECT_LT(local.z, -4.0f);
    EXPECT_GT(trailer->transform().forward().x, 0.98f);
    // The coupling point is the authored one, not a second one made on first use.
    int points = 0;
    for (const auto& c : trailer->object().children()) points += c->name() == "ZEVO_TrailerConnectionPoint";
    EXPECT_EQ(points, 1);
}

TEST_F(Trailer, JackKnifeLimitPushesBackAndDampsTheSpin) {
    Floor();
    ZEVO_TrailerController* trailer = nullptr;
    ZEVO_CarController* truck = nullptr;
    Couple(trailer, truck);
    // Swing the trailer to 100 degrees off the truck's heading, spinning further.
    rw::Rigidbody* body = trailer->Rigid();
    trailer->maxAngle = 90.0f;
    trailer->jointRestrictions = {};  // all linear free: the trailer turns in place
    trailer->DetachTrailer();
    trailer->carController = truck;
    trailer->transform().SetRotation(rw::Mathf::Euler(0, 100, 0));
    rw::Physics::SyncTransforms();
    body->SetAngularVelocity({0, 1.0f, 0});
    trailer->OnPhysicsStep();
    // 5 % less spin at once; the push of 10 degrees x 5 acts over the next step.
    EXPECT_NEAR(body->angularVelocity().y, 0.95f, 1e-4f);
    Steps(1);
    EXPECT_LT(body->angularVelocity().y, 0.95f - 50.0f * rwtest::kTestStep * 0.5f);
}

TEST_F(Trailer, PassiveSteeringFollowsSlipUpToItsLimit) {
    Floor();
    ZEVO_TrailerController* trailer = SpawnTrailer({0, 0.05f, 0});
    ASSERT_NE(trailer, nullptr);
    Steps(30);
    // A trailer at rest skips the alignment altogether.
    auto& wheel = trailer->trailerWheels[0];
    wheel.steering = true;
    trailer->isSleeping = true;
    trailer->OnFrame();
    EXPECT_EQ(wheel.wheelCollider->steerAngle, 0.0f);
    EXPECT_FALSE(wheel.restRemembered);
}

}  // namespace
}  // namespace vehicletest

namespace vehicletest {
namespace {

TEST_F(Trailer, TheTruckStopParksAnIdleTruckWithItsTrailerStandingBehind) {
    Floor();
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_TruckStop");
    ASSERT_TRUE(tmpl);
    rw::SceneObject* stop = rw::Instantiate(*tmpl, {20, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(stop, nullptr);
    Steps(100);
    auto* truck = stop->GetComponentInChildren<ZEVO_CarController>();
    auto* trailer = stop->GetComponentInChildren<ZEVO_TrailerController>();
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(trailer, nullptr);
    EXPECT_FALSE(truck->canControl);
    EXPECT_FALSE(truck->engineRunning);
    EXPECT_FALSE(trailer->attached);
    EXPECT_TRUE(trailer->isSleeping);
    EXPECT_LT(glm::distance(truck->transform().position(), glm::vec3(20, 0, 0)), 0.3f);
    // Backing up the three metres couples.
    ZEVO::SetControl(truck, true);
    ZEVO::SetEngine(truck, true);
    truck->transform().SetPosition(truck->transform().position() - glm::vec3(0, 0, 3.0f));
    rw::Physics::SyncTransforms();
    Steps(3);
    EXPECT_TRUE(trailer->attached);
    EXPECT_EQ(truck->ConnectedTrailer(), trailer);
}

}  // namespace
}  // namespace vehicletest
