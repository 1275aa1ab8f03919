// Module lookup, self-registration, front and rear axle, role lists and the
// add-on registry of the vehicle root.
#include <tuple>

#include "VehicleCoreTest.hpp"
#include "ai/ZEVO_AI.hpp"
#include "vehicle/Base/ZEVO_GetBounds.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_Differential.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

using namespace vehicletest;

// Assembles vehicle roots, either whole through SpawnCar or piece by piece through BareRoot and
// Child, and checks what the root then finds. Hand-built roots get their children first and
// SetActive(true) afterwards, so the modules start with their parents in place; only the
// differential test adds a child later. Modules reach the root by registering themselves or by
// being searched for, and several tests check what happens when a module is destroyed, has no
// owner or registers again.
class FrameworkTest : public VehicleCoreTest {};

TEST_F(FrameworkTest, TemplateAssemblesEveryModuleIntoTheRoot) {
    ZEVO_CarController* car = SpawnCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->CarController(), car);
    EXPECT_NE(car->Rigid(), nullptr);
    EXPECT_NE(car->Engine(), nullptr);
    EXPECT_NE(car->Clutch(), nullptr);
    EXPECT_NE(car->Gearbox(), nullptr);
    EXPECT_NE(car->Inputs(), nullptr);
    EXPECT_NE(car->Damage(), nullptr);
    EXPECT_NE(car->OtherAddonsManager(), nullptr);
    ASSERT_NE(car->AxleManager(), nullptr);
    // The counts belong together: two axles with two wheels each give the four wheel colliders,
    // and the single differential is also the single active one.
    EXPECT_EQ(car->AxleManager()->Axles().size(), 2u);
    EXPECT_EQ(car->Differentials().size(), 1u);
    EXPECT_EQ(car->AllWheelColliders().size(), 4u);
    EXPECT_EQ(car->ActiveDifferentials(), 1);
    // Every module below the root was collected and knows its root.
    EXPECT_GE(car->components.size(), 13u);
    for (IZEVO_Component* c : car->components) {
        // The list holds interface pointers, so the cast is needed to reach CarController() and
        // ToString(). The assertion stops the test before a failed cast is dereferenced.
        auto* module = dynamic_cast<ZEVO_Component*>(c);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->CarController(), car) << module->ToString();
    }
    EXPECT_EQ(car->FrontAxle()->object().name(), "Front Axle");
    EXPECT_EQ(car->RearAxle()->object().name(), "Rear Axle");
}

TEST_F(FrameworkTest, GetterSearchesOnlyDirectChildrenButADeeperModuleRegistersItself) {
    rw::SceneObject* root = BareRoot();
    rw::SceneObject* holder = Child(root, "Holder");
    rw::SceneObject* deep = Child(holder, "Engine");
    // The engine is a grandchild of the root (root, Holder, Engine), so a search of direct
    // children alone cannot find it.
    auto* engine = deep->AddComponent<ZEVO_Engine>();
    root->SetActive(true);
    auto* car = root->GetComponent<ZEVO_CarController>();
    // Found through the module's own registration into the root's slot.
    EXPECT_EQ(car->Engine(), engine);

    // A fresh root never told: the direct-children search does not reach it.
    rw::SceneObject* other = BareRoot("Other");
    rw::SceneObject* otherHolder = Child(other, "Holder");
    Child(otherHolder, "Engine");
    other->SetActive(true);
    EXPECT_EQ(ZEVO_TryGetComponentInChildren::Get<ZEVO_Engine>(other->transform()), nullptr);
}

// A destroyed module must read as null, not as a stale pointer, and that null must not stick: an
// engine added afterwards is returned by the same getter.
TEST_F(FrameworkTest, DestroyedModuleIsSearchedAgain) {
    ZEVO_CarController* car = SpawnCar();
    ZEVO_Engine* first = car->Engine();
    ASSERT_NE(first, nullptr);
    rw::Object::Destroy(&first->object());
    // The step lets the destruction take effect before the getter is asked again.
    Steps(1);
    EXPECT_EQ(car->Engine(), nullptr);
    rw::SceneObject* replacement = Child(&car->object(), "Engine 2");
    auto* second = replacement->AddComponent<ZEVO_Engine>();
    EXPECT_EQ(car->Engine(), second);
}

TEST_F(FrameworkTest, ModuleWithoutRootIsSwitchedOffWithAnError) {
    rw::LogCapture log;
    rw::SceneObject* loose = rw::SceneObject::Create("Loose Engine");
    // The object has no parent at all, so the check fails during AddComponent and the component is
    // already disabled when the call returns.
    auto* engine = loose->AddComponent<ZEVO_Engine>();
    EXPECT_FALSE(engine->enabled());
    EXPECT_TRUE(
        log.Contains("Couldn't find ZEVO_CarController in parent, this component named Loose Engine is disabled!",
                     rw::LogLevel::Error));
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 1);
    // Initializing it without a root is the registration error.
    engine->SetEnabled(true);
    // The component was switched on again just before, so the disabled state checked next comes
    // from this call and is not left over from the failed start.
    engine->Initialize(nullptr);
    EXPECT_FALSE(engine->enabled());
    EXPECT_TRUE(
        log.Contains("This component named Loose Engine (ZEVO_Engine) is missing ZEVO_CarController on parent. "
                     "Be sure this component is a child object of the ZEVO_CarController!",
                     rw::LogLevel::Error));
}

// The add-on has a vehicle root above it but no ZEVO_OtherAddons. Unlike an engine without a root,
// which logs one error, it goes off without any error.
TEST_F(FrameworkTest, AddonWithoutRegistryEndsSwitchedOffSilently) {
    rw::SceneObject* root = BareRoot();
    auto* ai = Child(root, "AI")->AddComponent<ZEVO_AI>();
    // Opened before the root is activated, because activation is when the add-on looks for its
    // registry.
    rw::LogCapture log;
    root->SetActive(true);
    EXPECT_FALSE(ai->enabled());
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
}

TEST_F(FrameworkTest, AddonOnRegistryChildFillsItsSlot) {
    rw::SceneObject* root = BareRoot();
    rw::SceneObject* registryObject = Child(root, "Other Addons");
    auto* registry = registryObject->AddComponent<ZEVO_OtherAddons>();
    auto* ai = Child(registryObject, "AI")->AddComponent<ZEVO_AI>();
    root->SetActive(true);
    EXPECT_TRUE(ai->enabled());
    // The add-on fills the registry's slot and the registry is reached from the root, so a caller
    // gets from the vehicle to the AI in two steps.
    EXPECT_EQ(registry->AI(), ai);
    EXPECT_EQ(root->GetComponent<ZEVO_CarController>()->OtherAddonsManager(), registry);
}

TEST_F(FrameworkTest, AxleWithoutManagerSwitchesOffAndRegisteringTwiceListsOnce) {
    rw::SceneObject* root = BareRoot();
    // This axle hangs directly below the root with no ZEVO_Axles above it, so it has no list to
    // join.
    auto* loose = Child(root, "Loose Axle")->AddComponent<ZEVO_Axle>();
    root->SetActive(true);
    EXPECT_FALSE(loose->enabled());

    ZEVO_CarController* car = SpawnCar();
    ZEVO_Axle* front = car->FrontAxle();
    // The spawned vehicle already lists this axle, so both calls are repeats. The list must still
    // hold two entries, front and rear; appending blindly would give four.
    front->Initialize(car);
    front->Initialize(car);
    EXPECT_EQ(car->AxleManager()->_axles.size(), 2u);
}

// Axle layout: the local z of each axle's left wheel, in list order.
class FrontRearAxleTest : public FrameworkTest,
                          public ::testing::WithParamInterface<std::tuple<std::vector<float>, int, int>> {};

// Builds one axle per z value and compares the chosen axles with the expected list indices, where
// -1 stands for no axle. Only the z of the left wheel counts: the largest is the front, the
// smallest the rear.
TEST_P(FrontRearAxleTest, PicksByLeftWheelForwardPosition) {
    const auto& [zs, frontIndex, rearIndex] = GetParam();
    rw::SceneObject* root = BareRoot();
    auto* manager = Child(root, "Axles")->AddComponent<ZEVO_Axles>();
    std::vector<ZEVO_Axle*> axles;
    for (size_t i = 0; i < zs.size(); ++i) {
        rw::SceneObject* axleObject = Child(&manager->object(), "Axle " + std::to_string(i));
        auto* axle = axleObject->AddComponent<ZEVO_Axle>();
        if (!std::isnan(zs[i])) {
            // The wheel is a child of the root and not of its axle, so the z from the layout is
            // directly its position along the vehicle.
            rw::SceneObject* wheel = Child(root, "Wheel " + std::to_string(i), {-0.8f, 0.3f, zs[i]});
            wheel->AddComponent<rw::WheelCollider>();
            axle->leftWheelCollider = wheel->AddComponent<ZEVO_WheelCollider>();
        }
        // Axles without a wheel are pushed too, so that positions in this vector match the indices
        // in the layout table.
        axles.push_back(axle);
    }
    root->SetActive(true);
    auto* car = root->GetComponent<ZEVO_CarController>();
    // For {1.3, 0, -1.3} the front is index 0 and the rear index 2; the middle axle is neither. A
    // negative index is tested before the cast, since as size_t it would become a huge subscript.
    EXPECT_EQ(car->FrontAxle(), frontIndex < 0 ? nullptr : axles[static_cast<size_t>(frontIndex)]);
    EXPECT_EQ(car->RearAxle(), rearIndex < 0 ? nullptr : axles[static_cast<size_t>(rearIndex)]);
}

// NaN serves as the marker because every real number, zero included, is a valid wheel position. It
// does not even equal itself, which is why the test asks std::isnan instead of comparing.
constexpr float kNoLeftWheel = std::numeric_limits<float>::quiet_NaN();
// At least two axles with a left wheel are needed before either role is given out. {none, 1.3}
// therefore yields -1 for both although two axles exist, while {none, 1.3, -1.3} skips the first
// and yields 1 and 2. With equal positions the later axle takes both roles.
INSTANTIATE_TEST_SUITE_P(Layouts, FrontRearAxleTest,
                         ::testing::Values(std::make_tuple(std::vector<float>{1.3f, -1.3f}, 0, 1),
                                           std::make_tuple(std::vector<float>{-1.3f, 1.3f}, 1, 0),
                                           std::make_tuple(std::vector<float>{1.3f}, -1, -1),  // one axle: none
                                           std::make_tuple(std::vector<float>{1.3f, 0.0f, -1.3f}, 0, 2),
                                           std::make_tuple(std::vector<float>{0.5f, 0.5f}, 1,
                                                           1),  // ties: the later axle
                                           std::make_tuple(std::vector<float>{kNoLeftWheel, 1.3f, -1.3f}, 1, 2),
                                           std::make_tuple(std::vector<float>{kNoLeftWheel, 1.3f}, -1, -1)));

// The role getters return a reference to a list that is rebuilt on each call. A caller that keeps
// the reference sees it change when the getter is called again, so it must copy the list to hold
// on to an earlier state.
TEST_F(FrameworkTest, RoleListsAreRefilledInPlace) {
    ZEVO_CarController* car = SpawnCar();
    std::vector<ZEVO_Axle*>& powered = car->PoweredAxles();
    ASSERT_EQ(powered.size(), 1u);
    EXPECT_EQ(powered[0], car->RearAxle());
    EXPECT_EQ(car->SteeredAxles().size(), 1u);
    EXPECT_EQ(car->BrakedAxles().size(), 2u);
    EXPECT_EQ(car->HandbrakedAxles().size(), 1u);
    // Adds a second driven axle next to the rear one. The list must be emptied before refilling:
    // appending two axles to the old one would give three entries.
    car->FrontAxle()->isPower = true;
    EXPECT_EQ(&car->PoweredAxles(), &powered);  // same list object
    EXPECT_EQ(powered.size(), 2u);
}

TEST_F(FrameworkTest, DifferentialsStaySearchedWhenEmptyUntilUpdated) {
    rw::SceneObject* root = BareRoot();
    root->SetActive(true);
    auto* car = root->GetComponent<ZEVO_CarController>();
    // This first call stores its result, even though it is empty, and later calls return that
    // stored list.
    EXPECT_TRUE(car->Differentials().empty());
    EXPECT_EQ(car->ActiveDifferentials(), 0);
    rw::SceneObject* d = Child(root, "Differential");
    // Switched off before the component is added. The differential therefore does not show up in
    // the vehicle's list until UpdateDifferentials searches again.
    d->SetActive(false);
    d->AddComponent<ZEVO_Differential>();
    EXPECT_TRUE(car->Differentials().empty());  // the empty result stays
    car->UpdateDifferentials();
    EXPECT_EQ(car->Differentials().size(), 1u);  // inactive ones included
    EXPECT_EQ(car->ActiveDifferentials(), 0);    // but not counted as active
}

TEST_F(FrameworkTest, ResetVehicleZeroesTheAggregates) {
    ZEVO_CarController* car = SpawnCar();
    // Each field is first moved away from its reset value, so that a field the reset forgets makes
    // its check fail.
    car->engineRPM = 3000;
    car->currentGear = 3;
    car->currentGearRatio = 1.6f;
    car->differentialRatio = 3.7f;
    car->direction = -1;
    car->throttleInput_P = 1;
    car->gearInput_V = 1;
    car->lowBeamLights = true;
    car->ResetVehicle();
    EXPECT_EQ(car->engineRPM, 0.0f);
    EXPECT_EQ(car->currentGear, 0);
    // Ratios go back to 1, not 0, and direction goes back to 1 for forward, whereas speeds, gear
    // and inputs go to 0.
    EXPECT_EQ(car->currentGearRatio, 1.0f);
    EXPECT_EQ(car->differentialRatio, 1.0f);
    EXPECT_EQ(car->direction, 1);
    EXPECT_EQ(car->throttleInput_P, 0.0f);
    EXPECT_EQ(car->gearInput_V, 0.0f);
    EXPECT_FALSE(car->lowBeamLights);
}

TEST_F(FrameworkTest, CenterPositionWithoutRenderersIsTheRootAndFollowsIt) {
    ZEVO_CarController* car = SpawnCar({5, 0.6f, -3});
    // Without renderers there are no bounds to take a center from, so the root's own position is
    // the answer and the extent checked at the end is 0.
    EXPECT_EQ(ZEVO_GetBounds::GetBoundsCenter(car->transform()), car->transform().position());
    const glm::vec3 center = car->CenterPosition();
    EXPECT_NEAR(glm::distance(center, glm::vec3(5, 0.6f, -3)), 0.0f, 1e-4f);
    // The center is kept as a child transform of the vehicle, which is why it moves along from x =
    // 5 to x = 10 without being computed again.
    ASSERT_NE(car->transform().Find("_CenterPosition"), nullptr);
    car->transform().SetPosition({10, 0.6f, -3});
    EXPECT_NEAR(car->CenterPosition().x, 10.0f, 1e-4f);
    EXPECT_EQ(ZEVO_GetBounds::MaxBoundsExtent(car->transform()), 0.0f);
}
