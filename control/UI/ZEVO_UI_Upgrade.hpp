// Garage buttons of the customization shop: one performance-upgrade class,
// one spoiler and one neon, each acting on the scene's active player vehicle.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/Reflect.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Graphic.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_Customizer;

// Buys the next level of one upgrade class and shows the reached level.
class ZEVO_UI_Upgrade : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_Upgrade, ZEVO_UIComponent)
public:
    enum class UpgradeClass { Engine = 0, Handling = 1, Brake = 2, Speed = 3 };
    UpgradeClass upgradeClass = UpgradeClass::Engine;
    rw::Ref<rw::Text> levelText;  // shows the current level

    void OnEnabled() override;
    // Writes the class's current level into levelText.
    void RefreshLevel();
    // One level up for the class, then the text.
    void OnClick();
};

// Shows spoiler index on the player vehicle.
class ZEVO_UI_Spoiler : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_Spoiler, ZEVO_UIComponent)
public:
    int index = 0;
    // Picks the spoiler.
    void OnClick();
};

// Shows the neon material under the player vehicle.
class ZEVO_UI_Neon : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_Neon, ZEVO_UIComponent)
public:
    std::shared_ptr<rw::Material> material;
    // Picks the neon.
    void Upgrade();
};

template <>
struct rw::EnumNames<ZEVO_UI_Upgrade::UpgradeClass> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 4> names{"Engine", "Handling", "Brake", "Speed"};
};
