// The package's driving HUD (the authored ZEVO_UI_Canvas template) and its
// widgets: speed, gear and panels of the player vehicle, the options toggle,
// the toast, the dashboard buttons' commands and checks, the D/N/R/P slider,
// the settings dropdowns, the customization station and the towed trailer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/Inputs/ZEVO_InputManager.hpp"
#include "control/Rebind/ZEVO_UI_RebindScreen.hpp"
#include "control/UI/ZEVO_UI_Drag.hpp"
#include "control/UI/ZEVO_CustomizationStation.hpp"
#include "control/UI/ZEVO_UIManager.hpp"
#include "control/UI/ZEVO_UI_DashboardButton.hpp"
#include "control/UI/ZEVO_UI_DashboardSlider.hpp"
#include "control/UI/ZEVO_UI_Informer.hpp"
#include "control/UI/ZEVO_UI_SetGearbox.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "tests/control/ControlFixture.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"

namespace {

using Type = ZEVO_UI_DashboardButton::ButtonType;
using Trans = ZEVO_Gearbox::TransmissionType;
using Gear = ZEVO_Gearbox::SemiAutomaticDNRPGear;

// Fixture shared by the HUD tests. SetUp prepares the world without a car or a HUD, so each test
// decides when these appear: placing the HUD before the first car, for instance, shows its state
// with no player vehicle. Tests step time with Frames, where one frame is 0.02 s (100 frames make
// 2 s).
class DrivingHud : public control_test::ControlTest {
protected:
    ZEVO_UIManager* hud = nullptr;
    // Settings object the HUD itself reads, not a copy: a value written here shows in the HUD, as
    // the MPH switch does after one frame.
    ZEVO_Settings* settings = nullptr;

    void SetUp() override {
        ControlTest::SetUp();
        settings = ZEVO_RuntimeSettings::ZEVOSettingsInstance().get();
        Floor();
        Hub();
    }
    // Instantiates the HUD and keeps it in hud for the rest of the test. Returns null when the
    // template is missing or carries no manager on its root, so callers wrap it in ASSERT_TRUE
    // before touching hud. The check inside is an EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    ZEVO_UIManager* PlaceHud() {
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("ZEVO_UI_Canvas");
        EXPECT_TRUE(tmpl);
        if (!tmpl) return nullptr;
        rw::SceneObject* root = rw::Instantiate(*tmpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        hud = root ? root->GetComponent<ZEVO_UIManager>() : nullptr;
        return hud;
    }
    // Looks up a descendant by its slash-separated path below root and gives null when there is
    // none. Callers use the result directly, so the path must match the object names in the
    // template.
    static rw::SceneObject* Child(rw::SceneObject* root, const char* path) {
        rw::Transform* t = root->transform().Find(path);
        return t ? &t->object() : nullptr;
    }
    // Every hub event the dashboard can raise, recorded by name.
    std::vector<std::string> raised;
    // The handlers capture this and write to raised. Members are destroyed in reverse order, so
    // the subscriptions, declared after raised, go before the list they write to.
    std::vector<rw::ScopedSubscription> subs;
    // Call it once, before the action under test: events raised earlier are not seen, and a second
    // call would record each event twice.
    void Record() {
        using H = IZEVO_InputHub;
        // The inner lambda copies name because the parameter is gone once this helper returns,
        // while the handler runs later.
        auto on = [this](rw::Event<>& e, std::string name) {
            subs.emplace_back(e, [this, name] { raised.push_back(name); });
        };
        on(H::OnStartEngine, "StartEngine");
        on(H::OnStopEngine, "StopEngine");
        on(H::OnABS, "ABS");
        on(H::OnESP, "ESP");
        on(H::OnTCS, "TCS");
        on(H::OnPressedLowBeamLights, "LowBeam");
        on(H::OnPressedLeftIndicatorLights, "Left");
        on(H::OnPressedRightIndicatorLights, "Right");
        on(H::OnPressedIndicatorLights, "Hazard");
        on(H::OnGearShiftedUp, "Up");
        on(H::OnGearShiftedDown, "Down");
        on(H::OnChangedCamera, "Camera");
        on(H::OnSteeringHelper, "SteeringHelper");
        on(H::OnTractionHelper, "TractionHelper");
        on(H::OnAngularDragHelper, "AngularDragHelper");
        on(H::OnTrailerDetach, "TrailDetach");
        on(H::OnOptions, "Options");
        // Events with an argument get its value appended, so a test can tell the variants apart:
        // Trans::Manual is recorded as "ToggleManual". The names table is indexed by the enum's
        // numeric value.
        subs.emplace_back(H::OnGearToggle, [this](Trans t) {
            raised.push_back(std::string("Toggle") + rw::EnumNames<Trans>::names[static_cast<size_t>(t)]);
        });
        // Picks the letter by the enum's number, which relies on the order D = 0, N = 1, R = 2, P
        // = 3; gear 2 is recorded as "GearR".
        subs.emplace_back(H::OnAutomaticGear,
                          [this](Gear g) { raised.push_back(std::string("Gear") + "DNRP"[static_cast<int>(g)]); });
    }
};

TEST_F(DrivingHud, SpeedAndGearTexts) {
    // The sign is dropped and the number rounded to the nearest whole: 100 km/h is 62.1 mph and
    // shows 62, -37.6 shows 38, and 0.2 km/h is about 0.1 mph and shows 0.
    struct Case {
        float kmh;
        bool mph;
        const char* shown;
    } speeds[] = {{100.0f, true, "62"}, {100.0f, false, "100"}, {-37.6f, false, "38"}, {0.2f, true, "0"}};
    for (const Case& c : speeds) EXPECT_EQ(ZEVO_UIManager::SpeedText(c.kmh, c.mph), c.shown) << c.kmh;

    ZEVO_CarController* car = SpawnCar();
    // Reverse wins over everything, even neutral; neutral wins over the gear number. Gears count
    // from zero, so currentGear 4 shows as "5".
    struct Gears {
        int direction;
        bool neutral;
        int gear;
        const char* shown;
    } gears[] = {{-1, false, 2, "R"}, {-1, true, 0, "R"}, {1, true, 3, "N"}, {1, false, 0, "1"}, {1, false, 4, "5"}};
    // The fields are written straight into the car and read back with no frame in between, so the
    // running vehicle cannot change them first.
    for (const Gears& g : gears) {
        car->direction = g.direction;
        car->NGearNow = g.neutral;
        car->currentGear = g.gear;
        EXPECT_EQ(ZEVO_UIManager::GearText(*car), g.shown) << g.direction << " " << g.neutral << " " << g.gear;
    }

    // The template's texts follow the player vehicle, in miles per hour when the settings say so.
    settings->useMPH = true;
    ASSERT_TRUE(PlaceHud());
    Frames(3);
    EXPECT_EQ(hud->carController.Get(), car);
    EXPECT_EQ(hud->speedUnitText->text, "MPH");
    // The expected text comes from the same function the tables above check with fixed strings.
    // What is tested here is that the HUD passes it the live car and the unit setting.
    EXPECT_EQ(hud->speedText->text, ZEVO_UIManager::SpeedText(car->absoluteSpeed(), true));
    EXPECT_EQ(hud->gearText->text, ZEVO_UIManager::GearText(*car));
    EXPECT_FLOAT_EQ(hud->gas->fillAmount, 1.0f);  // a full tank
    settings->useMPH = false;
    Frames(1);
    // The unit is read again while the HUD runs, so one frame is enough after the setting changes.
    EXPECT_EQ(hud->speedUnitText->text, "KMH");
    // The needle turns from its rest angle by engine speed.
    ASSERT_TRUE(hud->speedometer.needle);
    EXPECT_FLOAT_EQ(hud->speedometer.defRotation, 120.0f);
    // The angle falls as the engine speeds up: at 1000 rpm it is 120 - 24.5 = 95.5 degrees.
    EXPECT_NEAR(hud->speedometer.currentRotation, 120.0f - 0.0245f * car->engineRPM, 1e-3f);
    // The automatic minimal car shows neither the gear buttons nor the D/N/R/P selector.
    EXPECT_FALSE(hud->gearUp->activeSelf());
    EXPECT_FALSE(hud->dnrp->activeSelf());
    // The gear buttons belong to Manual and the selector to Automatic_DNRP. Each change is made on
    // the gearbox itself and must reach the HUD within a frame.
    car->Gearbox()->transmissionType = Trans::Manual;
    Frames(1);
    EXPECT_TRUE(hud->gearUp->activeSelf());
    EXPECT_TRUE(hud->gearDown->activeSelf());
    car->Gearbox()->transmissionType = Trans::Automatic_DNRP;
    Frames(1);
    EXPECT_FALSE(hud->gearUp->activeSelf());
    EXPECT_TRUE(hud->dnrp->activeSelf());
    // The HUD announced itself to the scene manager.
    EXPECT_EQ(ZEVO_Singleton<ZEVO_SceneManager>::Instance()->activePlayerCanvas, hud);
}

TEST_F(DrivingHud, PanelsFollowThePlayerVehicleAndTheTouchSetting) {
    ASSERT_TRUE(PlaceHud());
    ZEVO_SceneManager* scene = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    // This scene switch is what allows the HUD to hide the dashboard; the end of the test turns it
    // off again to see the difference.
    scene->disableUIWhenNoPlayerVehicle = true;
    Frames(1);
    EXPECT_FALSE(hud->dashboard->activeSelf()) << "no player vehicle: the dashboard hides";
    EXPECT_TRUE(hud->rebindInputsButton->interactable);
    ZEVO_CarController* car = SpawnCar();
    Frames(2);
    EXPECT_TRUE(hud->dashboard->activeSelf()) << "and comes back with the next one";

    // With touch controls on, their panel follows the player vehicle as well and the rebind button locks.
    settings->mobileControllerEnabled = true;
    // Put into the opposite state first, so that finding the panel active afterwards proves the
    // HUD switched it on.
    hud->mobileControllers->SetActive(false);
    Frames(1);
    EXPECT_TRUE(hud->mobileControllers->activeSelf());
    EXPECT_FALSE(hud->rebindInputsButton->interactable);
    // Only the registration is dropped and the car is not destroyed here, so the panels depend on
    // the registered player vehicle and not on a car being in the scene.
    scene->DeRegisterPlayer();
    Frames(1);
    EXPECT_FALSE(hud->mobileControllers->activeSelf());
    EXPECT_FALSE(hud->dashboard->activeSelf());
    // Without the touch setting their panel is left alone.
    settings->mobileControllerEnabled = false;
    // There is still no player vehicle, which would hide this panel if the touch setting were on.
    // Staying active shows that the HUD does not write to it.
    hud->mobileControllers->SetActive(true);
    Frames(1);
    EXPECT_TRUE(hud->mobileControllers->activeSelf());
    // Without the scene switch the dashboard stays whatever the vehicle.
    scene->disableUIWhenNoPlayerVehicle = false;
    // Switched back on by hand, since the HUD hid it earlier and there is still no player vehicle
    // to bring it back.
    hud->dashboard->SetActive(true);
    Frames(1);
    EXPECT_TRUE(hud->dashboard->activeSelf());
    (void)car;
}

TEST_F(DrivingHud, OptionsTogglesSettingsAndClosingItClosesCustomization) {
    ASSERT_TRUE(PlaceHud());
    Frames(1);
    ASSERT_FALSE(hud->settings->activeSelf());
    hud->customization->SetActive(true);  // as the station opens it
    // The checks follow with no frame between, so the toggle has to happen inside the event call.
    Hub()->Options();
    EXPECT_TRUE(hud->settings->activeSelf());
    EXPECT_TRUE(hud->customization->activeSelf()) << "opening the settings leaves customization alone";
    Hub()->Options();
    EXPECT_FALSE(hud->settings->activeSelf());
    EXPECT_FALSE(hud->customization->activeSelf()) << "closing them closes customization too";
    // The third press opens the settings again. Customization must stay closed, as its earlier
    // state is not remembered, and the settings must be open for the customize button pressed
    // next.
    Hub()->Options();
    EXPECT_FALSE(hud->customization->activeSelf());
    // The settings' customize button opens the panel and the panel's close button shuts it.
    Child(&hud->object(), "HUD Canvas/Settings/Customize Button")->GetComponent<rw::Button>()->Press();
    EXPECT_TRUE(hud->customization->activeSelf());
    EXPECT_FALSE(hud->settings->activeSelf()) << "the customization panels take the settings' place";
    // Extra frames make sure that the HUD's per-frame work does not close the panel again after
    // the button opened it.
    Frames(2);
    EXPECT_TRUE(hud->customization->activeSelf());
    Child(&hud->object(), "HUD Canvas/Customization/Close Button")->GetComponent<rw::Button>()->Press();
    Frames(1);
    EXPECT_FALSE(hud->customization->activeSelf());
    Frames(2);
    // Opens the panel by another route than the customize button, after the close button has been
    // used.
    hud->customization->SetActive(true);
    Frames(2);
    EXPECT_TRUE(hud->customization->activeSelf()) << "the close state does not hold the panel shut";
    // A disabled HUD no longer answers the options button.
    hud->object().SetActive(false);
    // Compared with its own earlier value, so the check holds whether the settings happened to be
    // open or closed.
    const bool before = hud->settings->activeSelf();
    Hub()->Options();
    EXPECT_EQ(hud->settings->activeSelf(), before);
}

TEST_F(DrivingHud, ASecondToastWithinThreeSecondsRestartsIt) {
    ASSERT_TRUE(PlaceHud());
    ZEVO_UI_Informer* informer = ZEVO_UI_Informer::Instance();
    ASSERT_NE(informer, nullptr);
    // The object switched on and off as the toast; it starts hidden.
    rw::SceneObject* toast = informer->cGroup.Get();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->activeSelf());
    ZEVO_Events::Event_OnZEVOUIInformer("Engine started");
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_EQ(informer->informerText->text, "Engine started");
    Frames(100);  // 2 s
    // Arrives with about one second left of the first toast. It must replace the text and set the
    // remaining time back to the full 3 s instead of adding to it.
    ZEVO_Events::Event_OnZEVOUIInformer("Trailer attached");
    EXPECT_EQ(informer->informerText->text, "Trailer attached");
    EXPECT_FLOAT_EQ(informer->time, 3.0f);
    // Without the restart the toast would have closed after 50 of these frames, 3 s after the
    // first message.
    Frames(125);  // 2.5 s: 4.5 s after the first
    EXPECT_TRUE(toast->activeSelf());
    // Another 0.6 s brings it to 3.1 s after the second message, just past its end.
    Frames(30);
    EXPECT_FALSE(toast->activeSelf());
    // The timer ends at zero and does not run on into negative values.
    EXPECT_FLOAT_EQ(informer->time, 0.0f);
}

TEST_F(DrivingHud, EachDashboardButtonRaisesItsCommand) {
    Record();
    // Expected hub event for each button type, using the names given in Record. An empty string
    // means that none of the recorded events may fire. No car is spawned here, so the trailer row
    // has nothing to release; that click is tested with a real trailer further down. GearToggle
    // asks for Automatic, the same as GearToggleAutomatic.
    const struct {
        Type type;
        const char* event;  // "" for none
    } table[] = {
        {Type::StartEngine, "StartEngine"},
        {Type::StopEngine, "StopEngine"},
        {Type::ABS, "ABS"},
        {Type::ESP, "ESP"},
        {Type::TCS, "TCS"},
        {Type::Headlights, "LowBeam"},
        {Type::LeftIndicator, "Left"},
        {Type::RightIndicator, "Right"},
        {Type::HazardLights, "Hazard"},
        {Type::GearUp, "Up"},
        {Type::GearDown, "Down"},
        {Type::ChangeCamera, "Camera"},
        {Type::SteeringHelper, "SteeringHelper"},
        {Type::TractionHelper, "TractionHelper"},
        {Type::AngularDragHelper, "AngularDragHelper"},
        {Type::GearToggle, "ToggleAutomatic"},
        {Type::GearToggleAutomatic, "ToggleAutomatic"},
        {Type::GearToggleDNRP, "ToggleAutomatic_DNRP"},
        {Type::GearToggleManual, "ToggleManual"},
        {Type::AutomaticGear_D, "GearD"},
        {Type::AutomaticGear_N, "GearN"},
        {Type::AutomaticGear_R, "GearR"},
        {Type::AutomaticGear_P, "GearP"},
        {Type::Options, "Options"},
        {Type::Low, ""},
        {Type::Med, ""},
        {Type::High, ""},
        {Type::SH, ""},
        {Type::TurnHelper, ""},
        {Type::TrailAttachDetach, ""},
    };
    // One button serves all rows, which works because the type is read at each click and not fixed
    // when the component is added.
    auto* button = rw::SceneObject::Create("Button")->AddComponent<ZEVO_UI_DashboardButton>();
    rw::PointerEventData click;
    for (const auto& row : table) {
        raised.clear();
        button->buttonType = row.type;
        button->OnPointerClick(click);
        // An empty string starts with the terminating zero, so *row.event is false and the
        // expected list is empty. Comparing whole lists also catches a button that raises its
        // event twice or raises another one as well.
        const std::vector<std::string> want =
            *row.event ? std::vector<std::string>{row.event} : std::vector<std::string>{};
        EXPECT_EQ(raised, want) << rw::EnumNames<Type>::names[static_cast<size_t>(row.type)];
    }
}

TEST_F(DrivingHud, TheButtonImageShowsTheSwitchedState) {
    ZEVO_CarController* car = SpawnCar();
    Frames(2);
    ZEVO_Stability* st = car->Stability();
    ZEVO_Gearbox* gb = car->Gearbox();
    ASSERT_TRUE(st && gb);
    rw::SceneObject* on = rw::SceneObject::Create("On");
    auto* button = rw::SceneObject::Create("Button")->AddComponent<ZEVO_UI_DashboardButton>();
    button->imageOn = on;
    // Pairs each type with the address of the live flag on the car's stability component, so the
    // loop can set the flag that the button will read.
    const struct {
        Type type;
        bool* state;
    } switches[] = {{Type::ABS, &st->ABS},
                    {Type::ESP, &st->ESP},
                    {Type::TCS, &st->TCS},
                    {Type::SteeringHelper, &st->steeringHelper},
                    {Type::TractionHelper, &st->tractionHelper},
                    {Type::AngularDragHelper, &st->angularDragHelper}};
    for (const auto& s : switches) {
        button->buttonType = s.type;
        // The false turn leaves the image off, so the true turn of the next switch has to light it
        // again.
        for (bool state : {true, false}) {
            *s.state = state;
            button->CheckImage();
            EXPECT_EQ(on->activeSelf(), state) << rw::EnumNames<Type>::names[static_cast<size_t>(s.type)];
        }
    }
    const struct {
        Type type;
        Trans shows;
    } toggles[] = {{Type::GearToggleAutomatic, Trans::Automatic},
                   {Type::GearToggleDNRP, Trans::Automatic_DNRP},
                   {Type::GearToggleManual, Trans::Manual}};
    for (const auto& t : toggles) {
        button->buttonType = t.type;
        // Tries each toggle button against all three transmissions. Its image may light for just
        // one of them, which makes three lit cases out of nine.
        for (Trans type : {Trans::Automatic, Trans::Automatic_DNRP, Trans::Manual}) {
            gb->transmissionType = type;
            button->CheckImage();
            EXPECT_EQ(on->activeSelf(), type == t.shows);
        }
    }
    // A player vehicle change re-checks every enabled button.
    button->buttonType = Type::ABS;
    st->ABS = true;
    // Turned off by hand while ABS is on, so only a new check can light the image; the test does
    // not call CheckImage itself here.
    on->SetActive(false);
    ZEVO_Events::Event_OnVehicleChanged();
    EXPECT_TRUE(on->activeSelf());
    // The command of a click shows at once: ESP off through the hub.
    button->buttonType = Type::ESP;
    st->ESP = true;
    rw::PointerEventData click;
    // The image is still lit from the ABS check. The click must first flip the flag through the
    // hub and then check the image; in the reverse order it would still show ESP as on.
    button->OnPointerClick(click);
    EXPECT_FALSE(st->ESP);
    EXPECT_FALSE(on->activeSelf());
}

TEST_F(DrivingHud, TheGearSliderRaisesTheGearOfANewValue) {
    Record();
    rw::SceneObject* o = rw::SceneObject::Create("DNRP");
    // Kept inactive while it is built, so that the slider's range and value are set before the
    // dashboard slider is enabled and takes its starting value.
    o->SetActive(false);
    auto* slider = o->AddComponent<rw::Slider>();
    // The range 0 to 3 covers the four gears: 0 is D, 1 is N, 2 is R and 3 is P.
    slider->maxValue = 3;
    slider->wholeNumbers = true;
    slider->value = 1;
    auto* dnrp = o->AddComponent<ZEVO_UI_DashboardSlider>();
    o->SetActive(true);
    // The value at enabling counts as already known. Otherwise the first frame would see a change
    // and raise GearN.
    EXPECT_EQ(dnrp->sliderValueOld, 1);
    Frames(2);
    EXPECT_TRUE(raised.empty()) << "the starting value raises nothing";
    // The order starts from 1 and never repeats a value in a row, so each step is a real change.
    // Two frames pass, yet exactly one event is expected: the gear is raised on the change, not on
    // each frame.
    for (auto [value, gear] : {std::pair{2.0f, "GearR"}, {3.0f, "GearP"}, {0.0f, "GearD"}, {1.0f, "GearN"}}) {
        raised.clear();
        slider->SetValue(value);
        Frames(2);
        EXPECT_EQ(raised, std::vector<std::string>{gear}) << value;
    }
}

TEST_F(DrivingHud, SettingsDropdownsShowTheStateWhenOpened) {
    ASSERT_TRUE(PlaceHud());
    ZEVO_CarController* car = SpawnCar();
    Frames(2);
    rw::SceneObject* root = &hud->object();
    // Finds the dropdown in the Box below a named settings row. The row name must exist in the
    // template, as the result is used unchecked.
    auto dropdown = [&](const char* row) {
        return Child(root, (std::string("HUD Canvas/Settings/") + row + "/Box").c_str())->GetComponent<rw::Dropdown>();
    };
    // All states are set before the panel opens, because the dropdowns take their values when they
    // are enabled.
    rw::AudioListener::pause = true;
    rw::QualitySettings::SetQualityLevel(1);
    car->Gearbox()->transmissionType = Trans::Manual;
    settings->overrideBehavior = true;
    settings->behaviorSelectedIndex = 2;
    settings->mobileController = ZEVO_Settings::MobileController::Joystick;
    hud->settings->SetActive(true);
    EXPECT_EQ(dropdown("Audio")->value, 1);
    EXPECT_EQ(dropdown("Quality")->value, 1);
    // The transmission entries are 0 for Automatic, 1 for Automatic_DNRP and 2 for Manual.
    EXPECT_EQ(dropdown("Transmission")->value, 2);
    EXPECT_EQ(dropdown("Handling")->value, 2);
    EXPECT_EQ(dropdown("Touch Controls")->value, 3);
    // Shown without raising their changes: the gearbox and the preset stay.
    EXPECT_EQ(car->Gearbox()->transmissionType, Trans::Manual);
    EXPECT_EQ(settings->behaviorSelectedIndex, 2);

    // Closed and opened again so that the dropdowns read the changed states.
    hud->settings->SetActive(false);
    rw::AudioListener::pause = false;
    // behaviorSelectedIndex is still 2, so the 0 expected below comes from the override being off
    // and not from the index.
    settings->overrideBehavior = false;
    car->Gearbox()->transmissionType = Trans::Automatic_DNRP;
    hud->settings->SetActive(true);
    EXPECT_EQ(dropdown("Audio")->value, 0);
    EXPECT_EQ(dropdown("Handling")->value, 0) << "presets not overridden: the first";
    EXPECT_EQ(dropdown("Transmission")->value, 1);

    // Choosing sets: audio pause, quality, transmission (an unknown index does nothing).
    dropdown("Audio")->SetValue(1);
    EXPECT_TRUE(rw::AudioListener::pause);
    dropdown("Quality")->SetValue(3);
    EXPECT_EQ(rw::QualitySettings::GetQualityLevel(), 3);
    dropdown("Transmission")->SetValue(0);
    EXPECT_EQ(car->Gearbox()->transmissionType, Trans::Automatic);
    auto* gearbox = Child(root, "HUD Canvas/Settings/Transmission")->GetComponent<ZEVO_UI_SetGearbox>();
    // Calls the handler directly with an index past the three entries; the gearbox must keep the
    // Automatic chosen just before.
    gearbox->GetGearbox(7);
    EXPECT_EQ(car->Gearbox()->transmissionType, Trans::Automatic);
    dropdown("Touch Controls")->SetValue(2);
    EXPECT_EQ(settings->mobileController, ZEVO_Settings::MobileController::SteeringWheel);
    // A newly announced player vehicle refreshes the transmission dropdown.
    ZEVO_CarController* second = SpawnCar({6, 0.6f, 0});
    // Set before the announcement, since the dropdown reads the gearbox during the event. It still
    // shows 0 from the earlier choice, so a 2 can only come from the refresh, with the panel open
    // all the time.
    second->Gearbox()->transmissionType = Trans::Manual;
    ZEVO_Events::Event_OnVehicleChangedToVehicle(second);
    EXPECT_EQ(dropdown("Transmission")->value, 2);
    // The pause flag is static and would otherwise outlast this test.
    rw::AudioListener::pause = false;
}

TEST_F(DrivingHud, TheStationOpensTheCustomizationPanel) {
    ZEVO_CarController* car =
        ZEVO::SpawnZEV("Roadwend_Hatchback", {0, 0.6f, 0}, glm::quat(1, 0, 0, 0), true, true, true);
    // A second car without a customizer, for the case the station has to ignore.
    ZEVO_CarController* plain = SpawnCar({8, 0.6f, 0});
    Frames(2);
    ASSERT_TRUE(car && car->Customizer());
    ASSERT_EQ(plain->Customizer(), nullptr);
    auto* station = rw::SceneObject::Create("Station")->AddComponent<ZEVO_CustomizationStation>();
    rw::Collider* body = car->GetComponentInChildren<rw::Collider>();
    rw::Collider* plainBody = plain->GetComponentInChildren<rw::Collider>();
    ASSERT_TRUE(body && plainBody);
    {
        rw::LogCapture log;
        // The volume callback is called directly with a collider of the car, so neither car has to
        // be driven into the station. With no HUD in the scene it must log an error and return.
        // The capture lives only in this block and covers just this call.
        station->OnVolumeEnter(*body);
        EXPECT_TRUE(log.Contains("ZEVO_UIManager couldn't be found in the scene.", rw::LogLevel::Error));
    }
    ASSERT_TRUE(PlaceHud());
    Frames(1);
    // The plain car goes first, while the panel is still closed; after the other car has opened
    // it, this check would prove nothing.
    station->OnVolumeEnter(*plainBody);
    EXPECT_FALSE(hud->customization->activeSelf()) << "a car without a customizer opens nothing";
    station->OnVolumeEnter(*body);
    EXPECT_TRUE(hud->customization->activeSelf());
}

TEST_F(DrivingHud, OnlyAClickReleasesTheTowedTrailer) {
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Trailer");
    ASSERT_TRUE(tmpl);
    // Placed behind the spot where the truck appears, 4.7 units further back along z. The test
    // calls no attach function: the two couple by themselves once the truck is there.
    auto* trailer =
        rw::Instantiate(*tmpl, {0, 0.05f, -9.3f}, glm::quat(1, 0, 0, 0))->GetComponent<ZEVO_TrailerController>();
    Frames(60);
    ZEVO_CarController* truck =
        ZEVO::SpawnZEV("Roadwend_Truck", {0, 0.05f, -4.6f}, glm::quat(1, 0, 0, 0), true, true, true);
    Frames(3);
    ASSERT_TRUE(trailer->attached);

    // A trailer button with an image, on the HUD and checked on enable and on player vehicle changes.
    ASSERT_TRUE(PlaceHud());
    rw::SceneObject* holder = rw::SceneObject::Create("Trailer Button", &hud->dashboard->transform());
    rw::SceneObject* image = rw::SceneObject::Create("On", &holder->transform());
    // Built while inactive so that the first check on enabling already sees the trailer type and
    // the image.
    holder->SetActive(false);
    auto* button = holder->AddComponent<ZEVO_UI_DashboardButton>();
    button->buttonType = Type::TrailAttachDetach;
    button->imageOn = image;
    holder->SetActive(true);
    Frames(2);
    EXPECT_TRUE(trailer->attached) << "showing the HUD keeps the trailer";
    // Goes through the ways a button is checked without a click: the vehicle event, enabling again
    // with the dashboard, and a direct call. None of them may carry out the button's command, or
    // showing the HUD would drop the trailer.
    ZEVO_Events::Event_OnVehicleChanged();
    hud->dashboard->SetActive(false);
    hud->dashboard->SetActive(true);
    button->CheckImage();
    Frames(2);
    EXPECT_TRUE(trailer->attached) << "a player vehicle change or a check keeps it";

    rw::PointerEventData click;
    button->OnPointerClick(click);
    Frames(2);
    EXPECT_FALSE(trailer->attached) << "a click lets it go";
    // The release must clear both ends of the link, the trailer's attached flag and the truck's
    // reference to it.
    EXPECT_EQ(truck->ConnectedTrailer(), nullptr);
    // The template's own trailer button does the same.
    EXPECT_EQ(Child(&hud->object(), "HUD Canvas/Dashboard/Buttons/Trailer")
                  ->GetComponent<ZEVO_UI_DashboardButton>()
                  ->buttonType,
              Type::TrailAttachDetach);
}

TEST_F(DrivingHud, TheDragAreaOrbitsTheCameraAndTheRebindButtonOpensTheControls) {
    ASSERT_TRUE(PlaceHud());
    ZEVO_Camera* cam = CameraRig();
    Frames(1);
    // The drag area has no camera assigned in this test, so the rig must be the active player
    // camera before dragging.
    ASSERT_EQ(ZEVO_Singleton<ZEVO_SceneManager>::Instance()->activePlayerCamera.Get(), cam);
    auto* drag = Child(&hud->object(), "HUD Canvas/Drag Area")->GetComponent<ZEVO_UI_Drag>();
    ASSERT_NE(drag, nullptr);
    // In this mode the camera needs the holding flag, which the drag sets and the end of the drag
    // must clear again.
    cam->useOrbitOnlyHolding = true;
    const float before = cam->orbitX;
    rw::PointerEventData e;
    // A purely horizontal move to the right, which has to increase orbitX.
    e.delta = {40, 0};
    drag->OnDrag(e);
    EXPECT_TRUE(cam->orbitHolding);
    EXPECT_GT(cam->orbitX, before);
    drag->OnEndDrag(e);
    EXPECT_FALSE(cam->orbitHolding);

    hud->settings->SetActive(true);
    // The screen is expected to be shown as soon as Press returns, with no frame in between.
    hud->rebindInputsButton->Press();
    auto* screen = hud->rebindInputs->GetComponent<ZEVO_UI_RebindScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->shown());
}

}  // namespace
