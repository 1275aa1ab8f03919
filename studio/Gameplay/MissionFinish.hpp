// The finish sequence that the controls shown after a mission start: a fixed
// camera shot, a cinematic one, a fade, the player's car moved to the current
// race marker's teleport point, then an interstitial advertisement. 7.5 seconds
// of game time in all.
#pragma once

#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Routine.hpp"

namespace rw {
class CanvasGroup;
}

class MissionFinish : public rw::Component {
    RW_TYPE(MissionFinish, rw::Component)
public:
    static constexpr float kFixedSeconds = 2.0f;      // s of the fixed camera shot
    static constexpr float kCinematicSeconds = 5.0f;  // s of the cinematic shot
    static constexpr float kFadeSeconds = 0.5f;       // s between the move and the return of control

    std::vector<rw::Ref<rw::CanvasGroup>> disableCanvases;  // hidden during the sequence

    // Starts the sequence when the component is active and enabled.
    void Finish();
    // Every listed canvas group shown and interactable, or hidden and not interactable.
    void EnableCanvases(bool enable);

private:
    rw::Routine Sequence();
};
