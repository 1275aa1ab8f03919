// Fades its canvas group in over a second each time it is shown (in unscaled
// time, so it also completes while the game is paused).
#pragma once

#include "engine/core/Routine.hpp"
#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class CanvasGroup;
}

class KAMO_UI_CanvasGroupFader : public AKAMO_Component {
    RW_TYPE(KAMO_UI_CanvasGroupFader, AKAMO_Component)
public:
    rw::Ref<rw::CanvasGroup> canvasGroup;  // found on its own object when not set

    void OnEnabled() override;
    void OnDisabled() override;

private:
    rw::CanvasGroup* Group();
    rw::Routine Fade();
};
