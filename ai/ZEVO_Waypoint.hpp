// One point of a waypoint path: an empty marker whose object's position is the point.
#pragma once

#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_Waypoint : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_Waypoint, ZEVO_GenericComponent)
};
