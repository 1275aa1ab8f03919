// Eases a button's caption toward a highlight colour while the pointer is over it.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/Animator.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_ButtonTextHighlighter : public ZEVO_UIComponent,
                                      public rw::IPointerEnterHandler,
                                      public rw::IPointerExitHandler {
    RW_TYPE(ZEVO_UI_ButtonTextHighlighter, ZEVO_UIComponent)
public:
    rw::Ref<rw::Text> text;                    // the first text in the children
    rw::Ref<rw::Animator> animator;            // the first animator in the children
    glm::vec4 defaultTextColor{1.0f};          // captured from the text on creation
    glm::vec4 targetTextColor{0, 0, 0, 1.0f};  // while hovering
    bool hovering = false;
    float speed = 10.0f;  // 1/s, easing rate

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPointerEnter(rw::PointerEventData& e) override;
    void OnPointerExit(rw::PointerEventData& e) override;
    // Eases the text colour toward the hover or the default colour.
    void OnFrame() override;

private:
    void Reset();
};
