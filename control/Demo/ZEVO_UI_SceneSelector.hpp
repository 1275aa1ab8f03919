// The demo menu's buttons and credits label.
#pragma once

#include <array>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {
class Text;
}

// A scene menu button: loads its demo through the launcher.
class ZEVO_UI_SceneSelector : public rw::Component {
    RW_TYPE(ZEVO_UI_SceneSelector, rw::Component)
public:
    enum class DemoScene {
        AIO = 0,
        City,
        CitySelectVehicle,
        Damage,
        Transport,
        Blank,
        BlankAPI,
        BlankCustomization,
        BlankOverrideInputs = 8,
        NetworkingLobby = 9,  // networking demos: not in this build
        NetworkingBlank = 10,
        CityEnterExitFPS = 11,
        CityEnterExitTPS,
        BlankEnterExitFPS,
        BlankEnterExitTPS,
        CityTraffic = 15,
        NetworkingCity = 16,  // networking demo: not in this build
        CityAI = 17
    };
    DemoScene demoScene = DemoScene::AIO;

    // The scene name this button's demo loads ("" for the networking demos or a missing settings asset).
    static std::string ScenePath(DemoScene scene);
    // Loads this button's demo through the launcher (nothing for the networking demos).
    void OnClick();
};

// Writes the package's name, version, maker and author into its text when enabled.
class ZEVO_UI_CreditsText : public rw::Component {
    RW_TYPE(ZEVO_UI_CreditsText, rw::Component)
public:
    rw::Ref<rw::Text> text;  // unset: the text on this object

    // The credits as written into the text.
    static std::string Credits();
    void OnEnabled() override;
};

template <>
struct rw::EnumNames<ZEVO_UI_SceneSelector::DemoScene> {
    static constexpr bool defined = true;
    static constexpr std::array names{"AIO",
                                      "City",
                                      "CitySelectVehicle",
                                      "Damage",
                                      "Transport",
                                      "Blank",
                                      "BlankAPI",
                                      "BlankCustomization",
                                      "BlankOverrideInputs",
                                      "NetworkingLobby",
                                      "NetworkingBlank",
                                      "CityEnterExitFPS",
                                      "CityEnterExitTPS",
                                      "BlankEnterExitFPS",
                                      "BlankEnterExitTPS",
                                      "CityTraffic",
                                      "NetworkingCity",
                                      "CityAI"};
};
