// Eases a label's colour to a highlight colour while the pointer is over it.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/EventSystem.hpp"
#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Text;
}

class KAMO_UI_TextHighlighter : public AKAMO_Component,
                                public rw::IPointerEnterHandler,
                                public rw::IPointerExitHandler {
    RW_TYPE(KAMO_UI_TextHighlighter, AKAMO_Component)
public:
    // Without a label the component does nothing; OnFrame returns early.
    rw::Ref<rw::Text> text;
    // Overwritten in OnCreated when the label is set, so white is only a fallback.
    glm::vec4 defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Alpha is eased along with the colour channels.
    glm::vec4 highlightColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Written by the pointer events, read in OnFrame, cleared on enabling and disabling.
    bool highlighting = false;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnPointerEnter(rw::PointerEventData& e) override;
    void OnPointerExit(rw::PointerEventData& e) override;
};
