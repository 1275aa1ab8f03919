// The D/N/R/P selector: a slider whose whole-number value (0 D, 1 N, 2 R, 3 P)
// picks the semi-automatic gear through the input hub when it changes.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Reflect.hpp"
#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_DashboardSlider : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_DashboardSlider, ZEVO_UIComponent)
public:
    enum class ButtonType { AutomaticGear_D, AutomaticGear_N, AutomaticGear_R, AutomaticGear_P };
    rw::Ref<rw::Slider> slider;  // the slider on the same object when unset
    int sliderValue = 0;
    int sliderValueOld = 0;
    ButtonType buttonType = ButtonType::AutomaticGear_D;  // kept for authoring; the behaviour ignores it

    void OnCreated() override;
    // Raises the gear of a new slider value.
    void OnFrame() override;
};

template <>
struct rw::EnumNames<ZEVO_UI_DashboardSlider::ButtonType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 4> names{"AutomaticGear_D", "AutomaticGear_N", "AutomaticGear_R",
                                                           "AutomaticGear_P"};
};
