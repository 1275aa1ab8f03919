/*
 * Copies the state of the player vehicle into the HUD's widgets in each late frame. The vehicle is
 * fetched anew from the scene manager every time, then needle, indicators, gauges, texts and gear
 * controls are written from it. Widget references are tested before use, so a HUD may leave some
 * unset. OnCreated claims the shared instance and wires the rebind button, while OnEnabled and
 * OnDisabled announce the HUD and hold the options subscription between them.
 */
#include "control/UI/ZEVO_UIManager.hpp"

#include <cmath>
#include <cstdio>

#include "control/Rebind/ZEVO_UI_RebindScreen.hpp"
#include "engine/core/Engine.hpp"
#include "vehicle/Base/IZEVO_InputHub.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_Nos.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Recorder.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"

// currentRotation and input are left out because they are results that Operate writes.
void ZEVO_UIManager::SpeedOMeter::Reflect(rw::TypeBuilder<SpeedOMeter>& t) {
    t.Field("needle", &SpeedOMeter::needle);
    t.Field("turnAxis", &SpeedOMeter::turnAxis);
    t.Field("multiplierRotation", &SpeedOMeter::multiplierRotation);
    t.Field("defRotation", &SpeedOMeter::defRotation);
}

RW_REGISTER(ZEVO_UIManager, t) {
    t.Field("dashboard", &ZEVO_UIManager::dashboard);
    t.Field("mobileControllers", &ZEVO_UIManager::mobileControllers);
    t.Field("customization", &ZEVO_UIManager::customization);
    t.Field("settings", &ZEVO_UIManager::settings);
    t.Field("rebindInputs", &ZEVO_UIManager::rebindInputs);
    t.Field("spawnVehicles", &ZEVO_UIManager::spawnVehicles);
    t.Field("spawnPrototypeVehicles", &ZEVO_UIManager::spawnPrototypeVehicles);
    t.Field("dnrp", &ZEVO_UIManager::dnrp);
    t.Field("gearUp", &ZEVO_UIManager::gearUp);
    t.Field("gearDown", &ZEVO_UIManager::gearDown);
    t.Field("recording", &ZEVO_UIManager::recording);
    t.Field("replaying", &ZEVO_UIManager::replaying);
    t.Field("left", &ZEVO_UIManager::left);
    t.Field("right", &ZEVO_UIManager::right);
    t.Field("headlights", &ZEVO_UIManager::headlights);
    t.Field("ESP", &ZEVO_UIManager::ESP);
    t.Field("ABS", &ZEVO_UIManager::ABS);
    t.Field("TCS", &ZEVO_UIManager::TCS);
    t.Field("NOS", &ZEVO_UIManager::NOS);
    t.Field("gas", &ZEVO_UIManager::gas);
    t.Field("speedText", &ZEVO_UIManager::speedText);
    t.Field("speedUnitText", &ZEVO_UIManager::speedUnitText);
    t.Field("RPMText", &ZEVO_UIManager::RPMText);
    t.Field("gearText", &ZEVO_UIManager::gearText);
    t.Field("rebindInputsButton", &ZEVO_UIManager::rebindInputsButton);
    t.Field("speedometer", &ZEVO_UIManager::speedometer);
    t.Method("ZEVO_InputManager_OnOptions", &ZEVO_UIManager::ZEVO_InputManager_OnOptions);
}

// The angle is worked out from the rest angle each time and never added up, so it cannot drift.
// With a rest angle of 0 and the default multiplier, 4000 rpm gives 4000 * -0.0245 = -98 degrees.
void ZEVO_UIManager::SpeedOMeter::Operate(float value) {
    input = value;
    rw::SceneObject* n = needle.Get();
    if (!n) return;
    // The enum values 0 to 2 double as indices into the Euler vector; a new value must keep to
    // that range.
    const int axis = static_cast<int>(turnAxis);
    glm::vec3 euler = n->transform().localEulerAngles();
    // A rest angle set beforehand to something other than -1 is kept and not read from the needle.
    if (defRotation == -1.0f) defRotation = euler[axis];
    currentRotation = defRotation + multiplierRotation * value;
    euler[axis] = currentRotation;
    n->transform().SetLocalEulerAngles(euler);
}

ZEVO_UIManager* ZEVO_UIManager::Instance() {
    // A HUD about to be destroyed is passed over, and the scene is searched again.
    if (ZEVO_UIManager* m = instance_.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists()) return nullptr;
    instance_ = rw::FindObjectOfType<ZEVO_UIManager>();
    return instance_.Get();
}

std::string ZEVO_UIManager::SpeedText(float kmh, bool useMPH) {
    // The sign is dropped, so reversing at -50 km/h reads "50", or "31" in mph (50 * 0.621371 =
    // 31.07).
    const float shown = std::fabs(kmh) * (useMPH ? 0.621371f : 1.0f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(shown));
    return buf;
}

std::string ZEVO_UIManager::GearText(const ZEVO_CarController& car) {
    // Direction is tested before neutral, so a car whose direction is not 1 reads "R" even with
    // NGearNow set.
    if (car.direction != 1) return "R";
    if (car.NGearNow) return "N";
    // currentGear counts from 0: gear 0 reads "1".
    return std::to_string(car.currentGear + 1);
}

// Accepts null and touches the panel only on a change, since OnLateFrame calls it every frame.
void ZEVO_UIManager::Show(rw::SceneObject* panel, bool on) {
    if (panel && panel->activeSelf() != on) panel->SetActive(on);
}

void ZEVO_UIManager::OnCreated() {
    // The first HUD created keeps the place; a later one does not push it out while it exists.
    if (!instance_.Get()) instance_ = this;
    if (rw::SceneObject* vehicles = spawnVehicles.Get()) {
        vehicles->SetActive(true);
        if (rw::SceneObject* prototypes = spawnPrototypeVehicles.Get()) prototypes->SetActive(false);
    }
    // The rebind button opens the scene's controls screen (the HUD's own when it carries one).
    if (rw::Button* b = rebindInputsButton.Get()) {
        // The screen is looked up at each click, so one added under rebindInputs after creation is
        // found too.
        b->onClick.AddListener([this] {
            ZEVO_UI_RebindScreen* screen =
                rebindInputs ? rebindInputs->GetComponentInChildren<ZEVO_UI_RebindScreen>(true) : nullptr;
            if (!screen) {
                ZEVO_UI_RebindScreen::Open();
                return;
            }
            if (!screen->object().activeSelf()) screen->object().SetActive(true);
            screen->Show(true);
        });
    }
}

void ZEVO_UIManager::OnEnabled() {
    ZEVO_Events::Event_OnZEVOUISpawned(this);
    // Bound to the enabled time: OnDisabled resets it, so a disabled HUD does not react to the
    // options button.
    optionsSubscription_ = rw::ScopedSubscription(IZEVO_InputHub::OnOptions, [this] { ZEVO_InputManager_OnOptions(); });
}

void ZEVO_UIManager::OnDisabled() {
    ZEVO_Events::Event_OnZEVOUIDestroyed(this);
    optionsSubscription_.Reset();
}

void ZEVO_UIManager::ZEVO_InputManager_OnOptions() {
    rw::SceneObject* s = settings.Get();
    if (!s) return;
    s->SetActive(!s->activeSelf());
    // Reads the state after the toggle, so this is the closing case. Opening the settings leaves
    // the customization panel as it is.
    if (!s->activeSelf())
        if (rw::SceneObject* c = customization.Get()) c->SetActive(false);
}

void ZEVO_UIManager::OnLateFrame() {
    ZEVO_SceneManager* scene = ZEVOSceneManager();
    ZEVO_Settings* set = ZEVOSettings();
    // Becomes null as soon as the scene has no player vehicle, so a former one is not shown any
    // longer.
    carController = scene ? scene->activePlayerVehicle.Get() : nullptr;
    ZEVO_CarController* car = carController.Get();
    const bool touch = set && set->mobileControllerEnabled;

    // Without this option the panels' visibility is left alone. The touch controls are switched
    // only while touch input is enabled.
    if (scene && scene->disableUIWhenNoPlayerVehicle) {
        if (touch) Show(mobileControllers.Get(), car != nullptr);
        Show(dashboard.Get(), car != nullptr);
    }
    // Placed before the return below because it has to follow the touch setting even without a
    // vehicle.
    if (rw::Button* b = rebindInputsButton.Get()) b->interactable = !touch;
    // From here on the widgets keep their last values when there is no vehicle.
    if (!car) return;

    if (speedometer.needle) speedometer.Operate(car->engineRPM);

    auto tint = [](const rw::Ref<rw::Image>& image, bool on) {
        if (rw::Image* i = image.Get()) i->color = on ? kIndicatorOn : kIndicatorOff;
    };
    // A car without this component leaves the three lamps at their last tint; the same goes for
    // the lights below.
    if (ZEVO_Stability* st = car->Stability()) {
        tint(ESP, st->ESPEngaged);
        tint(ABS, st->ABSEngaged);
        tint(TCS, st->TCSEngaged);
    }
    if (ZEVO_Lights* lights = car->Lights()) {
        tint(headlights, lights->lowBeamHeadlights);
        tint(left, lights->indicatorsLeft);
        tint(right, lights->indicatorsRight);
    }

    ZEVO_OtherAddons* addons = car->OtherAddonsManager();
    ZEVO_Nos* nos = addons ? addons->Nos() : nullptr;
    ZEVO_FuelTank* tank = addons ? addons->FuelTank() : nullptr;
    // Unlike the lamps, the gauges are written in any case: a car without nitrous or a tank shows
    // them empty.
    if (rw::Image* i = NOS.Get()) i->fillAmount = nos ? nos->amount : 0.0f;
    if (rw::Image* i = gas.Get()) i->fillAmount = tank ? tank->fuelTankFillAmount : 0.0f;

    const bool mph = set && set->useMPH;
    if (rw::Text* t = speedText.Get()) t->text = SpeedText(car->absoluteSpeed(), mph);
    if (rw::Text* t = speedUnitText.Get()) t->text = mph ? "MPH" : "KMH";
    if (rw::Text* t = RPMText.Get()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(car->engineRPM));
        t->text = buf;
    }
    if (rw::Text* t = gearText.Get()) t->text = GearText(*car);

    // Without a recorder both badges stay as they were. With one, at most one badge is on, and any
    // other mode hides both.
    if (ZEVO_Recorder* rec = addons ? addons->Recorder() : nullptr) {
        Show(recording.Get(), rec->mode == ZEVO_Recorder::RecorderMode::Record);
        Show(replaying.Get(), rec->mode == ZEVO_Recorder::RecorderMode::Play);
    }

    ZEVO_Gearbox* gearbox = car->Gearbox();
    // The fallback just gives type a value; the gearbox tests below keep it from counting, so a
    // car without a gearbox hides all three controls.
    const auto type = gearbox ? gearbox->transmissionType : ZEVO_Gearbox::TransmissionType::Automatic;
    const bool manual = gearbox && type == ZEVO_Gearbox::TransmissionType::Manual;
    Show(gearUp.Get(), manual);
    Show(gearDown.Get(), manual);
    Show(dnrp.Get(), gearbox && type == ZEVO_Gearbox::TransmissionType::Automatic_DNRP);
}
