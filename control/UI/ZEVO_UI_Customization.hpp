// The package's customization panels: the panel switcher with its eight
// buttons, preset paint colours, colour pickers for tyre smoke and headlights,
// suspension and camber sliders, wheel, siren and decal choices and a button
// that deletes the stored loadout. Every widget acts on the scene's current
// player vehicle and does nothing while that car, its customizer or the
// manager the widget needs is missing.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Reflect.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_Customizer;

// Opens one sub-panel at a time and keeps each button usable only while the
// player vehicle has the matching manager.
class ZEVO_UI_Customizer : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_Customizer, ZEVO_UIComponent)
public:
    rw::Ref<rw::SceneObject> paints, wheels, customization, upgrades, spoilers, sirens, decals, neons;
    rw::Ref<rw::Button> paintsButton, wheelsButton, customizationButton, upgradesButton, spoilersButton, sirensButton,
        decalsButton, neonsButton;

    // Closes every sub-panel, then opens the given one (when given).
    void OpenCustomizationPanel(rw::SceneObject* activeMenu);
    // Switches the eight sub-panels off.
    void CloseCustomizationPanels();
    void OnFrame() override;
};

// A preset paint colour.
class ZEVO_UI_Color : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_Color, ZEVO_UIComponent)
public:
    enum class PickedColor { Orange, Red, Green, Blue, Black, White, Cyan, Magenta, Pink };
    PickedColor _pickedColor = PickedColor::Orange;

    // The colour a preset paints (red, green, blue, alpha).
    static glm::vec4 ColorOf(PickedColor picked);
    // Paints the player vehicle with the preset (and saves).
    void OnClick();
};

// Three sliders that set the tyre smoke or headlight colour.
class ZEVO_ColorPickerBySliders : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_ColorPickerBySliders, ZEVO_UIComponent)
public:
    enum class ColorType { WheelSmoke, Headlights };
    ColorType colorType = ColorType::WheelSmoke;
    glm::vec4 color{1.0f};     // the sliders' colour this frame
    glm::vec4 oldColor{1.0f};  // the colour last applied
    rw::Ref<rw::Slider> redSlider, greenSlider, blueSlider;

    void OnEnabled() override;
    void OnFrame() override;
};

// One suspension or camber value of the tuning manager.
class ZEVO_UI_CustomizationSlider : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_CustomizationSlider, ZEVO_UIComponent)
public:
    enum class CustomizationClass {
        Cambers_Front,
        Cambers_Rear,
        SuspensionSprings_Front,
        SuspensionSprings_Rear,
        SuspensionDistances_Front,
        SuspensionDistances_Rear,
        SuspensionDampers_Front,
        SuspensionDampers_Rear,
        SuspensionTargets_Front,
        SuspensionTargets_Rear
    };
    CustomizationClass customizationClass = CustomizationClass::Cambers_Front;
    rw::Ref<rw::Slider> slider;     // found on the same object on creation
    rw::Ref<rw::Text> sliderValue;  // optional: shows the value without decimals

    void OnCreated() override;
    // The slider takes the stored value of its class.
    void OnEnabled() override;
    // Hands the slider value to the tuning manager.
    void OnSlider();

private:
    void ShowValue();
};

// One wheel of the changeable wheels.
class ZEVO_UI_Wheel : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_Wheel, ZEVO_UIComponent)
public:
    int wheelIndex = 0;
    // Fits the wheel.
    void OnClick();
};

// One siren (or none with -1).
class ZEVO_UI_Siren : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_Siren, ZEVO_UIComponent)
public:
    int index = 0;
    // Fits the siren.
    void Upgrade();
};

// One decal at the chosen location (0 front, 1 back, 2 left, 3 right).
class ZEVO_UI_Decal : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_Decal, ZEVO_UIComponent)
public:
    int location = 0;
    std::shared_ptr<rw::Material> material;
    // Puts the decal on the player vehicle.
    void Upgrade();
    // Stores the location.
    void SetLocation(int value);
};

// Chooses where the decal buttons put their decals.
class ZEVO_UI_DecalSetLocation : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_DecalSetLocation, ZEVO_UIComponent)
public:
    int location = 0;
    // Every decal button of the scene, inactive ones included, takes this location.
    void Upgrade();
    // Stores the location.
    void SetLocation(int value);
};

// Deletes the player vehicle's stored loadout.
class ZEVO_UI_DeleteCustomization : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_DeleteCustomization, ZEVO_UIComponent)
public:
    void OnClick();
};

template <>
struct rw::EnumNames<ZEVO_UI_Color::PickedColor> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 9> names{"Orange", "Red",  "Green",   "Blue", "Black",
                                                           "White",  "Cyan", "Magenta", "Pink"};
};
template <>
struct rw::EnumNames<ZEVO_ColorPickerBySliders::ColorType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 2> names{"WheelSmoke", "Headlights"};
};
template <>
struct rw::EnumNames<ZEVO_UI_CustomizationSlider::CustomizationClass> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 10> names{"Cambers_Front",
                                                            "Cambers_Rear",
                                                            "SuspensionSprings_Front",
                                                            "SuspensionSprings_Rear",
                                                            "SuspensionDistances_Front",
                                                            "SuspensionDistances_Rear",
                                                            "SuspensionDampers_Front",
                                                            "SuspensionDampers_Rear",
                                                            "SuspensionTargets_Front",
                                                            "SuspensionTargets_Rear"};
};
