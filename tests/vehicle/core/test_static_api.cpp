// The static vehicle API and the transport trigger.
#include "VehicleCoreTest.hpp"
#include "vehicle/Manager/ZEVO_TransportOnTrigger.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"

using namespace vehicletest;

// Drives vehicles through the static ZEVO calls and checks the resulting state together with the
// log. Calls that are handed a vehicle log one error for null and do nothing, whereas the forms
// without a vehicle use the scene manager's player vehicle and stay silent if there is none. The
// trigger tests at the end reach the transport through physics contact instead of a direct call.
class StaticApiTest : public VehicleCoreTest {};

TEST_F(StaticApiTest, SpawnedVehicleIsAnnouncedAndBecomesPlayerEvenUnasked) {
    ZEVO_SceneManager* m = Manager();
    // Not asking for registration has no effect here: while registerLastVehicleAsPlayer is on, the
    // announcement alone makes the car the player vehicle.
    ZEVO_CarController* car = SpawnCar({0, 0.6f, 0}, /*registerAsPlayer=*/false, /*controllable=*/false);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->object().activeInHierarchy());
    EXPECT_FALSE(car->canControl);
    EXPECT_EQ(m->activePlayerVehicle.Get(), car);
    // From here on the argument decides. The second car asks and takes over, the third does not
    // and leaves the second in place, yet all three are listed.
    m->registerLastVehicleAsPlayer = false;
    ZEVO_CarController* second = SpawnCar({5, 0.6f, 0}, true);
    EXPECT_EQ(m->activePlayerVehicle.Get(), second);
    ZEVO_CarController* third = SpawnCar({10, 0.6f, 0}, false);
    EXPECT_EQ(m->activePlayerVehicle.Get(), second);
    EXPECT_EQ(m->allVehicles.size(), 3u);
    (void)third;
}

TEST_F(StaticApiTest, SpawnWithEngineRunningRunsAtOnce) {
    for (bool running : {true, false}) {
        // The second car is placed 5 to the side, since the first one is still in the scene.
        ZEVO_CarController* car = SpawnCar({running ? 0.0f : 5.0f, 0.6f, 0}, false, true, running);
        ASSERT_NE(car->Engine(), nullptr);
        EXPECT_EQ(car->Engine()->engineRunning, running);
        // False in both passes: an engine asked to run is already running after the spawn, without
        // a starting phase in between.
        EXPECT_FALSE(car->Engine()->engineStarting);
    }
}

TEST_F(StaticApiTest, SpawnWithoutTemplateIsAnArgumentError) {
    rw::LogCapture log;
    // The cast selects the overload that takes a template; the one used below takes an asset name.
    EXPECT_EQ(
        ZEVO::SpawnZEV(static_cast<const rw::ObjectTemplate*>(nullptr), {}, glm::quat(1, 0, 0, 0), true, true, true),
        nullptr);
    EXPECT_TRUE(log.Contains("Argument error", rw::LogLevel::Error));
    // This template exists and loads but has no vehicle on it, which is also an argument error.
    // The count of two includes the one for the null template.
    rw::Assets::AddFromJson("NotACar", R"({"type": "ObjectTemplate", "root": {"name": "Crate"}})");
    EXPECT_EQ(ZEVO::SpawnZEV("NotACar", {}, glm::quat(1, 0, 0, 0), true, true, true), nullptr);
    EXPECT_EQ(log.Count("Argument error"), 2);
}

TEST_F(StaticApiTest, VehicleOperationsWithoutVehicleLogAndDoNothing) {
    // Created before the capture starts, so that only messages from the calls below are counted.
    Manager();
    rw::LogCapture log;
    ZEVO::SetControl(nullptr, true);
    ZEVO::SetExternalControl(nullptr, true);
    ZEVO::SetEngine(nullptr, true);
    ZEVO::SetAutomaticGear(nullptr, true);
    ZEVO::Transport(nullptr, {}, glm::quat(1, 0, 0, 0));
    ZEVO::Repair(nullptr);
    ZEVO::RegisterPlayerVehicle(nullptr);
    // Seven calls were given a null vehicle, and each logs exactly one error.
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 7);
    EXPECT_EQ(Manager()->activePlayerVehicle.Get(), nullptr);
    // These forms act on the player vehicle. Having none is a normal state, so the count stays at
    // seven.
    ZEVO::Repair();  // no player vehicle: nothing, no error
    ZEVO::Transport({1, 2, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 7);
}

TEST_F(StaticApiTest, ControlEngineGearAndRepair) {
    ZEVO_CarController* car = SpawnCar();
    ZEVO::SetControl(car, false);
    EXPECT_FALSE(car->canControl);
    ZEVO::SetExternalControl(car, true);
    EXPECT_TRUE(car->externalControl);
    EXPECT_FALSE(car->IsControllableByPlayer());
    ZEVO::SetEngine(car, false);
    EXPECT_FALSE(car->Engine()->engineRunning);
    // The bool form maps false to Manual, while the enum form below sets exactly the type it is
    // given.
    ZEVO::SetAutomaticGear(car, false);
    EXPECT_EQ(car->Gearbox()->transmissionType, ZEVO_Gearbox::TransmissionType::Manual);
    ZEVO::SetAutomaticGear(car, ZEVO_Gearbox::TransmissionType::Automatic_DNRP);
    EXPECT_EQ(car->Gearbox()->transmissionType, ZEVO_Gearbox::TransmissionType::Automatic_DNRP);
    // Set by hand so that the repair has something to do. Repair only raises repairNow, and as no
    // frame runs before the checks, repaired is still false.
    car->Damage()->repaired = false;
    ZEVO::Repair(car);
    EXPECT_TRUE(car->Damage()->repairNow);
    EXPECT_FALSE(car->Damage()->repaired);
}

TEST_F(StaticApiTest, RepairOfVehicleWithoutDamageModuleDoesNothing) {
    rw::SceneObject* root = BareRoot();
    root->SetActive(true);
    rw::LogCapture log;
    ZEVO::Repair(root->GetComponent<ZEVO_CarController>());
    // A vehicle without a damage module is a valid argument, so nothing is logged at all, unlike
    // the null vehicle above.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StaticApiTest, SetBehaviorAndMobileControllerLogTheirChange) {
    Manager();
    rw::LogCapture log;
    ZEVO::SetBehavior(1);
    EXPECT_TRUE(log.Contains("Behavior has been changed to 1", rw::LogLevel::Info));
    ZEVO::SetBehavior(99);
    EXPECT_FALSE(log.Contains("Behavior has been changed to 99"));
    // The rejected 99 leaves the earlier selection of 1 in place.
    EXPECT_EQ(ZEVO_RuntimeSettings::ZEVOSettingsInstance()->behaviorSelectedIndex, 1);
    ZEVO::SetMobileController(ZEVO_Settings::MobileController::Gyro);
    EXPECT_TRUE(log.Contains("Mobile Controller has been changed to Gyro", rw::LogLevel::Info));
    EXPECT_EQ(ZEVO_RuntimeSettings::ZEVOSettingsInstance()->mobileController, ZEVO_Settings::MobileController::Gyro);
}

// Sets up transport triggers and lets bodies come into contact with them over several physics
// steps.
class TransportTriggerTest : public VehicleCoreTest {
protected:
    // Makes a trigger box 6 wide, 4 high and 2 deep, centered on pos. The destination may be null,
    // which leaves the trigger with nowhere to send a vehicle.
    ZEVO_TransportOnTrigger* Trigger(const glm::vec3& pos, rw::SceneObject* destination) {
        rw::SceneObject* o = rw::SceneObject::Create("Teleporter");
        o->transform().SetPosition(pos);
        auto* box = o->AddComponent<rw::BoxCollider>();
        box->size = {6, 4, 2};
        box->isTrigger = true;
        auto* t = o->AddComponent<ZEVO_TransportOnTrigger>();
        t->transportToHere = destination;
        return t;
    }
};

TEST_F(TransportTriggerTest, BodyEnteringIsTransportedKeepingItsHeading) {
    Floor();
    rw::SceneObject* destination = rw::SceneObject::Create("Destination");
    destination->transform().SetPositionAndRotation({100, 0.6f, 0},
                                                    glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ZEVO_TransportOnTrigger* trigger = Trigger({0, 1, 8}, destination);
    // The destination is turned by 90 degrees and the car by 10, so keeping the car's own heading
    // can be told apart from taking over the destination's.
    trigger->resetRotation = false;
    const glm::quat heading = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    ZEVO_CarController* car = SpawnCar({0, 0.6f, 0}, false, true, true, heading);
    Steps(2);
    // At 10 degrees the car has drifted about 1.4 sideways by z = 8, well inside the half width of
    // 3, so it meets the box.
    car->Rigid()->SetVelocity(heading * glm::vec3(0, 0, 15));
    // Only the transport can bring x past 50, so that ends the loop early. The limit of 60 steps
    // keeps a missed trigger from looping forever.
    for (int i = 0; i < 60 && car->transform().position().x < 50; ++i) Steps(1);
    EXPECT_NEAR(car->transform().position().x, 100.0f, 1.0f);
    EXPECT_NEAR(glm::dot(car->transform().forward(), heading * glm::vec3(0, 0, 1)), 1.0f, 0.01f);
}

TEST_F(TransportTriggerTest, WithoutDestinationWarnsOnceAndIgnoresTriggerColliders) {
    Floor();
    Trigger({0, 1, 0}, nullptr);
    rw::LogCapture log;
    // A trigger collider on a vehicle does not set it off.
    rw::SceneObject* root = BareRoot("Trailer Hook");
    root->transform().SetPosition({0, 1, 0});
    // Without gravity the body stays in the middle of the trigger box for all five steps.
    root->GetComponent<rw::Rigidbody>()->useGravity = false;
    auto* hook = Child(root, "Hook")->AddComponent<rw::SphereCollider>();
    hook->isTrigger = true;
    root->SetActive(true);
    Steps(5);
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0);
    // A solid one does, but there is nowhere to go.
    ZEVO_CarController* car = SpawnCar({0, 0.6f, 0});
    Steps(5);
    // Moves the car out and back in, with steps in between so that leaving and entering are both
    // noticed. That makes two entries, but the warning is expected once.
    car->transform().SetPosition({0, 0.6f, 20});
    Steps(2);
    car->transform().SetPosition({0, 0.6f, 0});
    Steps(5);
    EXPECT_EQ(log.Count("has no destination"), 1);
}
