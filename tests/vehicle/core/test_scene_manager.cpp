// The scene manager: singleton, vehicle registry, player vehicle, presets,
// teleports, terrain cache and the multithreading probe.
#include <chrono>
#include <thread>

#include "VehicleCoreTest.hpp"
#include "ai/ZEVO_AI.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Manager/IZEVO_BindingOverrideStore.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

using namespace vehicletest;

// Lets Manager() find or create the scene manager, hands it vehicles through spawn events or
// direct calls, and checks its lists, events and side effects. Registry tests create the manager
// before the first vehicle, so that it is there to hear the announcement. Settings that are read
// on creation are changed on the run-time copy before Manager() is called. Tests that need a
// second manager destroy the first and run a step in between.
class SceneManagerTest : public VehicleCoreTest {};

TEST_F(SceneManagerTest, SingletonFindsOrCreatesOneNamedManager) {
    ZEVO_SceneManager* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->object().name(), "ZEVO_SceneManager");
    EXPECT_EQ(Manager(), m);
    EXPECT_EQ(rw::FindObjectsOfType<ZEVO_SceneManager>().size(), 1u);
}

TEST_F(SceneManagerTest, WorkerThreadReadsTheCachedInstanceOnly) {
    // A value that is neither null nor a real manager shows whether the worker wrote its result.
    // It is only compared, never dereferenced.
    ZEVO_SceneManager* fromWorker = reinterpret_cast<ZEVO_SceneManager*>(1);
    // Joining at once finishes the worker's write before the main thread reads the variable, so no
    // lock is needed.
    std::thread([&] { fromWorker = ZEVO_Singleton<ZEVO_SceneManager>::Instance(); }).join();
    EXPECT_EQ(fromWorker, nullptr);  // nothing cached yet, and no search off the main thread
    // The worker's request must not have created a manager either.
    EXPECT_TRUE(rw::FindObjectsOfType<ZEVO_SceneManager>().empty());
    ZEVO_SceneManager* m = Manager();
    std::thread([&] { fromWorker = ZEVO_Singleton<ZEVO_SceneManager>::Instance(); }).join();
    EXPECT_EQ(fromWorker, m);
}

TEST_F(SceneManagerTest, CreationAppliesStepAndFrameCap) {
    auto settings = ZEVO_RuntimeSettings::ZEVOSettingsInstance();
    // Both values have to be set before Manager(), since they are applied when the manager is
    // created.
    settings->fixedTimeStep = 0.01f;
    settings->maxFPS = 90;
    Manager();
    EXPECT_FLOAT_EQ(rw::Time::fixedDeltaTime(), 0.01f);
    EXPECT_EQ(rw::Time::targetFrameRate(), 90);
    // The time step is global and outlives this test, so it is put back to 0.02 for the tests that
    // follow.
    rw::Time::SetFixedDeltaTime(0.02f);
}

TEST_F(SceneManagerTest, AnnouncedVehicleIsListedOnceAndBecomesPlayer) {
    ZEVO_SceneManager* m = Manager();
    ZEVO_CarController* a = SpawnCar({0, 0.6f, 0});
    ZEVO_CarController* b = SpawnCar({5, 0.6f, 0});
    // The second announcement does not add another entry, so the order stays a, b. It does make a
    // the player vehicle again, although b was spawned later.
    ZEVO_Events::Event_OnZEVOSpawned(a);  // announced a second time
    ASSERT_EQ(m->allVehicles.size(), 2u);
    EXPECT_EQ(m->allVehicles[0].Get(), a);
    EXPECT_EQ(m->allVehicles[1].Get(), b);
    EXPECT_EQ(m->activePlayerVehicle.Get(), a);  // the last announced
    a->object().SetActive(false);
    EXPECT_EQ(m->allVehicles.size(), 1u);
    // Leaving the list does not clear the player vehicle, so activePlayerVehicle can refer to a
    // vehicle that allVehicles no longer holds.
    EXPECT_EQ(m->activePlayerVehicle.Get(), a);  // stays the player vehicle
}

TEST_F(SceneManagerTest, ComputerDrivenVehicleIsNotAnnouncedByItself) {
    ZEVO_SceneManager* m = Manager();
    rw::SceneObject* root = BareRoot("AI Car");
    rw::SceneObject* registry = Child(root, "Other Addons");
    registry->AddComponent<ZEVO_OtherAddons>();
    Child(registry, "AI")->AddComponent<ZEVO_AI>();
    root->SetActive(true);
    EXPECT_TRUE(m->allVehicles.empty());
    auto* car = root->GetComponent<ZEVO_CarController>();
    // Activating a root with an AI add-on left the list empty, so it takes this explicit event to
    // list the vehicle.
    ZEVO_Events::Event_OnZEVOSpawned(car);  // the spawn checker announces it
    EXPECT_EQ(m->allVehicles.size(), 1u);
    // The argument is evaluated first, and SpawnCar already announces the new car. The AI event
    // then names a listed vehicle and must not count it twice, so the total is two.
    ZEVO_Events::Event_OnZEVOAISpawned(SpawnCar());
    EXPECT_EQ(m->allVehicles.size(), 2u);
}

TEST_F(SceneManagerTest, PlayerVehicleChangeIsAnnouncedOnceAFrameLater) {
    ZEVO_SceneManager* m = Manager();
    // With this off, a spawn alone no longer makes the vehicle the player's.
    m->registerLastVehicleAsPlayer = false;
    ZEVO_CarController* car = SpawnCar();
    int changed = 0;
    std::vector<ZEVO_CarController*> toVehicle;
    rw::ScopedSubscription s1(ZEVO_Events::OnVehicleChanged, [&] { ++changed; });
    rw::ScopedSubscription s2(ZEVO_Events::OnVehicleChangedToVehicle,
                              [&](ZEVO_CarController* v) { toVehicle.push_back(v); });
    // Writing the field raises nothing by itself. The manager notices the difference in the next
    // frame and then raises both events once, one plain and one carrying the vehicle.
    m->activePlayerVehicle = car;  // as the enter/exit manager does
    EXPECT_EQ(changed, 0);
    Steps(1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(toVehicle, std::vector<ZEVO_CarController*>{car});
    Steps(3);
    EXPECT_EQ(changed, 1);
    // Deregistering and registering the same vehicle again raises nothing.
    m->DeRegisterPlayer();
    // Deregistering also takes control away from the vehicle, not just the reference to it.
    EXPECT_FALSE(car->canControl);
    Steps(1);
    m->RegisterPlayer(car);
    Steps(1);
    // The frame without a player vehicle raised nothing, and the return of the same car is not a
    // change either. The comparison is with the last real vehicle, not with the empty state in
    // between.
    EXPECT_EQ(changed, 1);
}

TEST_F(SceneManagerTest, DeRegisterWithoutPlayerVehicleIsHarmless) {
    ZEVO_SceneManager* m = Manager();
    m->DeRegisterPlayer();
    EXPECT_EQ(m->activePlayerVehicle.Get(), nullptr);
}

TEST_F(SceneManagerTest, SetBehaviorSelectsOnTheRuntimeCopyAndAnnounces) {
    ZEVO_SceneManager* m = Manager();
    auto settings = ZEVO_RuntimeSettings::ZEVOSettingsInstance();
    // Switched off first, so that the check below shows SetBehavior turning the override on; the
    // index alone would select no preset.
    settings->overrideBehavior = false;
    int raised = 0;
    rw::ScopedSubscription s(ZEVO_Events::OnBehaviorChanged, [&] { ++raised; });
    EXPECT_TRUE(m->SetBehavior(1));
    EXPECT_TRUE(settings->overrideBehavior);
    EXPECT_EQ(settings->behaviorSelectedIndex, 1);
    EXPECT_EQ(raised, 1);
    // The selection is written to the run-time copy, and the authored asset keeps index 0.
    EXPECT_EQ(ZEVO_Settings::Instance()->behaviorSelectedIndex, 0);
}

TEST_F(SceneManagerTest, SetBehaviorOutsideThePresetsChangesNothing) {
    ZEVO_SceneManager* m = Manager();
    auto settings = ZEVO_RuntimeSettings::ZEVOSettingsInstance();
    settings->overrideBehavior = false;
    const int count = static_cast<int>(settings->behaviorTypes.size());
    int raised = 0;
    rw::ScopedSubscription s(ZEVO_Events::OnBehaviorChanged, [&] { ++raised; });
    // These are the nearest invalid values on either side, since valid indices run from 0 to count
    // - 1. The log capture inside the loop starts afresh for each, so one error is expected per
    // call.
    for (int index : {-1, count}) {
        rw::LogCapture log;
        EXPECT_FALSE(m->SetBehavior(index));
        EXPECT_EQ(log.Count(rw::LogLevel::Error), 1);
    }
    EXPECT_FALSE(settings->overrideBehavior);
    EXPECT_EQ(settings->behaviorSelectedIndex, 0);
    EXPECT_EQ(raised, 0);
}

TEST_F(SceneManagerTest, TransportZeroesVelocityAndMotorTorque) {
    Floor();
    ZEVO_CarController* car = SpawnCar({0, 0.6f, 0});
    Steps(5);
    car->Rigid()->SetVelocity({0, 0, 20});
    // A torque left on the wheel would drive the car away from its new place, so the transport has
    // to clear it along with the velocity.
    car->AllWheelColliders()[0]->WheelCollider()->motorTorque = 500;
    // A turn of 90 degrees about Y takes the forward axis from +Z to +X, hence the comparison with
    // (1, 0, 0) after the move.
    const glm::quat east = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Manager()->Transport(car, {50, 0.6f, 10}, east);
    EXPECT_NEAR(glm::distance(car->transform().position(), glm::vec3(50, 0.6f, 10)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(car->Rigid()->velocity()), 0.0f, 1e-5f);
    EXPECT_EQ(car->AllWheelColliders()[0]->WheelCollider()->motorTorque, 0.0f);
    EXPECT_NEAR(glm::dot(car->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    // Further steps let the physics act on the moved car. An x still within 0.05 of 50 means
    // neither leftover motion nor the old position carried it off.
    Steps(10);
    EXPECT_NEAR(car->transform().position().x, 50.0f, 0.05f);
}

TEST_F(SceneManagerTest, TransportWithoutVelocityResetKeepsTheMotion) {
    Floor();
    ZEVO_CarController* car = SpawnCar({0, 0.6f, 0});
    Steps(5);
    car->Rigid()->SetVelocity({0, 0, 10});
    // The last argument keeps the velocity. The target rotation is the identity, so the 10 along z
    // can be compared directly.
    Manager()->Transport(car, {0, 0.6f, 30}, glm::quat(1, 0, 0, 0), false);
    EXPECT_NEAR(car->transform().position().z, 30.0f, 1e-4f);
    EXPECT_NEAR(car->Rigid()->velocity().z, 10.0f, 1e-3f);
    Manager()->Transport(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0), true);  // nothing for none
}

TEST_F(SceneManagerTest, TowedTrailerKeepsItsPlaceBehindTheVehicle) {
    // The vehicle faces east (+X) with its trailer 6 m behind it; it is moved
    // to face north (+Z) at (100, 0, 100).
    const glm::quat east = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::quat north(1, 0, 0, 0);
    glm::vec3 trailerPos;
    glm::quat trailerRot;
    // The arguments are the vehicle's old pose, the trailer's old pose, the vehicle's new pose and
    // the two results. The trailer lies 6 along -X, which for a vehicle facing +X is (0, 0, -6) in
    // its own frame. Facing +Z at z = 100, that offset ends at z = 94.
    ZEVO_SceneManager::CarriedTrailerPose({10, 0, 0}, east, {4, 0, 0}, east, {100, 0, 100}, north, trailerPos,
                                          trailerRot);
    EXPECT_NEAR(glm::distance(trailerPos, glm::vec3(100, 0, 94)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(trailerRot * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
}

TEST_F(SceneManagerTest, TerrainWithoutDataIsReportedAndSkipped) {
    rw::SceneObject* bare = rw::SceneObject::Create("Bare Terrain");
    bare->AddComponent<rw::TerrainCollider>();
    rw::SceneObject* ground = rw::SceneObject::Create("Ground Terrain");
    auto* collider = ground->AddComponent<rw::TerrainCollider>();
    auto data = std::make_shared<rw::TerrainData>();
    data->SetHeights(2, {0, 0, 0, 0});
    // Two by two cells with two texture weights each make eight values, listed cell by cell.
    data->SetAlphamaps(2, 2, 2, {1, 0, 0, 1, 0.5f, 0.5f, 1, 0});
    collider->terrainData = data;
    rw::LogCapture log;
    ZEVO_SceneManager* m = Manager();
    // The terrain cache is filled some frames after creation, so it must not be read before
    // terrainsInitialized is true.
    Steps(10);
    EXPECT_TRUE(
        log.Contains("Terrain data of the Bare Terrain is missing! Check the terrain data...", rw::LogLevel::Error));
    ASSERT_TRUE(m->terrainsInitialized);
    // The terrain without data stays in allTerrains but gets no entry in terrains, so an index
    // into one list does not fit the other.
    EXPECT_EQ(m->allTerrains.size(), 2u);
    ASSERT_EQ(m->terrains.size(), 1u);
    const ZEVO_SceneManager::Terrains& t = m->terrains[0];
    EXPECT_EQ(t.terrain.Get(), collider);
    EXPECT_EQ(t.alphamapWidth, 2);
    EXPECT_EQ(t.alphamapHeight, 2);
    EXPECT_FLOAT_EQ(t.mNumTextures, 2.0f);
    // The arguments are row, column and texture: (1 * 2 + 0) * 2 + 0 = 4, and the value at
    // position 4 of the alphamap is 0.5.
    EXPECT_FLOAT_EQ(t.Weight(1, 0, 0), 0.5f);
}

TEST_F(SceneManagerTest, MultithreadingProbe) {
    {
        rw::LogCapture log;
        ZEVO_SceneManager* m = Manager();
        // More than 1 s of frames; headless frames take no real time, so give
        // the worker a moment in each.
        for (int i = 0; i < 70; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Steps(1);
        }
        EXPECT_TRUE(m->asyncAttempted);
        EXPECT_TRUE(m->asyncReceived);
        // This flag is static and stays true after the manager is destroyed, so the false expected
        // in the second half has to be set by the new manager.
        EXPECT_TRUE(ZEVO_SceneManager::multithreadingSupported);
        EXPECT_FALSE(log.Contains("Multithreading is disabled"));
        rw::Object::Destroy(&m->object());
        Steps(1);
    }
    ZEVO_RuntimeSettings::ZEVOSettingsInstance()->multithreading = false;
    rw::LogCapture log;
    ZEVO_SceneManager* m = Manager();
    Steps(70);
    EXPECT_FALSE(m->asyncAttempted);
    EXPECT_FALSE(ZEVO_SceneManager::multithreadingSupported);
    // Multithreading turned off in the settings is a choice, not a failed probe, so no attempt is
    // made and no warning appears.
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0);
}

namespace {
// Counts the calls in place of real storage, so the test can tell exactly one load or save from
// none or several.
struct CountingStore : IZEVO_BindingOverrideStore {
    int loads = 0, saves = 0;
    void Load() override { ++loads; }
    void Save() override { ++saves; }
};
}  // namespace

TEST_F(SceneManagerTest, BindingOverridesLoadOnCreationAndSaveOnDisable) {
    for (bool autoSave : {true, false}) {
        auto store = std::make_shared<CountingStore>();
        // Installed before the manager exists, because the overrides are loaded while it is being
        // created.
        IZEVO_BindingOverrideStore::Install(store);
        ZEVO_RuntimeSettings::ZEVOSettingsInstance()->autoSaveLoadInputRebind = autoSave;
        ZEVO_SceneManager* m = Manager();
        EXPECT_EQ(store->loads, autoSave ? 1 : 0);
        m->object().SetActive(false);
        EXPECT_EQ(store->saves, autoSave ? 1 : 0);
        // The destroyed manager must be gone before the next pass, or Manager() would return it
        // and no second creation would load anything.
        rw::Object::Destroy(&m->object());
        Steps(1);
    }
    // The installed store is static and would otherwise stay in place for later tests.
    IZEVO_BindingOverrideStore::Install(nullptr);
}
