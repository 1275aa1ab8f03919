// A drag surface of the garage: pointer drags on it accumulate into one
// shared drag input that the orbit camera reads and resets.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/EventSystem.hpp"
#include "game/Base/AKAMO_Component.hpp"

class KAMO_UI_Drag : public AKAMO_Component, public rw::IDragHandler {
    RW_TYPE(KAMO_UI_Drag, AKAMO_Component)
public:
    // Drag since the orbit camera last read it, shared by every surface.
    static inline glm::vec2 dragInput{0.0f};

    // Adds the pointer's movement (x right, y inverted) scaled by 0.02.
    void OnDrag(rw::PointerEventData& e) override;
    // Zeroes the shared drag input.
    static void ResetInputs();

    void OnEnabled() override;
    void OnDisabled() override;
};
