// Gamepad glyphs for the rebinding rows: replaces a row's binding text by the
// picture of the pad button (Xbox-style or PlayStation) when the binding is a
// gamepad control. The pictures are drawn procedurally at start-up and
// registered as UI sprites ("Glyph/Xbox/buttonSouth", "Glyph/PS/buttonSouth", ...);
// the touch controls' "Touch/Wheel" and "Touch/Disc" are drawn with them. An icon's child "Label" text carries the button's letter where the picture has none.
#pragma once

#include <string>

#include "control/Rebind/ZEVO_UI_RebindInput.hpp"
#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_GamepadIcons : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_GamepadIcons, ZEVO_GenericComponent)
public:
    // Sprite names (UISprites) of one pad family.
    struct GamepadIcons {
        std::string buttonSouth, buttonNorth, buttonEast, buttonWest;
        std::string startButton, selectButton;
        std::string leftTrigger, rightTrigger, leftShoulder, rightShoulder;
        std::string dpad, dpadUp, dpadDown, dpadLeft, dpadRight;
        std::string leftStick, rightStick, leftStickPress, rightStickPress;
        // The sprite of a device-relative control path; empty for any other path.
        const std::string& GetSprite(const std::string& controlPath) const;
        // The set of procedural glyphs of a family ("Xbox" or "PS").
        static GamepadIcons Procedural(const std::string& family);
        static void Reflect(rw::TypeBuilder<GamepadIcons>& t);
    };

    GamepadIcons xbox = GamepadIcons::Procedural("Xbox");
    GamepadIcons ps4 = GamepadIcons::Procedural("PS");

    // Draws and registers the procedural glyph sprites once.
    static void RegisterProceduralGlyphs();
    // The letter drawn over a glyph sprite ("A", "L1", ...); empty when the picture says it all.
    static std::string LabelOf(const std::string& sprite);

    void OnEnabled() override;
    void OnDisabled() override;
    // Shows the glyph of the row's binding, or its text when there is none.
    void OnUpdateBindingDisplay(ZEVO_UI_RebindInput* row, const std::string& displayText,
                                const std::string& deviceLayoutName, const std::string& controlPath);
};
