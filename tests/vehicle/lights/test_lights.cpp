// Lamps, the lights manager and the police light bar on a car built in code.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/render/Components.hpp"
#include "tests/vehicle/core/VehicleCoreTest.hpp"
#include "vehicle/Others/ZEVO_PoliceLights.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Light.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"

namespace vehicletest {
namespace {

using LT = ZEVO_Light::LightType;

// Builds small cars and lamps in code, flips switches on the lights manager, steps some frames and
// reads back light intensities or material glow. Build makes a car from a list of lamp types, and
// GlowingHeadlight makes one headlight with a renderer; both leave their result in the shared root
// and manager pointers. Components are added and configured before the root is activated, so their
// start-up finds a finished object. Of the two helpers only Build fills in car, so a test that
// uses the other must not touch it. The police bar and the lamp without a root set up their own
// objects.
class LightsTest : public VehicleCoreTest {
protected:
    rw::SceneObject* root = nullptr;
    ZEVO_CarController* car = nullptr;
    ZEVO_Lights* manager = nullptr;

    // A root with a lights manager and one headlight glowing `glow` on its renderer's material;
    // returns the renderer.
    rw::MeshRenderer* GlowingHeadlight(const glm::vec4& glow) {
        root = BareRoot();
        manager = Child(root, "Lights")->AddComponent<ZEVO_Lights>();
        rw::SceneObject* lampObject = Child(root, "Headlight");
        // The light starts at zero, so any brightness or glow seen later must come from the frame
        // updates.
        lampObject->AddComponent<rw::Light>()->intensity = 0.0f;
        lampObject->AddComponent<rw::MeshFilter>();
        auto* renderer = lampObject->AddComponent<rw::MeshRenderer>();
        renderer->sharedMaterials = {rw::Material::FromColor({1, 1, 1, 1})};
        ZEVO_Light* lamp = lampObject->AddComponent<ZEVO_Light>();
        lamp->smoothness = 100.0f;  // reaches its target within one frame
        lamp->emissiveRenderer = renderer;
        lamp->emissiveColor = glow;
        // No step follows the activation here, unlike in Build, so the caller has to step before
        // it expects a glow on the material.
        root->SetActive(true);
        return renderer;
    }

    // A root with a lights manager; lamps are added before it is activated.
    void Build(std::initializer_list<LT> types) {
        root = BareRoot();
        manager = Child(root, "Lights")->AddComponent<ZEVO_Lights>();
        for (LT t : types) {
            rw::SceneObject* lamp = Child(root, "Lamp");
            lamp->AddComponent<rw::Light>()->intensity = 0.0f;
            ZEVO_Light* l = lamp->AddComponent<ZEVO_Light>();
            l->lightType = t;
            l->smoothness = 100.0f;  // reaches its target within one frame
        }
        root->SetActive(true);
        // The controller sits on the root itself. The single step after this lets start-up and a
        // first update run before a test reads the manager or a lamp.
        car = root->GetComponent<ZEVO_CarController>();
        Steps(1);
    }
    // Returns the first lamp of the given type, so with two lamps of one type the second cannot be
    // reached this way. The result is null when the type was not built.
    ZEVO_Light* Lamp(LT type) {
        for (ZEVO_Light* l : root->GetComponentsInChildren<ZEVO_Light>(true))
            if (l->lightType == type) return l;
        return nullptr;
    }
    // The type must be among those passed to Build, because the result of Lamp is used without a
    // null check.
    float Intensity(LT type) { return Lamp(type)->LightSource()->intensity; }
};

TEST_F(LightsTest, LampsRegisterIntoTheManagerAndNoteTailAndHighBeams) {
    // Six lamps without a Taillight: this is why tailLightFound has to stay false below, while the
    // low and high beam together make up the two headlights.
    Build({LT::Headlight_LowBeam, LT::Headlight_HighBeam, LT::Brakelight, LT::Reverselight, LT::IndicatorLeftLight,
           LT::IndicatorRightLight});
    EXPECT_EQ(car->Lights(), manager);
    EXPECT_EQ(manager->lights.size(), 6u);
    EXPECT_TRUE(manager->highBeamLightFound);
    EXPECT_FALSE(manager->tailLightFound);
    EXPECT_EQ(manager->Headlights().size(), 2u);
    EXPECT_EQ(manager->Indicatorlights().size(), 2u);
    manager->RegisterLight(Lamp(LT::Brakelight));  // listed once only
    EXPECT_EQ(manager->lights.size(), 6u);
}

TEST_F(LightsTest, BrakeLightsGlowAtABaseWithoutTailLightsAndFullWhileBraking) {
    struct Case {
        bool tail;
        bool braking;
        float expected;
    };
    // The low beam is on in all four rows. A brake lamp then doubles as a tail lamp at 0.3, but
    // only when the car has no tail lamp of its own; with one fitted it drops to 0. Braking gives
    // 1.0 in both set-ups.
    for (Case c :
         {Case{false, false, 0.3f}, Case{false, true, 1.0f}, Case{true, false, 0.0f}, Case{true, true, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "tail " << c.tail << " braking " << c.braking);
        if (c.tail) Build({LT::Brakelight, LT::Taillight});
        else Build({LT::Brakelight});
        manager->lowBeamHeadlights = true;
        car->brakeInput_V = c.braking ? 1.0f : 0.0f;
        Lamp(LT::Brakelight)->smoothness = 100.0f;
        Steps(2);
        // The root rewrites its brake input each step; the lamp target comes from the manager.
        manager->brakeLights = c.braking;
        // The target is asked for directly, with no step after brakeLights was set by hand, since
        // a step could replace that value with one derived from the car's input.
        EXPECT_NEAR(Lamp(LT::Brakelight)->TargetIntensity(*manager), c.expected, 1e-5f);
        // Each row builds a new car and overwrites root and manager. The old car is destroyed
        // first, while root still points to it, and a step lets the removal take effect.
        rw::Object::Destroy(root);
        Steps(1);
    }
}

TEST_F(LightsTest, IndicatorBlinksOnceASecondLitForTheFirstHalf) {
    Build({LT::IndicatorLeftLight, LT::IndicatorRightLight});
    manager->indicatorsLeft = true;
    int litFrames = 0;
    for (int i = 0; i < 50; ++i) {  // one second of 0.02 s frames
        Steps(1);
        // Half of 50 frames gives the expected 25 lit ones. The light counts as lit above half
        // intensity, and the margin of 2 absorbs a frame gained or lost at either edge of the
        // blink.
        if (Intensity(LT::IndicatorLeftLight) > 0.5f) ++litFrames;
        EXPECT_LT(Intensity(LT::IndicatorRightLight), 1e-3f);
    }
    EXPECT_NEAR(litFrames, 25, 2);
    manager->indicatorsLeft = false;
    Steps(1);
    // With the indicator off the timer is back at exactly zero, so the next blink starts at the
    // beginning of its period and not where the last one stopped.
    EXPECT_EQ(manager->indicatorTimer, 0.0f);
}

TEST_F(LightsTest, HighBeamWithLowBeamOnlyStaysDarkWithoutTheLowBeam) {
    Build({LT::Headlight_HighBeam});
    manager->highBeamHeadlights = true;
    // With this flag set, the high beam switch alone is not enough: the lamp must stay dark until
    // the low beam is switched on as well.
    manager->highBeamWithLowBeamOnly = true;
    Steps(2);
    EXPECT_LT(Intensity(LT::Headlight_HighBeam), 1e-3f);
    manager->lowBeamHeadlights = true;
    Steps(2);
    EXPECT_NEAR(Intensity(LT::Headlight_HighBeam), 1.0f, 1e-3f);
}

TEST_F(LightsTest, HitsBreakALampAtItsBreakPointAndRepairRestoresTheStartStrength) {
    struct Case {
        float impulse;
        bool broken;
    };
    // The two impulses bracket the break point of a lamp at its starting strength of 100: 3.0
    // leaves it whole and 3.25 breaks it.
    for (Case c : {Case{3.25f, true}, Case{3.0f, false}}) {
        Build({LT::Headlight_LowBeam});
        ZEVO_Light* lamp = Lamp(LT::Headlight_LowBeam);
        lamp->OnCollision(c.impulse);
        EXPECT_EQ(lamp->broken, c.broken) << "impulse " << c.impulse;
        rw::Object::Destroy(root);
        Steps(1);
    }
    Build({LT::Headlight_LowBeam});
    ZEVO_Light* lamp = Lamp(LT::Headlight_LowBeam);
    manager->lowBeamHeadlights = true;
    lamp->strength = 80.0f;  // as if authored: the start captured 100 already, so capture again
    // Repair restores strength from this field, so it has to change together with strength;
    // otherwise the repaired lamp would come back at 100.
    lamp->orgStrength = 80.0f;
    // The same impulse of 3.0 that a lamp at 100 survived breaks one at 80, so the outcome depends
    // on the strength that is left as well as on the hit.
    lamp->OnCollision(3.0f);
    EXPECT_TRUE(lamp->broken);
    Steps(2);
    EXPECT_LT(Intensity(LT::Headlight_LowBeam), 1e-3f) << "a broken lamp is dark";
    lamp->OnRepair();
    EXPECT_FALSE(lamp->broken);
    EXPECT_EQ(lamp->strength, 80.0f);
    // The low beam switch was left on all along, so the repaired lamp must light up again without
    // anyone touching the manager.
    Steps(2);
    EXPECT_NEAR(Intensity(LT::Headlight_LowBeam), 1.0f, 1e-3f);
}

TEST_F(LightsTest, GlowFollowsTheLightOnTheRenderersInstanceMaterial) {
    rw::MeshRenderer* renderer = GlowingHeadlight({1.0f, 0.9f, 0.7f, 1.0f});
    manager->lowBeamHeadlights = true;
    Steps(2);
    rw::Material* m = renderer->materials()[0].get();
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    // At full intensity the material shows the lamp's colour unscaled, so the green channel reads
    // 0.9.
    EXPECT_NEAR(m->GetColor("_EmissionColor").g, 0.9f, 1e-3f);
    EXPECT_NE(renderer->sharedMaterials[0].get(), m) << "the shared material stays untouched";
}

// The glow is written only when it changes: a lamp switched back and forth, and a material that
// something else wrote to in between, still end up showing the lamp's own glow.
TEST_F(LightsTest, GlowFollowsEverySwitchAndOverridesForeignWrites) {
    rw::MeshRenderer* renderer = GlowingHeadlight({1.0f, 0.5f, 0.25f, 1.0f});
    ZEVO_Light* lamp = renderer->object().GetComponent<ZEVO_Light>();
    // The instance material is fetched once and read through this pointer for the whole test,
    // which relies on the renderer keeping the same instance.
    rw::Material* m = renderer->materials()[0].get();
    auto glowG = [&] { return m->GetColor("_EmissionColor").g; };
    for (int flip = 0; flip < 4; ++flip) {
        // Flips 0 and 2 switch on, 1 and 3 switch off. Off means a black emission colour; the
        // keyword stays enabled in both states.
        const bool on = flip % 2 == 0;
        manager->lowBeamHeadlights = on;
        Steps(2);
        EXPECT_NEAR(glowG(), on ? 0.5f : 0.0f, 1e-4f) << "flip " << flip;
        EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION")) << "flip " << flip;
    }
    manager->lowBeamHeadlights = true;
    Steps(2);
    // The material's version stands in for a write counter: if one of the next three frames wrote
    // the glow again, the number would move.
    const uint64_t settled = m->version();
    Steps(3);
    EXPECT_EQ(m->version(), settled) << "a steady glow is not written again";
    // Colour and keyword are both changed behind the lamp's back while its own target stays the
    // same. Comparing the new glow only with the last one the lamp wrote would miss this.
    m->SetColor("_EmissionColor", glm::vec4(0.0f));
    m->DisableKeyword("_EMISSION");
    Steps(1);
    EXPECT_NEAR(glowG(), 0.5f, 1e-4f) << "a foreign write is overwritten on the next frame";
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    lamp->emissiveColor = {0.0f, 1.0f, 0.0f, 1.0f};
    Steps(1);
    EXPECT_NEAR(glowG(), 1.0f, 1e-4f) << "a new glow colour is written";
}

TEST_F(LightsTest, AGlowSlotOutOfRangeOrALampWithoutItsLightLeavesTheMaterialsAlone) {
    root = BareRoot();
    manager = Child(root, "Lights")->AddComponent<ZEVO_Lights>();
    struct Case {
        const char* name;
        bool withLight;
        int slot;
    };
    // Each row has one thing wrong. Slot 3 does not exist on a renderer with a single material,
    // and the lamp without a light has a valid slot 0. The name also becomes the object's name,
    // which the log message below contains.
    const Case cases[] = {{"SlotOutOfRange", true, 3}, {"NoLight", false, 0}};
    std::vector<rw::MeshRenderer*> renderers;
    for (const Case& c : cases) {
        rw::SceneObject* lampObject = Child(root, c.name);
        if (c.withLight) lampObject->AddComponent<rw::Light>()->intensity = 0.0f;
        lampObject->AddComponent<rw::MeshFilter>();
        auto* renderer = lampObject->AddComponent<rw::MeshRenderer>();
        renderer->sharedMaterials = {rw::Material::FromColor({1, 1, 1, 1})};
        ZEVO_Light* lamp = lampObject->AddComponent<ZEVO_Light>();
        lamp->emissiveRenderer = renderer;
        lamp->emissiveMaterialIndex = c.slot;
        renderers.push_back(renderer);
    }
    // The capture has to exist before the activation, so that messages logged during start-up are
    // counted too.
    rw::LogCapture log;
    root->SetActive(true);
    manager->lowBeamHeadlights = true;
    Steps(5);
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_FALSE(renderers[i]->materials()[0]->IsKeywordEnabled("_EMISSION")) << cases[i].name;
    // Exactly one message after five frames: the missing light is reported once and not on every
    // frame.
    EXPECT_EQ(log.Count("Light source couldn't found on the NoLight"), 1);
}

TEST_F(LightsTest, ALampWithoutRootStaysEnabledAndGoesDark) {
    rw::SceneObject* lampObject = rw::SceneObject::Create("TrailerLamp");
    // The light starts at full intensity, so the darkness checked below shows that the lamp drives
    // it down even with no car or manager above it.
    lampObject->AddComponent<rw::Light>()->intensity = 1.0f;
    ZEVO_Light* lamp = lampObject->AddComponent<ZEVO_Light>();
    lamp->smoothness = 100.0f;
    Steps(2);
    EXPECT_TRUE(lamp->enabled());
    EXPECT_LT(lamp->LightSource()->intensity, 1e-3f);
}

TEST_F(LightsTest, PoliceBarFlashesWithTheSirenAndFadesOutWithoutIt) {
    rw::SceneObject* bar = rw::SceneObject::Create("Bar");
    rw::SceneObject* red = rw::SceneObject::Create("Red", &bar->transform());
    rw::SceneObject* blue = rw::SceneObject::Create("Blue", &bar->transform());
    auto* redLight = red->AddComponent<rw::Light>();
    auto* blueLight = blue->AddComponent<rw::Light>();
    redLight->intensity = blueLight->intensity = 0.0f;
    // This local car is a plain scene object and hides the fixture's member of the same name,
    // which stays unset in this test.
    rw::SceneObject* car = BareRoot();
    bar->transform().SetParent(&car->transform(), false);
    auto* police = bar->AddComponent<ZEVO_PoliceLights>();
    police->redLights = {redLight};
    police->blueLights = {blueLight};
    car->SetActive(true);
    police->SetSiren(true);
    float maxRed = 0.0f, maxBlue = 0.0f;
    // 150 frames of 0.02 s cover three seconds. The peaks are collected separately because red and
    // blue need not be lit in the same frame.
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        maxRed = std::max(maxRed, redLight->intensity);
        maxBlue = std::max(maxBlue, blueLight->intensity);
    }
    EXPECT_GT(maxRed, 0.5f);
    EXPECT_GT(maxBlue, 0.5f);
    police->SetSiren(false);
    Steps(5);
    EXPECT_LT(redLight->intensity, 1e-3f);
    EXPECT_LT(blueLight->intensity, 1e-3f);
}

}  // namespace
}  // namespace vehicletest
