// Pops a panel up when any text below it changes and fades it out again
// about a third of a second after the last change (a notice panel).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.hpp"
#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class CanvasGroup;
class Text;
}  // namespace rw

class KAMO_UI_PanelEnablerOnTextChange : public AKAMO_Component {
    RW_TYPE(KAMO_UI_PanelEnablerOnTextChange, AKAMO_Component)
public:
    rw::Ref<rw::CanvasGroup> targetPanel;
    std::vector<rw::Ref<rw::Text>> text;              // found below the component when empty
    std::vector<std::optional<std::string>> oldText;  // last seen texts; none before the first frame
    float timer = 0.0f;
    glm::vec3 defaultScale{0.0f};  // zero until captured
    bool interacting = false;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    rw::Routine Pop();
};
