// A dashboard button of the package HUD: a click raises its command on the
// input hub; `imageOn` shows while the function it switches is on.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/EventSystem.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

// One class serves every button type: buttonType selects both the command and the state that
// drives the image. The click handler interface delivers pointer clicks, while Command and
// CheckImage can also be called on their own.
class ZEVO_UI_DashboardButton : public ZEVO_UIComponent, public rw::IPointerClickHandler {
    RW_TYPE(ZEVO_UI_DashboardButton, ZEVO_UIComponent)
public:
    // The order must match the list in EnumNames below, where each name stands at the position of
    // its value: ABS has value 2 and is the third name. Insert, move or remove an entry in both
    // places together.
    enum class ButtonType {
        StartEngine,
        StopEngine,
        ABS,
        ESP,
        TCS,
        Headlights,
        // The indicator and hazard types send a command but have no image state, so imageOn is not
        // touched for them.
        LeftIndicator,
        RightIndicator,
        // This type, the three after it and TurnHelper have neither a command nor an image state;
        // a click on them changes nothing.
        Low,
        Med,
        High,
        SH,
        GearUp,
        GearDown,
        HazardLights,
        ChangeCamera,
        SteeringHelper,
        TractionHelper,
        AngularDragHelper,
        TurnHelper,
        TrailAttachDetach,
        // Selects the automatic transmission just as GearToggleAutomatic does, but without driving
        // imageOn.
        GearToggle,
        AutomaticGear_D,
        AutomaticGear_N,
        AutomaticGear_R,
        AutomaticGear_P,
        GearToggleAutomatic,
        GearToggleDNRP,
        GearToggleManual,
        Options
    };
    ButtonType buttonType = ButtonType::ChangeCamera;
    // Optional: when unset, CheckImage returns early and the command still works.
    rw::Ref<rw::SceneObject> imageOn;  // shown while the function is on

    // Raises the button's command, then updates imageOn.
    void OnPointerClick(rw::PointerEventData& e) override;
    // Raises the button's command (a trailer button releases the towed trailer).
    void Command();
    // Shows imageOn by the player vehicle's state (also the handler of a player vehicle change).
    void CheckImage();

    // Brings the image up to date and starts listening for vehicle changes; OnDisabled ends the
    // listening, so the two must stay paired.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // Held only between OnEnabled and OnDisabled. Its callback captures this object, so it must
    // not outlive it.
    rw::ScopedSubscription vehicleChanged_;
};

// Has to stand after the class, because it names the nested enumeration.
template <>
struct rw::EnumNames<ZEVO_UI_DashboardButton::ButtonType> {
    static constexpr bool defined = true;
    // The size must be kept equal to the number of enumerators: too many names fail to compile,
    // but too few leave empty names at the end without an error.
    static constexpr std::array<std::string_view, 30> names{"StartEngine",
                                                            "StopEngine",
                                                            "ABS",
                                                            "ESP",
                                                            "TCS",
                                                            "Headlights",
                                                            "LeftIndicator",
                                                            "RightIndicator",
                                                            "Low",
                                                            "Med",
                                                            "High",
                                                            "SH",
                                                            "GearUp",
                                                            "GearDown",
                                                            "HazardLights",
                                                            "ChangeCamera",
                                                            "SteeringHelper",
                                                            "TractionHelper",
                                                            "AngularDragHelper",
                                                            "TurnHelper",
                                                            "TrailAttachDetach",
                                                            "GearToggle",
                                                            "AutomaticGear_D",
                                                            "AutomaticGear_N",
                                                            "AutomaticGear_R",
                                                            "AutomaticGear_P",
                                                            "GearToggleAutomatic",
                                                            "GearToggleDNRP",
                                                            "GearToggleManual",
                                                            "Options"};
};
