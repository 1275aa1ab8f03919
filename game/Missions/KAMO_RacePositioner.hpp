// Measures a car's progress along a race's waypoint path: the summed length
// of the path segments completed so far is the ranking key. A waypoint counts
// as reached within 20 m.
#pragma once

#include "game/Base/AKAMO_Component.hpp"

class ZEVO_AIWaypointsContainer;

class KAMO_RacePositioner : public AKAMO_Component {
    RW_TYPE(KAMO_RacePositioner, AKAMO_Component)
public:
    rw::Ref<ZEVO_AIWaypointsContainer> waypointPath;  // the path measured along
    rw::Ref<rw::SceneObject> currentWaypoint;         // the waypoint being approached
    int currentWaypointIndex = 0;                     // its index in the path; -1 without a path
    float totalDistance = 0.0f;                       // m, length of the completed segments (ranking key)
    float curDistance = 0.0f;                         // m, straight distance to the current waypoint
    float distanceTraveled_Old = 0.0f;                // m, last frame's progress
    float distanceTraveled_Last = 0.0f;               // m, progress when it last fell; 0 while it rises

    static constexpr float kReachDistance = 20.0f;  // m

    // Points the positioner at the waypoint of the path nearest to its object.
    void GetClosestWaypoint();

    void OnEnabled() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void ResetCounters();
    // A path with at least one waypoint (a path without waypoints counts as none).
    ZEVO_AIWaypointsContainer* UsablePath() const;
};
