// The City scene at build index 1: it loads, marks its lots, and the hatchback
// drives its streets and climbs its curbs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <memory>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/Managers/KAMO_CopsManager.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/City/CityBuilder.hpp"
#include "vehicle/Others/ZEVO_Prop.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

namespace {

// Drives like a player's devices would: fills an input record handed to the
// car's input module every frame.
class CityTestDriver : public rw::Component {
    RW_TYPE(CityTestDriver, rw::Component)
public:
    std::function<void(ZEVO_CarController&, ZEVO_Inputs&)> drive;
    rw::Ref<ZEVO_CarController> car;
    // One record for the component's whole life. The car's input module is pointed at it, so what
    // drive writes is what the car reads.
    ZEVO_InputsRef record = ZEVO_NewInputs();
    void OnFrame() override {
        ZEVO_CarController* c = car.Get();
        if (!c || !drive) return;
        // Set again every frame, so that control taken away by the scene's own managers does not
        // last.
        c->canControl = true;
        // Hands the record over only when the module is not already using it, which also restores
        // it if something else has replaced it.
        if (ZEVO_Input* input = c->Inputs(); input && input->inputs != record) input->OverrideInputs(record);
        drive(*c, *record);
    }
};
RW_REGISTER(CityTestDriver, t) { (void)t; }

class CitySceneTest : public ::testing::Test {
protected:
    // Loads the City from clean statics and runs one frame to get the player's car. No navigation
    // system is added here, unlike in the navigation tests. If the builder, its layout or the car
    // is missing, the final ASSERT keeps the test body from running.
    void SetUp() override {
        rw::Log::SetQuiet(true);
        rw::Assets::Clear();
        rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
        ZEVO_GroundMaterials::ResetInstance();
        ZEVO_RuntimeSettings::Clear();
        engine = std::make_unique<rw::Engine>(rw::EngineConfig{.headless = true, .frameLength = 0.02f});
        engine->AddSubsystem(std::make_unique<rw::RenderSystem>());
        engine->AddSubsystem(std::make_unique<rw::PhysicsWorld>());
        ASSERT_EQ(rw::SceneManager::SceneNameAt(1), "city");
        ASSERT_TRUE(rw::SceneManager::LoadScene(1));
        builder = rw::FindObjectOfType<CityBuilder>();
        engine->RunFrames(1);  // the gameplay manager spawns the player's car
        KAMO_GameplayManager* game = rw::FindObjectOfType<KAMO_GameplayManager>();
        car = game ? game->PlayerCar() : nullptr;
        ASSERT_TRUE(builder && builder->layout() && car);
    }
    void TearDown() override {
        // Goes before the scene reset. The scene belongs to the engine, so builder and car dangle
        // from here on.
        engine.reset();
        rw::SceneManager::Reset();
    }

    // Holds the lane whose centre is at world x (heading +Z) at a speed, km/h.
    void HoldLane(float laneX, float kmh) {
        auto* d = car->object().AddComponent<CityTestDriver>();
        d->car = car;
        // Captures the lane and speed by value, because the function runs on later frames, long
        // after HoldLane has returned.
        d->drive = [laneX, kmh](ZEVO_CarController& c, ZEVO_Inputs& in) {
            const glm::vec3 p = c.transform().position(), f = c.transform().forward();
            const float yaw = std::atan2(f.x, f.z);
            // Steers towards the lane and damps with the heading, where yaw is 0 along +Z and
            // grows towards +X. At 1 m to the -X side and heading straight the input is 0.15. Once
            // the car has turned 0.075 rad towards the lane the two terms cancel, so it approaches
            // without swinging across.
            in.steerInput = std::clamp(0.15f * (laneX - p.x) - 2.0f * yaw, -1.0f, 1.0f);
            // Full throttle up to 8 km/h below the target, then fading to nothing at the target:
            // for 60 km/h it is 1 at 52 and 0.5 at 56.
            in.throttleInput = std::clamp((kmh - c.speed) / 8.0f, 0.0f, 1.0f);
            // Braking starts 8 km/h above the target. The coasting band in between keeps throttle
            // and brake from alternating.
            in.brakeInput = c.speed > kmh + 8.0f ? 0.5f : 0.0f;
            in.handbrakeInput = 0;
        };
    }
    // Height of the car's origin above the carriageway. The layout height leaves the curb out, so
    // the value rises when the car climbs onto a sidewalk.
    float Clearance() const {
        const glm::vec3 p = car->transform().position();
        return p.y - builder->layout()->Height(p.x, p.z);
    }

    // Declared before the engine, so it is already capturing when SetUp loads the scene.
    rw::LogCapture log;
    std::unique_ptr<rw::Engine> engine;
    CityBuilder* builder = nullptr;
    ZEVO_CarController* car = nullptr;
};

TEST_F(CitySceneTest, LoadsCleanlyWithItsLotsBatchesAndColliders) {
    engine->RunFrames(2);
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
    // Shows the last captured line on failure, and guards against an empty log because back()
    // needs at least one entry.
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0) << (log.Lines().empty() ? std::string() : log.Lines().back().text);
    for (const char* name : {"Lot_GasStation", "Lot_RepairStation", "Lot_Garage", "Lot_Mission_1", "Lot_Mission_2",
                             "Lot_Mission_3", "Lot_Mission_4"}) {
        rw::SceneObject* lot = engine->world().FindByName(name);
        ASSERT_TRUE(lot) << name;
        // The gas station stands on its lot; the other lots wait for theirs.
        if (std::string(name) != "Lot_GasStation") {
            EXPECT_TRUE(lot->components().empty()) << name;
        }
        const glm::vec3 p = lot->transform().position();
        // Lots lie at sidewalk level, one curb height above the street surface.
        EXPECT_NEAR(p.y, builder->layout()->Height(p.x, p.z) + builder->layout()->curbHeight, 0.1f) << name;
    }
    const auto& s = builder->stats();
    EXPECT_EQ(s.colliders, 4);
    // Far fewer meshes than buildings, which holds only while the buildings are merged into
    // batches.
    EXPECT_LT(s.meshes, 250);
    EXPECT_GT(s.buildings, 1000);
    // The wheels read asphalt on the streets.
    rw::RaycastHit hit;
    // Straight down from y = 50 for 100 m, so it reaches y = -50 and finds the ground whatever the
    // slope at that spot.
    ASSERT_TRUE(rw::Physics::Raycast({-65, 50, -720}, {0, -1, 0}, hit, 100.0f));
    ASSERT_TRUE(hit.collider && hit.collider->sharedMaterial);
    EXPECT_EQ(hit.collider->sharedMaterial->assetName, "Ground_Asphalt");
    ASSERT_TRUE(rw::Physics::Raycast({177.5f, 80, 120}, {0, -1, 0}, hit, 200.0f)) << "the path across the central park";
    ASSERT_TRUE(hit.collider && hit.collider->sharedMaterial);
    EXPECT_EQ(hit.collider->sharedMaterial->assetName, "Ground_Grass");
}

// A minute at 60 km/h is about 1000 m. Asking for 800 m leaves room for the start from standstill.
TEST_F(CitySceneTest, HatchbackDrivesTheArterialForAMinute) {
    const glm::vec3 start = car->transform().position();
    HoldLane(-61.5f, 60.0f);
    float lowest = 1e9f;
    for (int step = 0; step < 3000; ++step) {
        engine->Frame();
        const glm::vec3 p = car->transform().position();
        // Checked before the position goes into the layout queries, which would otherwise be asked
        // about NaN.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << step;
        // Keeps the minimum over the whole drive, so a brief dip through the road counts even if
        // the car comes up again.
        lowest = std::min(lowest, Clearance());
        ASSERT_TRUE(builder->layout()->OnRoad(p.x, p.z)) << "left the street at " << p.x << ", " << p.z;
    }
    EXPECT_GT(lowest, -0.3f) << "sank into the road";
    EXPECT_GT(car->transform().position().z - start.z, 800.0f);
    EXPECT_NEAR(car->transform().position().x, -61.5f, 1.0f);
}

TEST_F(CitySceneTest, HatchbackClimbsTheCurbOntoTheSidewalk) {
    // One second for the car to settle on its suspension, so that the reference height is a
    // resting one.
    engine->RunFrames(50);
    const float onRoad = Clearance();
    // The target lies beyond the curb, so the steering pushes the car against it at a shallow
    // angle and at little more than walking pace.
    HoldLane(-55.5f, 12.0f);
    engine->RunFrames(400);
    const glm::vec3 p = car->transform().position();
    EXPECT_GT(p.x, -57.0f) << "still on the street";
    EXPECT_GT(Clearance(), onRoad + 0.08f) << "not up on the sidewalk";
    // Half the requested speed is enough. A wheel caught on the curb would bring the car close to
    // a stop.
    EXPECT_GT(car->speed, 6.0f) << "snagged on the curb";
}

TEST_F(CitySceneTest, ThePoliceTemplatesCarsStandOnTheStreets) {
    // The City scene includes the police template.
    KAMO_CopsManager* manager = rw::FindObjectOfType<KAMO_CopsManager>();
    ASSERT_NE(manager, nullptr);
    rw::SceneObject* cops = &manager->object();
    // Three seconds, enough for a badly placed car to sink, drop or tip before it is measured.
    engine->RunFrames(150);
    const auto cars = cops->GetComponentsInChildren<ZEVO_CarController>(true);
    ASSERT_EQ(cars.size(), 6u);
    for (ZEVO_CarController* c : cars) {
        const glm::vec3 p = c->transform().position();
        const float clearance = p.y - builder->layout()->Height(p.x, p.z);
        EXPECT_GT(clearance, -0.2f) << c->object().name() << " sank";
        EXPECT_LT(clearance, 0.5f) << c->object().name() << " is not on the ground";
        // An upright car has 1 here, and 0.95 corresponds to a tilt of about 18 degrees.
        EXPECT_GT(c->transform().up().y, 0.95f) << c->object().name() << " is tilted";
    }
}

}  // namespace

namespace {

TEST(CityBuilderLots, AnObjectAuthoredForALotIsMovedOntoIt) {
    rw::Log::SetQuiet(true);
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    rw::Engine engine(rw::EngineConfig{.headless = true});
    engine.AddSubsystem(std::make_unique<rw::RenderSystem>());
    engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    // Must exist before the builder is added: the builder does its work within AddComponent, since
    // the checks below run without a single frame.
    rw::SceneObject* garage = rw::SceneObject::Create("Lot_Garage");
    rw::SceneObject::Create("Sign", &garage->transform());
    rw::SceneObject* cityObject = rw::SceneObject::Create("City");
    auto* builder = cityObject->AddComponent<CityBuilder>();
    ASSERT_TRUE(builder->layout());
    EXPECT_EQ(builder->stats().lots, static_cast<int>(builder->layout()->lots.size()));
    // The search covers only what lies under City. The authored object stands outside it, so
    // finding the name there would mean a duplicate.
    EXPECT_EQ(cityObject->transform().Find("Lot_Garage"), nullptr) << "no second marker";
    EXPECT_TRUE(cityObject->transform().Find("Lot_Mission_1")) << "the others are made";
    for (const auto& lot : builder->layout()->lots)
        if (lot.name == "Lot_Garage") {
            EXPECT_NEAR(garage->transform().position().x, lot.center.x, 1e-3f);
            // The lot centre is two-dimensional, and its y is world z.
            EXPECT_NEAR(garage->transform().position().z, lot.center.y, 1e-3f);
        }
}

}  // namespace

// The loose street props: every kind is placed, they stand still until hit, and a
// car driven into one knocks it over and it is gone a few seconds later.
TEST_F(CitySceneTest, StreetPropsStandUntilACarKnocksOneAway) {
    std::map<std::string, std::vector<rw::SceneObject*>> byKind;
    for (ZEVO_Prop* p : rw::FindObjectsOfType<ZEVO_Prop>()) {
        const std::string name = p->object().name();
        // The kind is the name up to the first space, so "Prop_Cone 12" is filed under
        // "Prop_Cone". A name without a space is kept whole.
        byKind[name.substr(0, name.find(' '))].push_back(&p->object());
    }
    for (const char* kind : {"Prop_Cone", "Prop_Barrier", "Prop_Bin", "Prop_Hydrant", "Prop_Bench"})
        EXPECT_GE(byKind[kind].size(), 5u) << kind;
    EXPECT_EQ(builder->stats().props, static_cast<int>(rw::FindObjectsOfType<ZEVO_Prop>().size()));

    // Positions are copied before any further frame runs, as the reference for the standstill
    // check.
    std::vector<std::pair<rw::SceneObject*, glm::vec3>> start;
    for (auto& [kind, list] : byKind)
        for (rw::SceneObject* o : list) start.emplace_back(o, o->transform().position());
    engine->RunFrames(150);  // 3 s
    for (auto& [o, at] : start) {
        EXPECT_LT(glm::length(o->transform().position() - at), 0.05f) << o->name() << " moved on its own";
        EXPECT_GT(o->transform().up().y, 0.98f) << o->name() << " tipped over on its own";
    }

    // The nearest barrier: a car dropped in front of it at 50 km/h drives through it.
    rw::SceneObject* barrier = byKind["Prop_Barrier"].front();
    const glm::vec3 b = barrier->transform().position();
    // Picks the direction across the barrier: if its right axis lies along X, the car comes along
    // Z. Taking the absolute value treats a barrier turned by 180 degrees the same way.
    const glm::vec3 along = std::abs(barrier->transform().right().x) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    rw::Rigidbody* body = car->GetComponent<rw::Rigidbody>();
    // The body must be simulated for the velocity set below to carry it forward.
    body->isKinematic = false;
    car->transform().SetPosition(b - along * 12.0f + glm::vec3(0, 0.3f, 0));
    car->transform().SetRotation(rw::Mathf::LookRotation(along));
    // 50 km/h is about 13.9 m/s, so the 12 m run-up takes less than a second.
    body->SetVelocity(along * (50.0f / 3.6f));
    // A reference that turns false once the object is destroyed. The raw barrier pointer could not
    // tell and must not be used after that.
    rw::Ref<rw::SceneObject> hit(barrier);
    bool knocked = false;
    // Up to 300 frames, or 6 s, ending early when the prop is gone. The reference is tested again
    // after each frame because that very frame may have removed it.
    for (int i = 0; i < 300 && hit; ++i) {
        engine->RunFrames(1);
        if (hit && glm::length(hit->transform().position() - b) > 0.5f) knocked = true;
    }
    EXPECT_TRUE(knocked);
    EXPECT_FALSE(hit) << "a hard hit removes the prop a few seconds later";
}

// Component lookups follow the registered type chain instead of a cast: on
// every component of the City with its cars, the chain must answer as the
// cast does, for every type found there and each of its bases.
TEST_F(CitySceneTest, EveryComponentsRegisteredTypesAnswerLikeACast) {
    engine->RunFrames(2);
    const std::vector<rw::Component*> comps = rw::FindObjectsOfType<rw::Component>(true);
    std::set<const rw::TypeInfo*> types;
    // Walks from each component's own type up through its bases, so abstract or shared bases are
    // tested as well as the concrete types.
    for (rw::Component* c : comps)
        for (const rw::TypeInfo* t = &c->Type(); t; t = t->base) types.insert(t);
    // Guards against a pass that proves nothing because hardly any types were found.
    ASSERT_GT(types.size(), 50u);
    // Every disagreement is counted, but only the first four are printed, since one broken type
    // chain can fail for hundreds of pairs.
    int mismatches = 0;
    for (rw::Component* c : comps)
        for (const rw::TypeInfo* t : types)
            if (c->IsOfType(*t) != (t->cast(c) != nullptr) && ++mismatches < 5)
                ADD_FAILURE() << c->Type().name << " against " << t->name;
    EXPECT_EQ(mismatches, 0);
    // And the typed lookups find what a cast finds.
    EXPECT_EQ(car->GetComponent<ZEVO_CarController>(), car);
    EXPECT_EQ(car->object().GetComponentInChildren<ZEVO_Input>(true), car->Inputs());
}
