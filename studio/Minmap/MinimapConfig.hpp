// The two icons the map glue swaps: the player's and every other vehicle's.
#pragma once

#include "engine/ui/Minimap.hpp"

struct MinimapConfig {
    rw::MapIcon HumanIcon{"MapIcon_Arrow", {1.0f, 0.85f, 0.15f, 1.0f}, 26.0f, ""};   // the car the player drives
    rw::MapIcon VehicleIcon{"MapIcon_Dot", {0.85f, 0.88f, 0.92f, 1.0f}, 14.0f, ""};  // every other vehicle
    static void Reflect(rw::TypeBuilder<MinimapConfig>& t);
};
