/*
 * Links one HUD button to the input hub and to the state of the player's car. A click goes through
 * Command, which picks the hub call by buttonType, and then through CheckImage, which reads the
 * car back and sets the lamp image. There is no refresh per frame: the image is updated on
 * enabling, after a click, on a vehicle change, or when CheckImage is called from elsewhere.
 */
#include "control/UI/ZEVO_UI_DashboardButton.hpp"

#include "control/Inputs/ZEVO_InputManager.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"

RW_REGISTER(ZEVO_UI_DashboardButton, t) {
    t.Field("buttonType", &ZEVO_UI_DashboardButton::buttonType);
    t.Field("imageOn", &ZEVO_UI_DashboardButton::imageOn);
    t.Method("CheckImage", &ZEVO_UI_DashboardButton::CheckImage);
    t.Method("Command", &ZEVO_UI_DashboardButton::Command);
}

void ZEVO_UI_DashboardButton::OnEnabled() {
    // Catches up with changes made while the button was disabled and had no subscription.
    CheckImage();
    vehicleChanged_ = rw::ScopedSubscription(ZEVO_Events::OnVehicleChanged, [this] { CheckImage(); });
}

// Ends the subscription, whose callback holds this object's pointer, so a disabled button no
// longer reacts to vehicle changes.
void ZEVO_UI_DashboardButton::OnDisabled() { vehicleChanged_.Reset(); }

void ZEVO_UI_DashboardButton::OnPointerClick(rw::PointerEventData&) {
    Command();
    // Must follow the command, so that a state the command switches at once is already visible to
    // the check.
    CheckImage();
}

void ZEVO_UI_DashboardButton::Command() {
    using T = ZEVO_Gearbox::TransmissionType;
    using G = ZEVO_Gearbox::SemiAutomaticDNRPGear;
    // Handled before the hub is fetched, because detaching goes directly to the trailer and has to
    // work without an input hub.
    if (buttonType == ButtonType::TrailAttachDetach) {
        // Only this click lets the towed trailer go; the image check never does.
        ZEVO_SceneManager* scene = ZEVOSceneManager();
        ZEVO_CarController* car = scene ? scene->activePlayerVehicle.Get() : nullptr;
        ZEVO_OtherAddons* addons = car ? car->OtherAddonsManager() : nullptr;
        ZEVO_TrailerAttacher* hitch = addons ? addons->TrailAttacher() : nullptr;
        // Every link from scene to trailer may be absent; with nothing in tow the click does
        // nothing.
        if (ZEVO_TrailerController* trailer = hitch ? hitch->attachedTrailer.Get() : nullptr) trailer->DetachTrailer();
        return;
    }
    ZEVO_InputManager* hub = ZEVO_InputManager::Instance();
    if (!hub) return;
    switch (buttonType) {
        case ButtonType::StartEngine: hub->StartEngine(); break;
        case ButtonType::StopEngine: hub->StopEngine(); break;
        case ButtonType::ABS: hub->ABS(); break;
        case ButtonType::ESP: hub->ESP(); break;
        case ButtonType::TCS: hub->TCS(); break;
        case ButtonType::Headlights: hub->LowBeamHeadlights(); break;
        case ButtonType::LeftIndicator: hub->IndicatorLeftlights(); break;
        case ButtonType::RightIndicator: hub->IndicatorRightlights(); break;
        case ButtonType::HazardLights: hub->Indicatorlights(); break;
        case ButtonType::GearUp: hub->GearShiftUp(); break;
        case ButtonType::GearDown: hub->GearShiftDown(); break;
        case ButtonType::ChangeCamera: hub->ChangeCamera(); break;
        case ButtonType::SteeringHelper: hub->SteeringHelper(); break;
        case ButtonType::TractionHelper: hub->TractionHelper(); break;
        case ButtonType::AngularDragHelper: hub->AngularDragHelper(); break;
        // Both types send the same command, yet only GearToggleAutomatic has a case in CheckImage.
        case ButtonType::GearToggle:
        case ButtonType::GearToggleAutomatic: hub->ToggleGear(T::Automatic); break;
        case ButtonType::GearToggleDNRP: hub->ToggleGear(T::Automatic_DNRP); break;
        case ButtonType::GearToggleManual: hub->ToggleGear(T::Manual); break;
        case ButtonType::AutomaticGear_D: hub->AutomaticGear(G::D); break;
        case ButtonType::AutomaticGear_N: hub->AutomaticGear(G::N); break;
        case ButtonType::AutomaticGear_R: hub->AutomaticGear(G::R); break;
        case ButtonType::AutomaticGear_P: hub->AutomaticGear(G::P); break;
        case ButtonType::Options: hub->Options(); break;
        default: break;  // Low, Med, High, SH, TurnHelper: no command
    }
}

void ZEVO_UI_DashboardButton::CheckImage() {
    rw::SceneObject* on = imageOn.Get();
    // Without an image there is nothing to show, so the scene lookup is skipped.
    ZEVO_SceneManager* scene = on ? ZEVOSceneManager() : nullptr;
    ZEVO_CarController* car = scene ? scene->activePlayerVehicle.Get() : nullptr;
    // With no player car the image keeps its last state rather than being switched off.
    if (!on || !car) return;
    auto show = [on](bool state) {
        // Calls SetActive only on a real change, so repeated checks do not toggle the object
        // needlessly.
        if (on->activeSelf() != state) on->SetActive(state);
    };
    ZEVO_Stability* st = car->Stability();
    ZEVO_Gearbox* gearbox = car->Gearbox();
    using T = ZEVO_Gearbox::TransmissionType;
    switch (buttonType) {
        case ButtonType::ABS:
            if (st) show(st->ABS);
            break;
        case ButtonType::ESP:
            if (st) show(st->ESP);
            break;
        case ButtonType::TCS:
            if (st) show(st->TCS);
            break;
        case ButtonType::SteeringHelper:
            if (st) show(st->steeringHelper);
            break;
        case ButtonType::TractionHelper:
            if (st) show(st->tractionHelper);
            break;
        case ButtonType::AngularDragHelper:
            if (st) show(st->angularDragHelper);
            break;
        case ButtonType::Headlights:
            if (ZEVO_Lights* lights = car->Lights()) show(lights->lowBeamHeadlights);
            break;
        // The three gear toggles act like radio buttons: with the gearbox in Automatic_DNRP, only
        // the DNRP button's image is shown and the other two are hidden. Each button updates its
        // own image only when its own CheckImage runs.
        case ButtonType::GearToggleAutomatic:
            if (gearbox) show(gearbox->transmissionType == T::Automatic);
            break;
        case ButtonType::GearToggleDNRP:
            if (gearbox) show(gearbox->transmissionType == T::Automatic_DNRP);
            break;
        case ButtonType::GearToggleManual:
            if (gearbox) show(gearbox->transmissionType == T::Manual);
            break;
        // Types without an on/off state here, such as StartEngine or GearUp, leave imageOn as the
        // scene set it.
        default: break;
    }
}
