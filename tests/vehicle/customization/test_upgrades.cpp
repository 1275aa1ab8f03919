// The customization managers on the shipped cars: performance levels, the
// cosmetic parts, suspension and colour tuning, and a loadout carried from one
// car to another through the preference store.
#include <cmath>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "tests/vehicle/core/VehicleCoreTest.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_Cosmetics.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_CustomizationManager.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_WheelManager.hpp"
#include "vehicle/Upgrades/ZEVO_VehicleUpgrade_UpgradeManager.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_Differential.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

namespace vehicletest {
namespace {

// The first object of that name anywhere below o.
rw::SceneObject* Below(rw::SceneObject& o, std::string_view name) {
    // A name match on a direct child wins before that child's own subtree is searched, but a match
    // deep under an earlier child still wins over a later sibling. The object o itself is not
    // compared, and an object with no such descendant gives null.
    for (const auto& c : o.children()) {
        if (c->name() == name) return c.get();
        if (rw::SceneObject* found = Below(*c, name)) return found;
    }
    return nullptr;
}

// The fixture hands out cars whose stored loadout is already in force, so a test can read live
// values straight after Spawn.
class Upgrades : public VehicleCoreTest {
protected:
    // A failed spawn comes back as null, so callers assert on the result before using it. Anything
    // a test wants the customizer to read must be in the preference store before this call.
    ZEVO_CarController* Spawn(const char* name = "Roadwend_Hatchback") {
        ZEVO_CarController* car = ZEVO::SpawnZEV(name, {0, 0.6f, 0}, glm::quat(1, 0, 0, 0), false, true, false);
        Steps(2);  // started (the customizer applies its loadout) and the tuning routine ran
        return car;
    }
    // The colour drawn on the body panel (the renderer wearing the car's paint material).
    static glm::vec4 BodyColour(ZEVO_CarController& car) {
        // The paint material serves as a marker to find the body: the renderer that carries this
        // very material in its first shared slot is taken. The colour then comes from the material
        // that renderer draws with, not from the shared one.
        const auto paint = car.Customizer()->PaintManager()->paints[0]->paintMaterial;
        for (rw::Renderer* r : car.object().GetComponentsInChildren<rw::Renderer>(true))
            if (!r->sharedMaterials.empty() && r->sharedMaterials[0] == paint)
                return r->drawnMaterial(0)->GetColor("_BaseColor");
        // ADD_FAILURE records the failure and carries on, which a function with a return value
        // needs, since the fatal assertions can be used only where the function returns void. The
        // colour of minus ones matches none that the tests expect.
        ADD_FAILURE() << "no body renderer";
        return glm::vec4(-1.0f);
    }
};

TEST_F(Upgrades, EveryShippedCarCarriesItsManagersAndAssemblesCleanly) {
    Floor();
    for (const char* name : {"Roadwend_Hatchback", "Roadwend_Van", "Roadwend_Coupe", "Roadwend_Pickup"}) {
        // The capture exists before the spawn, so messages from assembly and from the first two
        // steps count against the car.
        rw::LogCapture log;
        ZEVO_CarController* car = Spawn(name);
        ASSERT_NE(car, nullptr) << name;
        EXPECT_EQ(log.Count(rw::LogLevel::Error), 0) << name;
        EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0) << name;
        ZEVO_Customizer* c = car->Customizer();
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->PaintManager(), nullptr);
        EXPECT_NE(c->WheelManager(), nullptr);
        EXPECT_NE(c->UpgradeManager(), nullptr);
        EXPECT_EQ(c->SpoilerManager()->spoilers.size(), 3u) << name;
        EXPECT_EQ(c->SirenManager()->sirens.size(), 1u);
        EXPECT_NE(c->CustomizationManager(), nullptr);
        EXPECT_EQ(c->DecalManager()->decals.size(), 3u);
        EXPECT_EQ(c->NeonManager()->neons.size(), 3u);
        EXPECT_EQ(c->PaintManager()->defaultColors.size(), 1u);
        // Other tests pick catalogue wheels 1 and 2, so the list must reach at least that far; its
        // exact length is left open.
        EXPECT_GE(c->WheelManager()->ZEVOChangableWheels()->wheels.size(), 4u);
        // The next car spawns at the same spot, so this one is destroyed and a frame is run before
        // the loop goes round.
        rw::Object::Destroy(&car->object());
        Steps(1);
    }
}

TEST_F(Upgrades, EachLevelRaisesItsValueTowardBaseTimesEfficiency) {
    Floor();
    ZEVO_CarController* car = Spawn();
    ASSERT_NE(car, nullptr);
    ZEVO_VehicleUpgrade_UpgradeManager* m = car->Customizer()->UpgradeManager();
    ZEVO_Engine* engine = car->Engine();
    ZEVO_Stability* stability = car->Stability();
    // This is a reference to the manager's own list, so the checks below read the live brake
    // torques after each upgrade.
    auto& axles = car->AxleManager()->Axles();
    // These bases are read before the first upgrade. The expected values below are multiples of
    // them, so reading them later would build an earlier upgrade into the base.
    const float torque = engine->maximumTorqueAsNM, brake = car->FrontAxle()->maxBrakeTorque,
                traction = stability->tractionHelperStrength, top = engine->maximumSpeed;
    std::vector<float> ownBrakes;  // the car's front/rear balance is kept at every level
    for (auto& a : axles) ownBrakes.push_back(a->maxBrakeTorque);
    ZEVO_Differential* differential = car->object().GetComponentInChildren<ZEVO_Differential>(true);
    ASSERT_NE(differential, nullptr);
    const float finalDrive = differential->finalDriveRatio;

    struct Kind {
        // One row describes one kind of upgrade through member pointers, so a single loop can
        // drive four differently named method pairs. The stored member pointer reads the same
        // field from the live loadout and from one parsed out of the store.
        const char* name;
        void (ZEVO_VehicleUpgrade_UpgradeManager::*upgrade)();
        int (ZEVO_VehicleUpgrade_UpgradeManager::*level)();
        int ZEVO_CustomizationLoadout::*stored;
        float base, efficiency;
        // The getters are lambdas of different types, hence std::function. They capture the test's
        // locals by reference and may also run checks of their own on each read.
        std::function<float()> value;
    };
    // The efficiency is the factor reached at level 5. An engine efficiency of 1.15 means 15
    // percent more torque at the top, spread evenly over the five levels.
    const Kind kinds[] = {
        {"engine", &ZEVO_VehicleUpgrade_UpgradeManager::UpgradeEngine, &ZEVO_VehicleUpgrade_UpgradeManager::EngineLevel,
         &ZEVO_CustomizationLoadout::engineLevel, torque, 1.15f, [&] { return engine->maximumTorqueAsNM; }},
        {"brake", &ZEVO_VehicleUpgrade_UpgradeManager::UpgradeBrake, &ZEVO_VehicleUpgrade_UpgradeManager::BrakeLevel,
         &ZEVO_CustomizationLoadout::brakeLevel, brake, 1.2f,
         [&] {
             // This runs on each read of the brake value, so the balance is checked from level 0
             // to level 5. If an axle started with half the front torque, it must still have half
             // after each upgrade.
             for (size_t i = 0; i < axles.size(); ++i)
                 EXPECT_NEAR(axles[i]->maxBrakeTorque / car->FrontAxle()->maxBrakeTorque, ownBrakes[i] / brake, 1e-5f);
             return car->FrontAxle()->maxBrakeTorque;
         }},
        {"handling", &ZEVO_VehicleUpgrade_UpgradeManager::UpgradeHandling,
         &ZEVO_VehicleUpgrade_UpgradeManager::HandlingLevel, &ZEVO_CustomizationLoadout::handlingLevel, traction, 1.2f,
         [&] {
             // One handling level drives both helpers. The check also runs at level 0, so the two
             // strengths must already be equal on a freshly started car.
             EXPECT_FLOAT_EQ(stability->steerHelperStrength, stability->tractionHelperStrength);
             return stability->tractionHelperStrength;
         }},
        {"speed", &ZEVO_VehicleUpgrade_UpgradeManager::UpgradeSpeed, &ZEVO_VehicleUpgrade_UpgradeManager::SpeedLevel,
         &ZEVO_CustomizationLoadout::speedLevel, top, 1.1f, [&] { return engine->maximumSpeed; }},
    };
    // The kinds run one after the other and earlier upgrades stay in place. The level 0 check of a
    // later kind therefore also shows that the earlier ones left its value alone: brakes are
    // compared with their base while the engine is at level 5.
    for (const Kind& k : kinds) {
        EXPECT_FLOAT_EQ(k.value(), k.base) << k.name;  // level 0 is the car's own value
        for (int level = 1; level <= 5; ++level) {
            (m->*k.upgrade)();
            EXPECT_EQ((m->*k.level)(), level) << k.name;
            // At brake level 2 the factor is 1 + 0.2 * 2 / 5 = 1.08. The tolerance scales with the
            // base because torques and helper strengths differ greatly in size.
            EXPECT_NEAR(k.value(), k.base * (1.0f + (k.efficiency - 1.0f) * level / 5.0f), k.base * 1e-5f) << k.name;
            EXPECT_EQ(car->Customizer()->GetLoadout()->*k.stored, level) << k.name;
            // The record is parsed back from the store after each step, so an upgrade that changed
            // only the live loadout would fail here.
            EXPECT_EQ((*ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString("Roadwend_Hatchback"))).*k.stored,
                      level)
                << k.name;
        }
        (m->*k.upgrade)();  // at level 5 nothing happens
        EXPECT_EQ((m->*k.level)(), 5);
        EXPECT_NEAR(k.value(), k.base * k.efficiency, k.base * 1e-5f) << k.name;
    }
    // The top speed reaches the final drives at once: ratio × top speed stays the same.
    EXPECT_NEAR(differential->finalDriveRatio * engine->maximumSpeed, finalDrive * top, finalDrive * top * 1e-5f);

    // Re-applying the same loadout does not recapture the base; restore puts every value back.
    car->Customizer()->Initialize();
    // Had the second Initialize taken the raised torque as its new base, the result would be 1.15
    // * 1.15 = 1.3225 times the original instead of 1.15.
    EXPECT_NEAR(engine->maximumTorqueAsNM, torque * 1.15f, torque * 1e-5f);
    m->Restore();
    EXPECT_FLOAT_EQ(engine->maximumTorqueAsNM, torque);
    // Each axle must get back its own torque; writing the front value to all of them would fail on
    // a car with uneven brakes.
    for (size_t i = 0; i < axles.size(); ++i) EXPECT_FLOAT_EQ(axles[i]->maxBrakeTorque, ownBrakes[i]);
    EXPECT_FLOAT_EQ(stability->tractionHelperStrength, traction);
    EXPECT_FLOAT_EQ(engine->maximumSpeed, top);
    EXPECT_EQ(m->EngineLevel(), 0);

    // The direct setters take 0 to 5 and leave the loadout alone; a stored level above 5 is ignored.
    const int storedEngine = car->Customizer()->GetLoadout()->engineLevel;
    struct Direct {
        int level;
        int expected;
    };
    // The order of the rows matters. After 3 is accepted, 6 and -1 are refused and leave the level
    // at 3; they are not clamped to 5 or 0.
    for (const Direct d : {Direct{5, 5}, Direct{0, 0}, Direct{3, 3}, Direct{6, 3}, Direct{-1, 3}}) {
        m->UpgradeEngineWithoutSave(d.level);
        EXPECT_EQ(m->EngineLevel(), d.expected) << d.level;
    }
    EXPECT_EQ(car->Customizer()->GetLoadout()->engineLevel, storedEngine);
    // The engine component's own setter refuses 9 in the same way, so the level is still the 3
    // left by the loop.
    m->Engine()->EngineLevel(9);
    EXPECT_EQ(m->EngineLevel(), 3);
}

TEST_F(Upgrades, ASingleAxleCarTakesItsBrakeBaseFromTheFirstAxle) {
    Floor();
    ZEVO_CarController* car = Spawn();
    ASSERT_NE(car, nullptr);
    auto& axles = car->AxleManager()->Axles();
    // Shrinking the manager's own list leaves a car with a front entry and nothing behind it.
    axles.resize(1);
    axles.front()->maxBrakeTorque = 3000.0f;
    ZEVO_VehicleUpgrade_Brake* brake = car->Customizer()->UpgradeManager()->Brake();
    // With the stored base set to a negative value, the next upgrade is expected to take it afresh
    // from the axle that is left, which shows as 3000 below.
    brake->defBrake = -1.0f;
    rw::LogCapture log;
    car->Customizer()->UpgradeManager()->UpgradeBrake();
    EXPECT_FLOAT_EQ(brake->defBrake, 3000.0f);
    // Level 1 of 5 at 20 percent gives 3000 * 1.04 = 3120.
    EXPECT_FLOAT_EQ(axles.front()->maxBrakeTorque, 3000.0f * (1.0f + 0.2f / 5.0f));
    // Having no second axle must neither switch the component off nor log an error.
    EXPECT_TRUE(brake->enabled());
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
}

TEST_F(Upgrades, ALoadoutSavedReloadedAndAppliedChangesTheLookAndTheEngine) {
    Floor();
    ZEVO_CarController* first = Spawn();
    ASSERT_NE(first, nullptr);
    const float torque = first->Engine()->maximumTorqueAsNM;
    const glm::vec4 ownColour = BodyColour(*first);
    ZEVO_Customizer* c = first->Customizer();
    const glm::vec4 red{0.9f, 0.05f, 0.05f, 1.0f};
    // No Save call follows these changes. Each of them writes the loadout itself, and the second
    // car below can only know about them through the store.
    c->SpoilerManager()->Upgrade(2);
    c->PaintManager()->Paint(red);
    c->WheelManager()->UpdateWheel(1);
    for (int i = 0; i < 3; ++i) c->UpgradeManager()->UpgradeEngine();
    c->SirenManager()->Upgrade(0);
    // The first argument chooses the place on the car: 0 is the front here, and 3 further down is
    // the right side.
    c->DecalManager()->Upgrade(0, c->DecalManager()->decals[1]);
    // The neon is chosen by material rather than by number; the index 2 expected later is the
    // position of that material in the list.
    c->NeonManager()->Upgrade(c->NeonManager()->neons[2]);

    // Painting the body paints the shown spoiler in the same call.
    ZEVO_VehicleUpgrade_Spoiler* spoiler = c->SpoilerManager()->spoilers[2].Get();
    EXPECT_EQ(spoiler->bodyRenderer->materials()[0]->GetColor("_BaseColor"), red);
    EXPECT_EQ(BodyColour(*first), red);
    // The unpainted value recolours the body but leaves the spoilers.
    c->PaintManager()->PaintWithoutSave({1, 1, 1, 0});
    EXPECT_EQ(spoiler->bodyRenderer->materials()[0]->GetColor("_BaseColor"), red);
    // Neither call to PaintWithoutSave touches the store, so red stayed the stored colour
    // throughout and this only puts the live car back in line with it.
    c->PaintManager()->PaintWithoutSave(red);

    rw::Prefs::Reload();
    // Spawn would place the car where the first one still stands, so this one is created six
    // metres to the side and stepped by hand.
    ZEVO_CarController* second =
        ZEVO::SpawnZEV("Roadwend_Hatchback", {6, 0.6f, 0}, glm::quat(1, 0, 0, 0), false, true, false);
    ASSERT_NE(second, nullptr);
    Steps(2);
    ZEVO_Customizer* d = second->Customizer();
    EXPECT_EQ(BodyColour(*second), red);
    // If the car were red to begin with, the colour check before this one would prove nothing.
    EXPECT_NE(ownColour, red);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d->SpoilerManager()->spoilers[static_cast<size_t>(i)]->object().activeSelf(), i == 2);
    EXPECT_EQ(d->SpoilerManager()->spoilers[2]->bodyRenderer->materials()[0]->GetColor("_BaseColor"), red);
    // Three of five engine levels give 0.15 * 0.6 = 0.09, so the torque is 1.09 times the car's
    // own.
    EXPECT_NEAR(second->Engine()->maximumTorqueAsNM, torque * (1.0f + 0.15f * 0.6f), 1e-3f);
    EXPECT_EQ(d->WheelManager()->wheelIndex, 1);
    ASSERT_EQ(d->WheelManager()->instantiatedWheels.size(), 4u);
    EXPECT_TRUE(d->SirenManager()->sirens[0]->object().activeSelf());
    EXPECT_TRUE(d->DecalManager()->decalFront->object().activeSelf());
    // The four decal places are independent: only the front one was set, so the back one stays
    // hidden.
    EXPECT_FALSE(d->DecalManager()->decalBack->object().activeSelf());
    EXPECT_EQ(d->DecalManager()->decalFront->decalRenderer->sharedMaterial(), d->DecalManager()->decals[1]);
    EXPECT_TRUE(d->NeonManager()->Neon()->object().activeSelf());
    EXPECT_EQ(d->NeonManager()->index, 2);

    // Delete brings the car's own look back; a new decal afterwards is all that is stored.
    d->Delete();
    Steps(2);
    EXPECT_EQ(BodyColour(*second), ownColour);
    EXPECT_TRUE(d->WheelManager()->instantiatedWheels.empty());
    EXPECT_FALSE(d->SpoilerManager()->spoilers[2]->object().activeSelf());
    EXPECT_FALSE(d->NeonManager()->Neon()->object().activeSelf());
    EXPECT_FLOAT_EQ(second->Engine()->maximumTorqueAsNM, torque);
    // This save must start from the default record. A field left over from before the delete would
    // show below as spoiler 2 or engine level 3.
    d->DecalManager()->Upgrade(3, d->DecalManager()->decals[0]);
    auto stored = ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString("Roadwend_Hatchback"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->decalIndexRight, 0);
    EXPECT_EQ(stored->decalIndexFront, -1);
    EXPECT_EQ(stored->spoiler, -1);
    EXPECT_EQ(stored->engineLevel, 0);
    EXPECT_EQ(stored->paint, glm::vec4(1, 1, 1, 0));
}

TEST_F(Upgrades, StoredIndicesOutsideTheListsShowNothingAndAreKept) {
    Floor();
    // The text is stored before the spawn because the customizer reads its loadout when the car is
    // created.
    rw::Prefs::SetString("Roadwend_Hatchback",
                         R"({"paint":{"r":0,"g":0.5,"b":1,"a":1},"spoiler":99,"siren":-7,"wheel":42,"engineLevel":9,)"
                         R"("decalIndexFront":7,"decalIndexBack":1,"neonIndex":12,"customizationData":null})");
    rw::LogCapture log;
    ZEVO_CarController* car = Spawn();
    ASSERT_NE(car, nullptr);
    ZEVO_Customizer* c = car->Customizer();
    EXPECT_EQ(BodyColour(*car), glm::vec4(0, 0.5f, 1, 1));  // the rest of the loadout applies
    for (auto& s : c->SpoilerManager()->spoilers) EXPECT_FALSE(s->object().activeSelf());
    // The index is kept as it was read, although the car has three spoilers and none of them is
    // shown.
    EXPECT_EQ(c->SpoilerManager()->spoilerIndex, 99);
    EXPECT_FALSE(c->SirenManager()->sirens[0]->object().activeSelf());
    EXPECT_EQ(c->WheelManager()->wheelIndex, 42);
    EXPECT_TRUE(c->WheelManager()->instantiatedWheels.empty());
    EXPECT_TRUE(log.Contains("ZEVO_ChangableWheels doesn't have wheelIndex 42", rw::LogLevel::Error));
    // A stored level of 9 is dropped rather than clamped: the engine stays at 0, not at 5.
    EXPECT_EQ(c->UpgradeManager()->EngineLevel(), 0);
    EXPECT_FALSE(c->DecalManager()->decalFront->object().activeSelf());
    // Each decal place is judged alone, so the valid 1 for the back shows even though the 7 for
    // the front lies outside the list of three.
    EXPECT_TRUE(c->DecalManager()->decalBack->object().activeSelf());
    EXPECT_EQ(c->DecalManager()->index_decalFront, 7);
    EXPECT_FALSE(c->NeonManager()->Neon()->object().activeSelf());
    EXPECT_EQ(c->NeonManager()->index, 12);
    // A null tuning record reads as the default one, which then takes the car's own tuning.
    EXPECT_TRUE(c->GetLoadout()->customizationData->initialized);
}

TEST_F(Upgrades, CatalogueWheelsMirrorOnTheRightAndRestoreExactlyTheCarsOwnParts) {
    Floor();
    ZEVO_CarController* car = Spawn();
    ASSERT_NE(car, nullptr);
    ZEVO_VehicleUpgrade_WheelManager* w = car->Customizer()->WheelManager();
    const auto& wheels = car->AllWheelColliders();
    // The radii are kept in the order of the wheel list, so that entry i can be compared with
    // wheel i after the restore.
    std::vector<float> radii;
    for (auto& wc : wheels) radii.push_back(wc->WheelCollider()->radius);
    // A part the car authored switched off must stay off after a restore.
    rw::SceneObject* spoke = Below(*wheels[0]->wheelModel.Get(), "Spoke_B");
    ASSERT_NE(spoke, nullptr);
    // The part is switched off before the wheel change, so the manager meets it in that state when
    // it hides the car's own wheel.
    spoke->SetActive(false);

    w->UpdateWheel(2);
    ASSERT_EQ(w->instantiatedWheels.size(), wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i) {
        // A positive local x means the right side of the car. There the catalogue wheel gets a
        // negative x scale, which mirrors it so that its outer face points away from the car.
        const bool right = wheels[i]->object().transform().localPosition().x > 0.0f;
        EXPECT_EQ(w->instantiatedWheels[i]->transform().localScale().x < 0.0f, right) << i;
        EXPECT_NEAR(wheels[i]->WheelCollider()->radius, 0.33f, 0.01f);
        // The tyre is checked through the hierarchy, so it counts as hidden whether it or one of
        // its parents was switched off.
        EXPECT_FALSE(Below(*wheels[i]->wheelModel.Get(), "Tyre")->activeInHierarchy());
    }
    EXPECT_EQ(car->Customizer()->GetLoadout()->wheel, 2);

    // The index -1 stands for the car's own wheels.
    w->UpdateWheel(-1);
    EXPECT_TRUE(w->instantiatedWheels.empty());
    for (size_t i = 0; i < wheels.size(); ++i) {
        EXPECT_FLOAT_EQ(wheels[i]->WheelCollider()->radius, radii[i]);
        EXPECT_TRUE(Below(*wheels[i]->wheelModel.Get(), "Tyre")->activeInHierarchy());
    }
    // Here the part's own flag is read: a restore that simply switched on each child would have
    // turned the spoke on.
    EXPECT_FALSE(spoke->activeSelf());
    // Picking the car's own wheels is stored.
    EXPECT_EQ(ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString("Roadwend_Hatchback"))->wheel, -1);
}

TEST_F(Upgrades, TuningTakesTheCarsOwnValuesAndAppliesTheSettersRules) {
    Floor();
    ZEVO_CarController* car = Spawn();
    ASSERT_NE(car, nullptr);
    ZEVO_VehicleUpgrade_CustomizationManager* t = car->Customizer()->CustomizationManager();
    // One front left and one rear right wheel together cover both axles and both sides.
    rw::WheelCollider* frontLeft = car->FrontAxle()->leftWheelCollider->WheelCollider();
    rw::WheelCollider* rearRight = car->RearAxle()->rightWheelCollider->WheelCollider();
    // The spring is copied by value, so it still holds the car's own figures after the setters
    // have changed the collider.
    const rw::JointSpring ownSpring = frontLeft->suspensionSpring;
    const float ownTravel = frontLeft->suspensionDistance;

    // A fresh loadout holds the car's tuning, is the loadout's own record and was written.
    ZEVO_CustomizationData* data = car->Customizer()->GetLoadout()->customizationData.get();
    // Both sides must point at the same object; that is why data shows the setters' changes below
    // without being fetched again.
    EXPECT_EQ(t->customizationData.get(), data);
    EXPECT_TRUE(data->initialized);
    EXPECT_FLOAT_EQ(data->suspensionSpringForceFront, ownSpring.spring);
    EXPECT_FLOAT_EQ(data->suspensionDamperFront, ownSpring.damper);
    EXPECT_FLOAT_EQ(data->suspensionDistanceFront, ownTravel);
    // The record stores the target the other way round from the collider: a spring target of 0.4
    // is stored as 0.6.
    EXPECT_FLOAT_EQ(data->suspensionTargetFront, 1.0f - ownSpring.targetPosition);
    EXPECT_FLOAT_EQ(frontLeft->suspensionSpring.targetPosition, ownSpring.targetPosition);  // no flip on the car
    EXPECT_TRUE(rw::Prefs::HasKey("Roadwend_Hatchback"));

    // Zero travel is raised to the minimum of 0.05, on the wheel and in the record alike.
    t->SetRearSuspensionsDistances(0.0f);
    EXPECT_FLOAT_EQ(rearRight->suspensionDistance, 0.05f);
    EXPECT_FLOAT_EQ(data->suspensionDistanceRear, 0.05f);
    // The input 1.4 is clamped to 1.0 in the record, and the inversion then gives the collider 1 -
    // 1.0 = 0.
    t->SetAllSuspensionsTargetPos(1.4f);
    EXPECT_FLOAT_EQ(data->suspensionTargetFront, 1.0f);
    EXPECT_FLOAT_EQ(rearRight->suspensionSpring.targetPosition, 0.0f);
    t->SetFrontSuspensionsSpringForce(70000.0f);
    EXPECT_FLOAT_EQ(frontLeft->suspensionSpring.spring, 70000.0f);
    // The force and the damper sit in the same spring value, so setting one must not reset the
    // other.
    EXPECT_FLOAT_EQ(frontLeft->suspensionSpring.damper, ownSpring.damper);
    t->SetFrontCambers(-3.0f);
    EXPECT_FLOAT_EQ(car->FrontAxle()->rightWheelCollider->camber, -3.0f);
    // The alpha passed in is not used: 1 goes in and the record holds 0.35.
    t->SetSmokeColor({1, 0, 0, 1});
    EXPECT_EQ(data->wheelSmokeColor, glm::vec4(1, 0, 0, 0.35f));
    EXPECT_EQ(ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString("Roadwend_Hatchback"))
                  ->customizationData->suspensionSpringForceFront,
              70000.0f);

    t->Restore();
    EXPECT_FLOAT_EQ(frontLeft->suspensionSpring.spring, ownSpring.spring);
    EXPECT_FLOAT_EQ(frontLeft->suspensionSpring.targetPosition, ownSpring.targetPosition);
    // The travel was read from a front wheel and is compared with a rear one, so this relies on
    // the car having the same travel on both axles.
    EXPECT_FLOAT_EQ(rearRight->suspensionDistance, ownTravel);
    // The car's own camber was not noted at the start, so the default record serves as the
    // reference.
    EXPECT_FLOAT_EQ(car->FrontAxle()->rightWheelCollider->camber, t->customizationDataDefault->cambersFront);
    EXPECT_FLOAT_EQ(t->customizationData->suspensionSpringForceFront, ownSpring.spring);
}

}  // namespace
}  // namespace vehicletest
