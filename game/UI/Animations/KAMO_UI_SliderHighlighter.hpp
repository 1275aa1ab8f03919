// Sweeps a highlight bar across a button once each time the pointer comes
// over it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Routine.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Image;
}

class KAMO_UI_SliderHighlighter : public AKAMO_Component,
                                  public rw::IPointerEnterHandler,
                                  public rw::IPointerExitHandler {
    RW_TYPE(KAMO_UI_SliderHighlighter, AKAMO_Component)
public:
    rw::Ref<rw::Image> slider;        // the highlight bar
    glm::vec3 defaultPosition{0.0f};  // its local position, captured on creation
    bool highlighting = false;
    bool animating = false;
    bool animatedOnce = false;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnPointerEnter(rw::PointerEventData& e) override;
    void OnPointerExit(rw::PointerEventData& e) override;

private:
    void ResetState();
    rw::Routine Highlight();
};
