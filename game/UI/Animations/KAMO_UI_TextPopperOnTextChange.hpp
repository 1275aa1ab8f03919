// Pops a text (a short grow and ease back) each time its content changes.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Routine.hpp"
#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Text;
}

class KAMO_UI_TextPopperOnTextChange : public AKAMO_Component {
    RW_TYPE(KAMO_UI_TextPopperOnTextChange, AKAMO_Component)
public:
    rw::Ref<rw::Text> text;  // found on its own object when not set
    std::string oldText;
    float timer = 0.0f;
    glm::vec3 defaultScale{0.0f};  // zero until captured
    bool interacting = false;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    rw::Routine Pop();
};
