// The vehicle package's own driving HUD: speed, engine speed and gear, the
// driving-aid and light indicators, nitrous and fuel gauges, recorder badges
// and an engine-speed needle of the player vehicle; it switches between the
// dashboard and the touch controls and toggles the settings panel on the
// input hub's options button.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_CarController;

class ZEVO_UIManager : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UIManager, ZEVO_UIComponent)
public:
    // A needle turned by engine speed about one local axis.
    struct SpeedOMeter {
        enum class TurnAxis { X = 0, Y = 1, Z = 2 };
        rw::Ref<rw::SceneObject> needle;
        TurnAxis turnAxis = TurnAxis::Z;
        float multiplierRotation = -0.0245f;  // degrees per unit of input (rpm)
        float defRotation = -1.0f;            // degrees; -1: not captured yet
        float currentRotation = 0.0f;         // degrees
        float input = 0.0f;

        // Captures the rest angle on the first call, then turns the needle for the input.
        void Operate(float value);
        static void Reflect(rw::TypeBuilder<SpeedOMeter>& t);
    };

    rw::Ref<ZEVO_CarController> carController;  // the player vehicle seen by the last late frame

    rw::Ref<rw::SceneObject> dashboard, mobileControllers, customization, settings, rebindInputs, spawnVehicles,
        spawnPrototypeVehicles, dnrp, gearUp, gearDown, recording, replaying;
    rw::Ref<rw::Image> left, right, headlights, ESP, ABS, TCS;  // indicator images
    rw::Ref<rw::Image> NOS, gas;                                // filled gauges
    rw::Ref<rw::Text> speedText, speedUnitText, RPMText, gearText;
    rw::Ref<rw::Button> rebindInputsButton;
    SpeedOMeter speedometer;

    // The cached HUD, else the first one in the scene; none when the scene has none.
    static ZEVO_UIManager* Instance();

    // Handler of the hub's options button: toggles the settings panel (closing it closes customization too).
    void ZEVO_InputManager_OnOptions();

    // Tint of an indicator image for its state.
    static constexpr glm::vec4 kIndicatorOn{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kIndicatorOff{0.0f, 0.0f, 0.0f, 0.2f};
    // The speed text and unit for a speed in km/h ("62" and "MPH" for 100 km/h with useMPH).
    static std::string SpeedText(float kmh, bool useMPH);
    // The gear letter or number of a vehicle.
    static std::string GearText(const ZEVO_CarController& car);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    static void Show(rw::SceneObject* panel, bool on);
    static inline rw::Ref<ZEVO_UIManager> instance_;
    rw::ScopedSubscription optionsSubscription_;
};

template <>
struct rw::EnumNames<ZEVO_UIManager::SpeedOMeter::TurnAxis> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};
