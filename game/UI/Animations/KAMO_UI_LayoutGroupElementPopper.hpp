// Pops the items of a list in one after another (0.04 s apart) each time the
// list is shown.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.hpp"
#include "game/Base/AKAMO_Component.hpp"

class KAMO_UI_LayoutGroupElementPopper : public AKAMO_Component {
    RW_TYPE(KAMO_UI_LayoutGroupElementPopper, AKAMO_Component)
public:
    bool initialized = false;
    std::vector<rw::Ref<rw::SceneObject>> elements;  // its own object first, then the active hierarchy
    std::vector<glm::vec3> defaultScale;             // one per element; zero until captured

    void OnEnabled() override;
    void OnDisabled() override;

private:
    rw::Routine Pop(rw::Ref<rw::SceneObject> element, int index, glm::vec3 scale);
};
