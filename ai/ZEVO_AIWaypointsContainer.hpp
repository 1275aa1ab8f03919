// A closed waypoint path: the ZEVO_Waypoint markers below this object, in
// scene order; the point after the last is the first. The AI driver's
// waypoint modes drive along it and the game layer's races and pursuits read
// it. Smoothing and ground snapping are authoring actions.
#pragma once

#include <vector>

#include "ai/ZEVO_Waypoint.hpp"
#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_AIWaypointsContainer : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_AIWaypointsContainer, ZEVO_GenericComponent)
public:
    std::vector<rw::Ref<ZEVO_Waypoint>> waypoints;  // the path in order; index 0 follows the last entry
    int smoothingSubdivisions = 5;                  // points generated per segment by smoothing
    float groundOffset = 1.0f;                      // m above the ground hit given by ground snapping
    float raycastStartHeight = 0.15f;               // m; snapping casts from this height over twice this length
    int groundLayerMask = ~(1 << 2);                // layers that count as ground (all but "Ignore Raycast")

    // Refills `waypoints` with every marker below the container, inactive ones included, in scene order.
    void GetAllWaypoints();
    // Authoring: replaces the path by a closed Catmull-Rom curve with
    // smoothingSubdivisions points per segment (nothing below two points).
    void SmoothWaypoints();
    // Authoring: drops every point onto the ground below it (points without a hit stay).
    void PlaceWaypointsAboveGround();

    // Number of entries, missing ones included.
    int Count() const { return static_cast<int>(waypoints.size()); }
    // The entry at a wrapped index (non-negative modulo); null at count 0 or for a missing entry.
    ZEVO_Waypoint* At(int index) const;

    void OnCreated() override;
};
