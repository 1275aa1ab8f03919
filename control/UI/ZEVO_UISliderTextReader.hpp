// A label that shows its slider's value with one decimal.
#pragma once

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UISliderTextReader : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UISliderTextReader, ZEVO_UIComponent)
public:
    rw::Ref<rw::Slider> slider;  // found in the parents when unset
    rw::Ref<rw::Text> text;      // found in the children when unset

    void OnCreated() override;
    // Writes the slider value ("F1") into the text.
    void OnFrame() override;
};
