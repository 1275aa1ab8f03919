// The customization panels and the drive-in showroom: the panel switcher and its
// buttons, each widget changing its manager (and the stored loadout), the colour
// picker saving only on change, and the showroom trigger with its re-arming.
#include <gtest/gtest.h>

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/Camera/ZEVO_ShowroomCamera.hpp"
#include "control/Demo/ZEVO_CustomizationDemo.hpp"
#include "control/UI/ZEVO_UI_Customization.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/control/ControlFixture.hpp"
#include "vehicle/Customization/ZEVO_CustomizationLoadout.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_Cosmetics.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_CustomizationManager.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace {

using Panels = control_test::ControlTest;

// Spawns a named vehicle unrotated. The fixture's SpawnCar can only give the minimal car, which
// has no customizer, so these tests need their own helper.
ZEVO_CarController* Spawn(const char* name, bool player = true, const glm::vec3& pos = {0, 0.6f, 0}) {
    return ZEVO::SpawnZEV(name, pos, glm::quat(1, 0, 0, 0), player, true, false);
}

// Buttons follow the managers found on the current player vehicle, so the test changes the vehicle
// step by step: none, one with no managers, one with a single manager missing, then none again.
TEST_F(Panels, TheSwitcherOpensOnePanelAndEnablesButtonsByManager) {
    Floor();
    rw::SceneObject* root = rw::SceneObject::Create("Customizer UI");
    auto* ui = root->AddComponent<ZEVO_UI_Customizer>();
    // Both arrays keep the same order, so index i names a panel and its own button. Index 5 is the
    // sirens pair, and the checks below depend on that position.
    rw::Ref<rw::SceneObject>* panels[] = {&ui->paints,   &ui->wheels, &ui->customization, &ui->upgrades,
                                          &ui->spoilers, &ui->sirens, &ui->decals,        &ui->neons};
    rw::Ref<rw::Button>* buttons[] = {&ui->paintsButton,   &ui->wheelsButton,   &ui->customizationButton,
                                      &ui->upgradesButton, &ui->spoilersButton, &ui->sirensButton,
                                      &ui->decalsButton,   &ui->neonsButton};
    for (int i = 0; i < 8; ++i) {
        *panels[i] = rw::SceneObject::Create("Panel" + std::to_string(i), &root->transform());
        *buttons[i] =
            rw::SceneObject::Create("Button" + std::to_string(i), &root->transform())->AddComponent<rw::Button>();
    }
    // The panels start out active, so this call has to switch the other seven off as well as leave
    // the sirens panel on.
    ui->OpenCustomizationPanel(ui->sirens.Get());
    for (int i = 0; i < 8; ++i) EXPECT_EQ((*panels[i])->activeSelf(), i == 5) << i;
    ui->CloseCustomizationPanels();
    EXPECT_FALSE(ui->sirens->activeSelf());

    // Without a player vehicle every button is off.
    Frames(1);
    for (auto* b : buttons) EXPECT_FALSE((*b)->interactable);
    // The police car's customizer holds no manager at all.
    ZEVO_CarController* police = Spawn("Roadwend_Police");
    ASSERT_NE(police, nullptr);
    Frames(2);
    for (auto* b : buttons) EXPECT_FALSE((*b)->interactable);
    // A hatchback without its siren manager: every button but the sirens one.
    ZEVO_CarController* car = Spawn("Roadwend_Hatchback", true, {6, 0.6f, 0});
    ASSERT_NE(car, nullptr);
    // Destroying takes effect later, not in this call, so frames run before the buttons are read
    // again.
    rw::Object::Destroy(&car->transform().Find("Customizer/Sirens")->object());
    Frames(2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ((*buttons[i])->interactable, i != 5) << i;
    // The hatchback stays in the scene; only its role as player vehicle ends. That alone has to
    // turn the buttons off.
    ZEVO::DeRegisterPlayerVehicle();
    Frames(1);
    for (auto* b : buttons) EXPECT_FALSE((*b)->interactable);
}

// A widget takes no vehicle as input and finds the player's customizer by itself. Each change is
// read back from the live loadout, and two of them also from the text saved in the preferences.
TEST_F(Panels, EachWidgetChangesItsManager) {
    Floor();
    rw::SceneObject* ui = rw::SceneObject::Create("Widgets");
    auto* color = ui->AddComponent<ZEVO_UI_Color>();
    auto* wheel = ui->AddComponent<ZEVO_UI_Wheel>();
    auto* siren = ui->AddComponent<ZEVO_UI_Siren>();
    auto* erase = ui->AddComponent<ZEVO_UI_DeleteCustomization>();
    // Without a player vehicle nothing happens.
    color->OnClick();
    wheel->OnClick();
    siren->Upgrade();
    erase->OnClick();
    // The loadout is saved under the vehicle's name, so a missing key proves that none of the four
    // calls above wrote anything.
    EXPECT_FALSE(rw::Prefs::HasKey("Roadwend_Hatchback"));

    ZEVO_CarController* car = Spawn("Roadwend_Hatchback");
    ASSERT_NE(car, nullptr);
    Frames(2);
    ZEVO_Customizer* c = car->Customizer();
    // Orange keeps its alpha of 1.5 in the stored loadout.
    color->_pickedColor = ZEVO_UI_Color::PickedColor::Orange;
    color->OnClick();
    EXPECT_EQ(c->GetLoadout()->paint, glm::vec4(1, 0.5f, 0, 1.5f));
    // Reading the saved text right after the click, with no frame in between, shows that the paint
    // is stored at once and that an alpha above 1 is not clamped on the way.
    EXPECT_EQ(ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString("Roadwend_Hatchback"))->paint.a, 1.5f);
    wheel->wheelIndex = 1;
    wheel->OnClick();
    EXPECT_EQ(c->GetLoadout()->wheel, 1);
    siren->index = 0;
    siren->Upgrade();
    EXPECT_EQ(c->GetLoadout()->siren, 0);

    // Decals: the location chosen first goes to every decal button of the scene.
    rw::SceneObject* decals = rw::SceneObject::Create("Decals");
    // One component picks the location and the decal buttons only receive it. The second button
    // sits on an inactive object, so the test also shows that hidden buttons are reached.
    auto* where = decals->AddComponent<ZEVO_UI_DecalSetLocation>();
    rw::SceneObject* hidden = rw::SceneObject::Create("Hidden", &decals->transform());
    hidden->SetActive(false);
    auto* decalA = decals->AddComponent<ZEVO_UI_Decal>();
    auto* decalB = hidden->AddComponent<ZEVO_UI_Decal>();
    ZEVO_VehicleUpgrade_DecalManager* dm = c->DecalManager();
    ASSERT_NE(dm, nullptr);
    ASSERT_FALSE(dm->decals.empty());
    // The last decal is used because its index is known without knowing the list: size minus one,
    // for example 3 in a list of four.
    decalA->material = decalB->material = dm->decals.back();
    where->SetLocation(3);
    where->Upgrade();
    EXPECT_EQ(decalA->location, 3);
    EXPECT_EQ(decalB->location, 3);
    decalA->Upgrade();
    // Location 3 is the right side. The front index still being -1, the value for no decal, shows
    // that only the chosen side was written.
    EXPECT_EQ(c->GetLoadout()->decalIndexRight, static_cast<int>(dm->decals.size()) - 1);
    EXPECT_EQ(c->GetLoadout()->decalIndexFront, -1);

    // Delete drops the stored choices.
    erase->OnClick();
    // The wheel was 1 and the siren 0 before, so -1 in the live loadout and -1 in the saved text
    // show that both copies were reset.
    EXPECT_EQ(c->GetLoadout()->wheel, -1);
    EXPECT_EQ(ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString("Roadwend_Hatchback"))->siren, -1);
}

// Each tuning class goes through the same round trip: enabling copies the stored value to the
// slider, and OnSlider copies the slider back to the loadout and to the label.
TEST_F(Panels, TuningSlidersReadTheLoadoutAndSetTheirValue) {
    Floor();
    ZEVO_CarController* car = Spawn("Roadwend_Hatchback");
    ASSERT_NE(car, nullptr);
    Frames(2);
    // The reference is taken once for all rows, so the checks rely on the widgets changing this
    // object in place. If a widget replaced it, the reference would no longer show the result.
    ZEVO_CustomizationData& data = *car->Customizer()->GetLoadout()->customizationData;
    using Class = ZEVO_UI_CustomizationSlider::CustomizationClass;
    struct Case {
        Class cls;
        // A pointer to member lets each row name the field its class must change, so one loop can
        // read and compare all ten.
        float ZEVO_CustomizationData::*field;
        float value;
        const char* shown;
    };
    // The label shows whole numbers while the loadout keeps the exact value. A target of 0.6 is
    // shown as 1 and 0.4 as 0, which is why both distances, 0.2 and 0.25, read 0.
    const Case cases[] = {
        {Class::Cambers_Front, &ZEVO_CustomizationData::cambersFront, -3.0f, "-3"},
        {Class::Cambers_Rear, &ZEVO_CustomizationData::cambersRear, 2.0f, "2"},
        {Class::SuspensionSprings_Front, &ZEVO_CustomizationData::suspensionSpringForceFront, 41000.0f, "41000"},
        {Class::SuspensionSprings_Rear, &ZEVO_CustomizationData::suspensionSpringForceRear, 43000.0f, "43000"},
        {Class::SuspensionDistances_Front, &ZEVO_CustomizationData::suspensionDistanceFront, 0.2f, "0"},
        {Class::SuspensionDistances_Rear, &ZEVO_CustomizationData::suspensionDistanceRear, 0.25f, "0"},
        {Class::SuspensionDampers_Front, &ZEVO_CustomizationData::suspensionDamperFront, 3100.0f, "3100"},
        {Class::SuspensionDampers_Rear, &ZEVO_CustomizationData::suspensionDamperRear, 3300.0f, "3300"},
        {Class::SuspensionTargets_Front, &ZEVO_CustomizationData::suspensionTargetFront, 0.6f, "1"},
        {Class::SuspensionTargets_Rear, &ZEVO_CustomizationData::suspensionTargetRear, 0.4f, "0"},
    };
    for (const Case& k : cases) {
        rw::SceneObject* o = rw::SceneObject::Create("Slider");
        // The object is built while inactive because the widget reads the loadout when it is
        // enabled. By then its class, the slider range and the label have to be set.
        o->SetActive(false);
        rw::Slider* s = o->AddComponent<rw::Slider>();
        // The range is wide enough for every value in the table, from -3 to 43000, so the exact
        // comparisons are not upset by the slider's limits.
        s->minValue = -100000.0f;
        s->maxValue = 100000.0f;
        auto* widget = o->AddComponent<ZEVO_UI_CustomizationSlider>();
        widget->customizationClass = k.cls;
        rw::Text* label = rw::SceneObject::Create("Value", &o->transform())->AddComponent<rw::Text>();
        widget->sliderValue = label;
        o->SetActive(true);
        // Enabling reads the stored value.
        EXPECT_EQ(s->value, data.*(k.field)) << static_cast<int>(k.cls);
        // The value is set silently and the handler called by hand, so the test exercises OnSlider
        // itself and does not depend on the slider being wired to it.
        s->SetValueWithoutNotify(k.value);
        widget->OnSlider();
        EXPECT_EQ(data.*(k.field), k.value) << static_cast<int>(k.cls);
        EXPECT_EQ(label->text, k.shown) << static_cast<int>(k.cls);
    }
}

// The saved key serves as the probe: it is deleted, some frames run, and only a new save can bring
// it back.
TEST_F(Panels, ColourPickerSavesOnlyWhenTheColourChanges) {
    Floor();
    ZEVO_CarController* car = Spawn("Roadwend_Hatchback");
    ASSERT_NE(car, nullptr);
    Frames(2);
    rw::SceneObject* o = rw::SceneObject::Create("Smoke Picker");
    o->SetActive(false);
    auto* picker = o->AddComponent<ZEVO_ColorPickerBySliders>();
    rw::Slider* sliders[3];
    for (int i = 0; i < 3; ++i) sliders[i] = rw::SceneObject::Create("S", &o->transform())->AddComponent<rw::Slider>();
    picker->redSlider = sliders[0];
    picker->greenSlider = sliders[1];
    picker->blueSlider = sliders[2];
    // A copy taken before the picker is enabled, so the later checks compare with the original
    // colour even after the picker has changed the loadout.
    const glm::vec4 stored = car->Customizer()->CustomizationManager()->customizationData->wheelSmokeColor;
    o->SetActive(true);
    // Enabling shows the stored colour.
    EXPECT_EQ(sliders[0]->value, stored.r);
    EXPECT_EQ(sliders[2]->value, stored.b);
    // One frame passes before the key is deleted, so a save made in the picker's first update
    // would not count against the frames in which the sliders are still.
    Frames(1);
    rw::Prefs::DeleteKey("Roadwend_Hatchback");
    Frames(3);
    EXPECT_FALSE(rw::Prefs::HasKey("Roadwend_Hatchback"));  // held still: nothing saved
    // Only green moves. The comparison below then expects red and blue at their stored values,
    // which would fail if the picker wrote a default for a slider that was not touched.
    sliders[1]->SetValue(0.25f);
    Frames(1);
    ASSERT_TRUE(rw::Prefs::HasKey("Roadwend_Hatchback"));
    EXPECT_EQ(glm::vec3(car->Customizer()->GetLoadout()->customizationData->wheelSmokeColor),
              glm::vec3(stored.r, 0.25f, stored.b));
    // Deleting the key again checks the other half of the rule: one change is saved once, and the
    // new colour is not saved again in the frames after it.
    rw::Prefs::DeleteKey("Roadwend_Hatchback");
    Frames(2);
    EXPECT_FALSE(rw::Prefs::HasKey("Roadwend_Hatchback"));
}

// Holds the drive-in trigger shared by the showroom tests. The pointers are null until MakeTrigger
// runs, which each test calls itself, so the order of set-up stays visible there.
class Showroom : public control_test::ControlTest {
protected:
    ZEVO_CustomizationTrigger* trigger = nullptr;
    rw::SceneObject* volume = nullptr;

    // The trigger: a kinematic body with the volume as a child, at the origin.
    void MakeTrigger() {
        // The script sits on the parent and the collider on a child. The child can then be
        // switched off to disarm the spot while the parent stays active and can still watch for
        // the moment to re-arm.
        rw::SceneObject* t = rw::SceneObject::Create("Customization Trigger");
        t->AddComponent<rw::Rigidbody>()->isKinematic = true;
        trigger = t->AddComponent<ZEVO_CustomizationTrigger>();
        volume = rw::SceneObject::Create("Volume", &t->transform());
        auto* box = volume->AddComponent<rw::BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 3, 6};
        trigger->trigger = volume;
    }
};

// Follows one full visit: a failed attempt without a showroom, opening, closing, and re-arming by
// distance. An active volume means armed, an inactive one disarmed.
TEST_F(Showroom, TheTriggerOpensTheShowroomAndReArmsAtThirtyMetres) {
    Floor();
    MakeTrigger();
    ZEVO_Camera* cam = CameraRig();
    rw::SceneObject* showCam = rw::SceneObject::Create("Showroom Camera");
    showCam->SetActive(false);
    rw::SceneObject* canvas = rw::SceneObject::Create("Canvas");
    canvas->SetActive(false);
    rw::SceneObject* spot = rw::SceneObject::Create("Spot");
    spot->transform().SetPosition({4, 0.6f, 5});

    // Without a showroom in the scene: an error, and the trigger stays armed.
    {
        rw::LogCapture log;
        // This car is spawned inside the volume, which is 6 m wide around the origin. The three
        // frames after it give physics time to report the overlap.
        ZEVO_CarController* first = Spawn("Roadwend_Hatchback", false, {0, 0.6f, 0});
        ASSERT_NE(first, nullptr);
        Frames(3);
        EXPECT_TRUE(log.Contains("ZEVO_CustomizationDemo couldn't be found in the scene.", rw::LogLevel::Error));
        EXPECT_TRUE(volume->activeSelf());
        // The first car has to be gone before the showroom exists, or it would still be standing
        // in the volume when the real visit begins.
        rw::Object::Destroy(&first->object());
        Frames(2);
    }

    auto* demo = rw::SceneObject::Create("Showroom")->AddComponent<ZEVO_CustomizationDemo>();
    demo->ZEVCamera = cam;
    demo->showroomCamera = showCam->AddComponent<ZEVO_ShowroomCamera>();
    demo->modificationCanvas = canvas;
    demo->location = spot;

    // A car with a customizer drives in: cameras swapped, canvas on, parked, no control.
    ZEVO_CarController* car = Spawn("Roadwend_Hatchback", true, {0, 0.6f, 0});
    ASSERT_NE(car, nullptr);
    Frames(3);
    EXPECT_EQ(demo->vehicle.Get(), car);
    EXPECT_FALSE(cam->object().activeSelf());
    EXPECT_TRUE(showCam->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_FALSE(car->canControl);
    // The spot is about 6.4 m from the spawn point, so a distance under 1 m can only come from the
    // move. The margin allows for the car settling.
    EXPECT_LT(glm::distance(car->transform().position(), spot->transform().position()), 1.0f);
    EXPECT_FALSE(volume->activeSelf());
    EXPECT_EQ(trigger->vehicle.Get(), car);

    // Closing gives control back but does not re-arm; 30 m away does.
    demo->DisableCustomization();
    EXPECT_TRUE(car->canControl);
    EXPECT_TRUE(cam->object().activeSelf());
    EXPECT_FALSE(showCam->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_EQ(demo->vehicle.Get(), nullptr);
    // The car is still parked at the spot, far less than 30 m away, so these frames give the
    // trigger a chance to re-arm too early.
    Frames(5);
    EXPECT_FALSE(volume->activeSelf());
    // The trigger stands at the origin, so z = 31 puts the car just past the 30 m limit.
    ZEVO::Transport(car, {0, 0.6f, 31}, glm::quat(1, 0, 0, 0));
    Frames(1);
    EXPECT_TRUE(volume->activeSelf());
    EXPECT_EQ(trigger->vehicle.Get(), nullptr);
}

// Covers the cases in which a visit does not start or does not end normally: no customizer, no
// parking location, and a car that disappears while it is inside.
TEST_F(Showroom, CarsWithoutCustomizerAndDestroyedCars) {
    Floor();
    MakeTrigger();
    auto* demo = rw::SceneObject::Create("Showroom")->AddComponent<ZEVO_CustomizationDemo>();
    // The minimal car has no customizer: nothing changes.
    ZEVO_CarController* plain = SpawnCar({0, 0.6f, 0}, false);
    ASSERT_NE(plain, nullptr);
    Frames(3);
    EXPECT_TRUE(volume->activeSelf());
    EXPECT_EQ(demo->vehicle.Get(), nullptr);
    // The plain car is removed so that the next one is alone in the volume.
    rw::Object::Destroy(&plain->object());
    Frames(2);

    // A showroom without a location opens on the spot and leaves the car where it is.
    ZEVO_CarController* car = Spawn("Roadwend_Hatchback", true, {1, 0.6f, 0});
    Frames(3);
    ASSERT_EQ(demo->vehicle.Get(), car);
    EXPECT_FALSE(car->canControl);
    // The car was placed 1 m from the origin, where the showroom object stands. A tolerance of 0.7
    // m therefore still notices a car pulled to that object for lack of a location.
    EXPECT_LT(glm::distance(car->transform().position(), glm::vec3(1, 0.6f, 0)), 0.7f);
    EXPECT_FALSE(volume->activeSelf());
    // The car is destroyed in the showroom: forgotten, and the spot opens again.
    rw::Object::Destroy(&car->object());
    // No distance is involved here: the reference to the destroyed car reads as null, and that is
    // enough to arm the spot again.
    Frames(2);
    EXPECT_TRUE(volume->activeSelf());
    EXPECT_EQ(trigger->vehicle.Get(), nullptr);
}

}  // namespace

namespace {

// Scenes are loaded by their place in the build list, so the name is looked up first. A name that
// is not listed gives -1, which callers check before loading.
int SceneIndex(const std::string& name) {
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == name) return i;
    return -1;
}

using TowingGround = control_test::ControlTest;

// Uses the authored scene instead of objects built in code, so it also checks the references and
// button connections saved in that scene.
TEST_F(TowingGround, TheShowroomCanvasDrivesTheTrucksManagers) {
    const int index = SceneIndex("towing_test");
    ASSERT_GE(index, 0);
    ASSERT_TRUE(rw::SceneManager::LoadScene(index));
    Frames(2);
    ZEVO_CustomizationDemo* demo = ZEVO_CustomizationDemo::Instance();
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(demo->ZEVCamera && demo->showroomCamera && demo->modificationCanvas && demo->location);
    ZEVO_CarController* truck = nullptr;
    // A match at position 0 means the name starts with the text, so a suffix such as
    // Roadwend_Truck_2 is accepted too. If several vehicles match, the last one is used.
    for (ZEVO_CarController* c : rw::FindObjectsOfType<ZEVO_CarController>())
        if (c->object().name().rfind("Roadwend_Truck", 0) == 0 || c->object().name() == "Player Car") truck = c;
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(truck->Customizer(), nullptr);

    // Drive onto the pad (a teleport stands in for the drive): the showroom opens.
    rw::SceneObject* pad = rw::TheWorld().FindByName("Customization Trigger");
    ASSERT_NE(pad, nullptr);
    // The small lift places the truck just above the pad, not in it. The frames after it let
    // physics report the overlap to the trigger.
    ZEVO::Transport(truck, pad->transform().position() + glm::vec3(0, 0.05f, 0), glm::quat(1, 0, 0, 0));
    Frames(3);
    ASSERT_EQ(demo->vehicle.Get(), truck);
    rw::SceneObject* canvas = demo->modificationCanvas.Get();
    EXPECT_TRUE(canvas->activeInHierarchy());
    EXPECT_FALSE(truck->canControl);

    // The tab buttons open their panels; a colour button paints the truck.
    auto* ui = canvas->GetComponent<ZEVO_UI_Customizer>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->wheelsButton && ui->paintsButton && ui->sirens);
    // The buttons are pressed instead of calling the switcher directly, because the connection
    // from button to panel is part of what is tested.
    ui->wheelsButton->Press();
    EXPECT_TRUE(ui->wheels->activeSelf());
    EXPECT_FALSE(ui->paints->activeSelf());
    ui->paintsButton->Press();
    rw::Transform* red = canvas->transform().Find("Panels/Paints/Red");
    ASSERT_NE(red, nullptr);
    red->object().GetComponent<rw::Button>()->Press();
    EXPECT_EQ(truck->Customizer()->GetLoadout()->paint, glm::vec4(1, 0, 0, 1));

    // "Drive away" closes the showroom and gives the truck back.
    rw::Transform* close = canvas->transform().Find("Close Button");
    ASSERT_NE(close, nullptr);
    close->object().GetComponent<rw::Button>()->Press();
    EXPECT_FALSE(canvas->activeSelf());
    Frames(1);  // the showroom lets go in its next frame
    EXPECT_TRUE(truck->canControl);
}

}  // namespace
