// One gate of a checkpoint run: a trigger volume that the player's car passes
// once per run, with an optional sound and seconds added to the time limit.
#pragma once

#include <memory>

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class AudioClip;
}

class KAMO_MissionObjective_CheckpointItem : public AKAMO_Component {
    RW_TYPE(KAMO_MissionObjective_CheckpointItem, AKAMO_Component)
public:
    std::shared_ptr<rw::AudioClip> passClip;  // played when the gate is passed (optional)
    bool passed = false;                      // passed in this run
    bool addSecondsOnPass = true;             // passing adds time
    int addSeconds = 1;                       // s added on passing

    // Marks the gate passed, plays its sound and adds its seconds.
    void Passed();
    // Re-arms the gate.
    void Restart();

    void OnEnabled() override;
    void OnVolumeEnter(rw::Collider& other) override;
};
