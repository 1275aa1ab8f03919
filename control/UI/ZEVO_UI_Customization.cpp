/*
 * Turns clicks and slider moves of the customization menu into calls on the managers of the
 * player's car. The widgets that act on the car look it up afresh each time through
 * PlayerCustomizer or PlayerTuning, so they hold no pointer to it and follow a vehicle change by
 * themselves. Widgets that show stored values load them in OnEnabled without notifying, and pass
 * on only later changes. The decal location widget works on the decal buttons instead, and its
 * choice reaches the car with their next Upgrade.
 */
#include "control/UI/ZEVO_UI_Customization.hpp"

#include <cstdio>
#include <string>

#include "engine/core/Engine.hpp"
#include "vehicle/Customization/ZEVO_CustomizationLoadout.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_Cosmetics.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_CustomizationManager.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_WheelManager.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Upgrades/ZEVO_VehicleUpgrade_UpgradeManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_UI_Customizer, t) {
    t.Field("paints", &ZEVO_UI_Customizer::paints);
    t.Field("wheels", &ZEVO_UI_Customizer::wheels);
    t.Field("customization", &ZEVO_UI_Customizer::customization);
    t.Field("upgrades", &ZEVO_UI_Customizer::upgrades);
    t.Field("spoilers", &ZEVO_UI_Customizer::spoilers);
    t.Field("sirens", &ZEVO_UI_Customizer::sirens);
    t.Field("decals", &ZEVO_UI_Customizer::decals);
    t.Field("neons", &ZEVO_UI_Customizer::neons);
    t.Field("paintsButton", &ZEVO_UI_Customizer::paintsButton);
    t.Field("wheelsButton", &ZEVO_UI_Customizer::wheelsButton);
    t.Field("customizationButton", &ZEVO_UI_Customizer::customizationButton);
    t.Field("upgradesButton", &ZEVO_UI_Customizer::upgradesButton);
    t.Field("spoilersButton", &ZEVO_UI_Customizer::spoilersButton);
    t.Field("sirensButton", &ZEVO_UI_Customizer::sirensButton);
    t.Field("decalsButton", &ZEVO_UI_Customizer::decalsButton);
    t.Field("neonsButton", &ZEVO_UI_Customizer::neonsButton);
    t.Method("OpenCustomizationPanel", &ZEVO_UI_Customizer::OpenCustomizationPanel);
    t.Method("CloseCustomizationPanels", &ZEVO_UI_Customizer::CloseCustomizationPanels);
}
RW_REGISTER(ZEVO_UI_Color, t) {
    t.Field("_pickedColor", &ZEVO_UI_Color::_pickedColor);
    t.Method("OnClick", &ZEVO_UI_Color::OnClick);
}
// The fields color and oldColor stay unregistered because they are working state: OnFrame derives
// the first from the sliders, and the second remembers what was last loaded or applied.
RW_REGISTER(ZEVO_ColorPickerBySliders, t) {
    t.Field("colorType", &ZEVO_ColorPickerBySliders::colorType);
    t.Field("redSlider", &ZEVO_ColorPickerBySliders::redSlider);
    t.Field("greenSlider", &ZEVO_ColorPickerBySliders::greenSlider);
    t.Field("blueSlider", &ZEVO_ColorPickerBySliders::blueSlider);
}
// The slider reference is not registered, since OnCreated overwrites it with the one found on the
// same object.
RW_REGISTER(ZEVO_UI_CustomizationSlider, t) {
    t.Field("customizationClass", &ZEVO_UI_CustomizationSlider::customizationClass);
    t.Field("sliderValue", &ZEVO_UI_CustomizationSlider::sliderValue);
    t.Method("OnSlider", &ZEVO_UI_CustomizationSlider::OnSlider);
}
RW_REGISTER(ZEVO_UI_Wheel, t) {
    t.Field("wheelIndex", &ZEVO_UI_Wheel::wheelIndex);
    t.Method("OnClick", &ZEVO_UI_Wheel::OnClick);
}
RW_REGISTER(ZEVO_UI_Siren, t) {
    t.Field("index", &ZEVO_UI_Siren::index);
    t.Method("Upgrade", &ZEVO_UI_Siren::Upgrade);
}
RW_REGISTER(ZEVO_UI_Decal, t) {
    t.Field("location", &ZEVO_UI_Decal::location);
    t.Field("material", &ZEVO_UI_Decal::material);
    t.Method("Upgrade", &ZEVO_UI_Decal::Upgrade);
    t.Method("SetLocation", &ZEVO_UI_Decal::SetLocation);
}
RW_REGISTER(ZEVO_UI_DecalSetLocation, t) {
    t.Field("location", &ZEVO_UI_DecalSetLocation::location);
    t.Method("Upgrade", &ZEVO_UI_DecalSetLocation::Upgrade);
    t.Method("SetLocation", &ZEVO_UI_DecalSetLocation::SetLocation);
}
RW_REGISTER(ZEVO_UI_DeleteCustomization, t) { t.Method("OnClick", &ZEVO_UI_DeleteCustomization::OnClick); }

namespace {

// The player vehicle's customizer; none without a player vehicle or customizer.
ZEVO_Customizer* PlayerCustomizer(ZEVO_UIComponent& widget) {
    ZEVO_SceneManager* scene = widget.ZEVOSceneManager();
    // Looked up on every call rather than cached, because the active vehicle can change while the
    // menu is open.
    ZEVO_CarController* car = scene ? scene->activePlayerVehicle.Get() : nullptr;
    return car ? car->Customizer() : nullptr;
}

// Goes one step beyond PlayerCustomizer to the manager that holds the camber, suspension, smoke
// and headlight settings. Null covers every missing link on the way, so callers need a single
// test.
ZEVO_VehicleUpgrade_CustomizationManager* PlayerTuning(ZEVO_UIComponent& widget) {
    ZEVO_Customizer* c = PlayerCustomizer(widget);
    return c ? c->CustomizationManager() : nullptr;
}

}  // namespace

// --- panel switcher ---

void ZEVO_UI_Customizer::OpenCustomizationPanel(rw::SceneObject* activeMenu) {
    // Closing comes first: the requested panel is usually one of the eight, and the reverse order
    // would switch it off again. With a null argument this step alone remains, so all panels end
    // up closed.
    CloseCustomizationPanels();
    if (activeMenu) activeMenu->SetActive(true);
}

void ZEVO_UI_Customizer::CloseCustomizationPanels() {
    // The list holds pointers to the Ref members, so nothing is copied. A panel that is not
    // assigned is skipped, and a new sub-panel must be added here or it stays open beside the
    // others.
    for (rw::Ref<rw::SceneObject>* panel :
         {&paints, &wheels, &customization, &upgrades, &spoilers, &sirens, &decals, &neons})
        if (rw::SceneObject* o = panel->Get()) o->SetActive(false);
}

// Recomputes the state of all eight buttons from scratch every frame, so a changed vehicle or a
// manager that appears later shows without any event.
void ZEVO_UI_Customizer::OnFrame() {
    rw::Ref<rw::Button>* buttons[] = {&paintsButton,   &wheelsButton, &customizationButton, &upgradesButton,
                                      &spoilersButton, &sirensButton, &decalsButton,        &neonsButton};
    // Every button is locked before the car is looked up, so the early return below leaves them
    // all unusable when there is no car or customizer.
    for (auto* b : buttons)
        if (rw::Button* button = b->Get()) button->interactable = false;
    ZEVO_Customizer* c = PlayerCustomizer(*this);
    if (!c) return;
    // Entries must stand in the same order as in buttons, since the loop pairs them by index:
    // entry 3 is the upgrade manager and belongs to upgradesButton. A new pair has to go into both
    // arrays at the same position.
    const bool has[] = {c->PaintManager() != nullptr,         c->WheelManager() != nullptr,
                        c->CustomizationManager() != nullptr, c->UpgradeManager() != nullptr,
                        c->SpoilerManager() != nullptr,       c->SirenManager() != nullptr,
                        c->DecalManager() != nullptr,         c->NeonManager() != nullptr};
    for (size_t i = 0; i < std::size(buttons); ++i)
        if (rw::Button* button = buttons[i]->Get()) button->interactable = has[i];
}

// --- preset colours ---

glm::vec4 ZEVO_UI_Color::ColorOf(PickedColor picked) {
    switch (picked) {
        case PickedColor::Orange: return {1.0f, 0.5f, 0.0f, 1.5f};
        case PickedColor::Red: return {1.0f, 0.0f, 0.0f, 1.0f};
        case PickedColor::Green: return {0.0f, 1.0f, 0.0f, 1.0f};
        case PickedColor::Blue: return {0.0f, 0.0f, 1.0f, 1.0f};
        case PickedColor::Black: return {0.0f, 0.0f, 0.0f, 1.0f};
        case PickedColor::White: return {1.0f, 1.0f, 1.0f, 1.0f};
        case PickedColor::Cyan: return {0.0f, 1.0f, 1.0f, 1.0f};
        case PickedColor::Magenta: return {1.0f, 0.0f, 1.0f, 1.0f};
        case PickedColor::Pink: return {1.0f, 0.0f, 0.5f, 1.0f};
    }
    // Reached only by a value outside the enumeration, such as a number cast to it; such a preset
    // paints white.
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void ZEVO_UI_Color::OnClick() {
    ZEVO_Customizer* c = PlayerCustomizer(*this);
    // The conditional guards against a missing customizer and the if against a missing paint
    // manager; in both cases the click has no effect.
    if (ZEVO_VehicleUpgrade_PaintManager* m = c ? c->PaintManager() : nullptr) m->Paint(ColorOf(_pickedColor));
}

// --- colour picker ---

void ZEVO_ColorPickerBySliders::OnEnabled() {
    ZEVO_UIComponent::OnEnabled();
    ZEVO_VehicleUpgrade_CustomizationManager* m = PlayerTuning(*this);
    // Without stored data the sliders and oldColor keep their values, and OnFrame goes on
    // comparing with the colour last loaded or applied.
    if (!m || !m->customizationData) return;
    color = colorType == ColorType::WheelSmoke ? m->customizationData->wheelSmokeColor
                                               : m->customizationData->headlightColor;
    // Marks the loaded colour as already applied; otherwise OnFrame would take it for a user's
    // change and send it back to the manager.
    oldColor = color;
    // Set without notifying, because loading a value is not a user's move. OnFrame reads the
    // slider values directly and needs no notification.
    if (rw::Slider* s = redSlider.Get()) s->SetValueWithoutNotify(color.r);
    if (rw::Slider* s = greenSlider.Get()) s->SetValueWithoutNotify(color.g);
    if (rw::Slider* s = blueSlider.Get()) s->SetValueWithoutNotify(color.b);
}

// Polls the sliders instead of listening to them, and calls the manager only when the combined
// colour differs from the last one.
void ZEVO_ColorPickerBySliders::OnFrame() {
    // A missing slider counts as 0 and alpha is fixed at 1: sliders at 0.2, 0.4 and 0.6 give {0.2,
    // 0.4, 0.6, 1}.
    color = {redSlider ? redSlider->value : 0.0f, greenSlider ? greenSlider->value : 0.0f,
             blueSlider ? blueSlider->value : 0.0f, 1.0f};
    if (color == oldColor) return;
    if (!isActiveAndEnabled()) return;
    ZEVO_VehicleUpgrade_CustomizationManager* m = PlayerTuning(*this);
    if (!m) return;  // applied in a later frame, once the car and its tuning manager exist
    if (colorType == ColorType::WheelSmoke) m->SetSmokeColor(color);
    else m->SetHeadlightsColor(color);
    // Updated only after the manager has taken the colour. Setting it before the returns above
    // would lose a change made while the car is missing.
    oldColor = color;
}

// --- tuning slider ---

void ZEVO_UI_CustomizationSlider::OnCreated() {
    ZEVO_UIComponent::OnCreated();
    slider = GetComponent<rw::Slider>();
}

// Runs each time the panel is shown, so the slider follows whatever the loadout holds by then,
// including after a vehicle change.
void ZEVO_UI_CustomizationSlider::OnEnabled() {
    ZEVO_UIComponent::OnEnabled();
    ZEVO_Customizer* c = PlayerCustomizer(*this);
    rw::Slider* s = slider.Get();
    ZEVO_CustomizationLoadout* loadout = c ? c->GetLoadout() : nullptr;
    // Leaves the slider and its label untouched when there is nothing stored to show.
    if (!s || !loadout || !loadout->customizationData) return;
    const ZEVO_CustomizationData& d = *loadout->customizationData;
    float v = 0.0f;
    // Each class must read the field that its setter in OnSlider stands for. A new class needs a
    // case in both switches, or its slider opens at 0 or moves without effect.
    switch (customizationClass) {
        case CustomizationClass::Cambers_Front: v = d.cambersFront; break;
        case CustomizationClass::Cambers_Rear: v = d.cambersRear; break;
        case CustomizationClass::SuspensionSprings_Front: v = d.suspensionSpringForceFront; break;
        case CustomizationClass::SuspensionSprings_Rear: v = d.suspensionSpringForceRear; break;
        case CustomizationClass::SuspensionDistances_Front: v = d.suspensionDistanceFront; break;
        case CustomizationClass::SuspensionDistances_Rear: v = d.suspensionDistanceRear; break;
        case CustomizationClass::SuspensionDampers_Front: v = d.suspensionDamperFront; break;
        case CustomizationClass::SuspensionDampers_Rear: v = d.suspensionDamperRear; break;
        case CustomizationClass::SuspensionTargets_Front: v = d.suspensionTargetFront; break;
        case CustomizationClass::SuspensionTargets_Rear: v = d.suspensionTargetRear; break;
    }
    // A notifying setter could run OnSlider and write the loaded value straight back to the car.
    // As no notification comes, the label has to be refreshed by hand in the next step.
    s->SetValueWithoutNotify(v);
    ShowValue();
}

// Reads the value from the slider itself, so it takes no argument. Without a tuning manager it
// returns before ShowValue, and the label keeps its former number.
void ZEVO_UI_CustomizationSlider::OnSlider() {
    rw::Slider* s = slider.Get();
    ZEVO_VehicleUpgrade_CustomizationManager* m = PlayerTuning(*this);
    if (!s || !m) return;
    const float v = s->value;
    switch (customizationClass) {
        case CustomizationClass::Cambers_Front: m->SetFrontCambers(v); break;
        case CustomizationClass::Cambers_Rear: m->SetRearCambers(v); break;
        case CustomizationClass::SuspensionSprings_Front: m->SetFrontSuspensionsSpringForce(v); break;
        case CustomizationClass::SuspensionSprings_Rear: m->SetRearSuspensionsSpringForce(v); break;
        case CustomizationClass::SuspensionDistances_Front: m->SetFrontSuspensionsDistances(v); break;
        case CustomizationClass::SuspensionDistances_Rear: m->SetRearSuspensionsDistances(v); break;
        case CustomizationClass::SuspensionDampers_Front: m->SetFrontSuspensionsSpringDamper(v); break;
        case CustomizationClass::SuspensionDampers_Rear: m->SetRearSuspensionsSpringDamper(v); break;
        case CustomizationClass::SuspensionTargets_Front: m->SetFrontSuspensionsTargetPos(v); break;
        case CustomizationClass::SuspensionTargets_Rear: m->SetRearSuspensionsTargetPos(v); break;
    }
    ShowValue();
}

void ZEVO_UI_CustomizationSlider::ShowValue() {
    rw::Text* text = sliderValue.Get();
    rw::Slider* s = slider.Get();
    if (!text || !s) return;
    char buffer[32];
    // Rounds for display only: 34.6 appears as "35", while the manager receives the full 34.6. The
    // size argument keeps the output within the buffer, cutting off a longer number.
    std::snprintf(buffer, sizeof buffer, "%.0f", s->value);
    text->text = buffer;
}

// --- choices ---

void ZEVO_UI_Wheel::OnClick() {
    ZEVO_Customizer* c = PlayerCustomizer(*this);
    if (ZEVO_VehicleUpgrade_WheelManager* m = c ? c->WheelManager() : nullptr) m->UpdateWheel(wheelIndex);
}

void ZEVO_UI_Siren::Upgrade() {
    ZEVO_Customizer* c = PlayerCustomizer(*this);
    // The index is passed on unaltered, so the -1 of a button for no siren reaches the manager as
    // well.
    if (ZEVO_VehicleUpgrade_SirenManager* m = c ? c->SirenManager() : nullptr) m->Upgrade(index);
}

// Uses the location held at the moment of the click, which SetLocation or a
// ZEVO_UI_DecalSetLocation widget may have changed since the button was created.
void ZEVO_UI_Decal::Upgrade() {
    ZEVO_Customizer* c = PlayerCustomizer(*this);
    if (ZEVO_VehicleUpgrade_DecalManager* m = c ? c->DecalManager() : nullptr) m->Upgrade(location, material);
}

// Changes only this button; a decal already on the car is not moved.
void ZEVO_UI_Decal::SetLocation(int value) { location = value; }

void ZEVO_UI_DecalSetLocation::Upgrade() {
    // Writes to the buttons and not to the car. The argument true includes inactive objects, which
    // matters because decal buttons in a closed panel would otherwise keep their old location.
    for (ZEVO_UI_Decal* decal : rw::FindObjectsOfType<ZEVO_UI_Decal>(true)) decal->location = location;
}

// Changes only this widget's own choice; the decal buttons receive it when Upgrade runs.
void ZEVO_UI_DecalSetLocation::SetLocation(int value) { location = value; }

void ZEVO_UI_DeleteCustomization::OnClick() {
    if (ZEVO_Customizer* c = PlayerCustomizer(*this)) c->Delete();
}
