// The game layer's free repair zone: a car with damage that drives in is
// repaired in its next frame, and its sign turns toward the viewer.
#pragma once

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Collider;
}
class KAMO_Player;

class KAMO_RepairStation : public AKAMO_Component {
    RW_TYPE(KAMO_RepairStation, AKAMO_Component)
public:
    rw::Ref<rw::SceneObject> UI;  // the station's sign (optional)

    void OnFrame() override;
    void OnVolumeEnter(rw::Collider& other) override;
    void OnVolumeExit(rw::Collider& other) override;

private:
    // The entering car's game state when it has damage handling (a player with a damage module).
    static KAMO_Player* RepairablePlayer(rw::Collider& other);
};
