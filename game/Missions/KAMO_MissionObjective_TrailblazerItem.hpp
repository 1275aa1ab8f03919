// One obstacle (cone) of a trailblazer run. A standing cone is a trigger on a
// kinematic body that the car passes through; the player's car hitting it
// makes it solid and dynamic, throws it away from the car, plays its sound and
// adds its seconds to the time limit.
#pragma once

#include <memory>

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class AudioClip;
class Collider;
class Rigidbody;
class Transform;
}  // namespace rw

class KAMO_MissionObjective_TrailblazerItem : public AKAMO_Component {
    RW_TYPE(KAMO_MissionObjective_TrailblazerItem, AKAMO_Component)
public:
    std::shared_ptr<rw::AudioClip> collisionClip;  // played when hit (optional)
    bool collided = false;                         // hit in this run
    rw::Ref<rw::Rigidbody> rigid;                  // the cone's body, on its own object
    rw::Ref<rw::Collider> col;                     // its collider, on its object or its children
    bool addSeconds = true;                        // hitting it adds time
    int seconds = 1;                               // s added on a hit

    // Knocks the cone over, away from the player's car, and adds its seconds.
    void Collide(rw::Transform& playerTransform);
    // Stands the cone up as a trigger on a kinematic body, re-armed.
    void Restart();

    void OnEnabled() override;
    void OnVolumeEnter(rw::Collider& other) override;

private:
    void FindParts();
    void SetTrigger(bool trigger);
};
