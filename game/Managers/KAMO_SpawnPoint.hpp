// Marks where the player's car spawns (position and rotation of its object).
#pragma once

#include "game/Base/AKAMO_Component.hpp"

class KAMO_SpawnPoint : public AKAMO_Component {
    RW_TYPE(KAMO_SpawnPoint, AKAMO_Component)
};
