/*
 * Tracks which waypoint a car is heading for and adds up the segments behind it. Enabling clears
 * the counters and starts at the nearest waypoint; each frame then measures the distance to the
 * current one, moves on when it is close enough and compares progress with the frame before. The
 * path must be assigned before the first frame, or the component logs an error and switches itself
 * off.
 */
#include "game/Missions/KAMO_RacePositioner.hpp"

#include <algorithm>

#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/core/Log.hpp"

RW_REGISTER(KAMO_RacePositioner, t) {
    t.Field("waypointPath", &KAMO_RacePositioner::waypointPath);
    t.Field("currentWaypoint", &KAMO_RacePositioner::currentWaypoint);
    t.Field("currentWaypointIndex", &KAMO_RacePositioner::currentWaypointIndex);
    t.Field("totalDistance", &KAMO_RacePositioner::totalDistance);
    t.Field("curDistance", &KAMO_RacePositioner::curDistance);
    t.Field("distanceTraveled_Old", &KAMO_RacePositioner::distanceTraveled_Old);
    t.Field("distanceTraveled_Last", &KAMO_RacePositioner::distanceTraveled_Last);
}

void KAMO_RacePositioner::ResetCounters() {
    currentWaypointIndex = 0;
    totalDistance = 0.0f;
    curDistance = 0.0f;
    distanceTraveled_Old = 0.0f;
    distanceTraveled_Last = 0.0f;
}

ZEVO_AIWaypointsContainer* KAMO_RacePositioner::UsablePath() const {
    ZEVO_AIWaypointsContainer* path = waypointPath.Get();
    return path && !path->waypoints.empty() ? path : nullptr;
}

void KAMO_RacePositioner::OnEnabled() {
    ResetCounters();
    // A missing path is tolerated here and reported by the next OnFrame.
    if (waypointPath) GetClosestWaypoint();
}

void KAMO_RacePositioner::OnDisabled() { ResetCounters(); }

void KAMO_RacePositioner::GetClosestWaypoint() {
    ZEVO_AIWaypointsContainer* path = UsablePath();
    if (!path) {
        rw::Log::Error("Waypoint Path is not selected on the " + object().name() +
                       ". Can't get the closest waypoint...");
        currentWaypointIndex = -1;
        return;
    }
    const glm::vec3 here = transform().position();
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < path->waypoints.size(); ++i) {
        ZEVO_Waypoint* w = path->waypoints[i].Get();
        if (!w) continue;
        const float d = glm::distance(here, w->transform().position());
        // The strict comparison lets the earlier waypoint win a tie; best < 0 accepts the first
        // one found.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    if (best < 0) return;  // every waypoint has gone: keep what there was
    currentWaypoint = &path->waypoints[static_cast<size_t>(best)]->object();
    currentWaypointIndex = best;
}

void KAMO_RacePositioner::OnFrame() {
    ZEVO_AIWaypointsContainer* path = UsablePath();
    if (!path) {
        rw::Log::Error("Waypoint Path is not selected for " + object().name() + "!");
        // Switching off clears the counters; the index keeps the mark of a positioner without a path.
        SetEnabled(false);
        currentWaypointIndex = -1;
        return;
    }
    const int count = static_cast<int>(path->waypoints.size());
    // The path is closed, so passing the last waypoint leads back to index 0. This also turns the
    // -1 mark into a valid index once a path exists.
    if (currentWaypointIndex >= count || currentWaypointIndex < 0) currentWaypointIndex = 0;
    ZEVO_Waypoint* current = path->waypoints[static_cast<size_t>(currentWaypointIndex)].Get();
    // At index 0 previous and current are the same waypoint, so the segment length is 0 and
    // reaching it adds nothing to totalDistance.
    ZEVO_Waypoint* previous = path->waypoints[static_cast<size_t>(std::max(0, currentWaypointIndex - 1))].Get();
    if (!current || !previous) return;  // a destroyed waypoint: nothing to measure this frame
    currentWaypoint = &current->object();

    const float segment = glm::distance(previous->transform().position(), current->transform().position());
    curDistance = glm::distance(transform().position(), current->transform().position());
    // At most one waypoint is completed per frame. currentWaypoint follows on the next frame, when
    // the new index is looked up.
    if (curDistance != 0.0f && curDistance <= kReachDistance) {
        ++currentWaypointIndex;
        totalDistance += segment;
    }
    // On a frame that completes no waypoint, 100 m done, a 50 m segment and 30 m left to its end
    // give 100 + 50 - 30 = 120 m.
    const float progress = totalDistance + segment - curDistance;
    // Keeps the value from the first frame of a fall: after 120, a drop to 118 stores 118, a
    // further drop to 115 leaves it, and a rise to 116 clears it to 0. Unchanged progress alters
    // nothing.
    if (distanceTraveled_Old > progress && distanceTraveled_Last == 0.0f) distanceTraveled_Last = progress;
    else if (distanceTraveled_Old < progress) distanceTraveled_Last = 0.0f;
    distanceTraveled_Old = progress;
}
