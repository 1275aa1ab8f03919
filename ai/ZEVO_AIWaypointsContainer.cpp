/*
 * Keeps an ordered list of references to the marker components below one object and reads it as a
 * closed ring. OnCreated fills the list from the hierarchy, and At wraps an index so that callers
 * can run past either end. SmoothWaypoints and PlaceWaypointsAboveGround work on the list as it
 * stands, so markers added later need GetAllWaypoints first.
 */
#include "ai/ZEVO_AIWaypointsContainer.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/physics/Physics.hpp"

RW_REGISTER(ZEVO_Waypoint, t) {}

RW_REGISTER(ZEVO_AIWaypointsContainer, t) {
    t.Field("waypoints", &ZEVO_AIWaypointsContainer::waypoints);
    t.Field("smoothingSubdivisions", &ZEVO_AIWaypointsContainer::smoothingSubdivisions);
    t.Field("groundOffset", &ZEVO_AIWaypointsContainer::groundOffset);
    t.Field("raycastStartHeight", &ZEVO_AIWaypointsContainer::raycastStartHeight);
    t.Field("groundLayerMask", &ZEVO_AIWaypointsContainer::groundLayerMask);
    t.Method("GetAllWaypoints", &ZEVO_AIWaypointsContainer::GetAllWaypoints);
    t.Method("SmoothWaypoints", &ZEVO_AIWaypointsContainer::SmoothWaypoints);
    t.Method("PlaceWaypointsAboveGround", &ZEVO_AIWaypointsContainer::PlaceWaypointsAboveGround);
}

void ZEVO_AIWaypointsContainer::OnCreated() { GetAllWaypoints(); }

// The double modulo handles negative indexes, since % keeps the sign in C++: with 4 entries, -1
// gives (-1 + 4) % 4 = 3 and 5 gives 1.
ZEVO_Waypoint* ZEVO_AIWaypointsContainer::At(int index) const {
    const int n = Count();
    if (n <= 0) return nullptr;
    const int i = ((index % n) + n) % n;
    return waypoints[static_cast<size_t>(i)].Get();
}

void ZEVO_AIWaypointsContainer::GetAllWaypoints() {
    waypoints.clear();
    for (ZEVO_Waypoint* w : object().GetComponentsInChildren<ZEVO_Waypoint>(true)) waypoints.emplace_back(w);
}

void ZEVO_AIWaypointsContainer::SmoothWaypoints() {
    std::vector<glm::vec3> p;
    for (const auto& w : waypoints)
        if (ZEVO_Waypoint* wp = w.Get()) p.push_back(wp->transform().position());
    const int n = static_cast<int>(p.size());
    if (n < 2 || smoothingSubdivisions < 1 || smoothingSubdivisions > 1000) return;
    std::vector<glm::vec3> smooth;
    smooth.reserve(static_cast<size_t>(n * smoothingSubdivisions));
    auto at = [&](int i) { return p[static_cast<size_t>(((i % n) + n) % n)]; };
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        for (int j = 0; j < smoothingSubdivisions; ++j) {
            // t stays below 1 because the next segment produces its own start. With 5 subdivisions
            // it runs 0, 0.2, 0.4, 0.6, 0.8, and at t = 0 the formula reduces to p1, so the
            // original points stay on the curve.
            const float t = static_cast<float>(j) / static_cast<float>(smoothingSubdivisions);
            const float t2 = t * t, t3 = t2 * t;
            smooth.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                     (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
        }
    }
    // The old markers go at once, last to first.
    for (auto it = waypoints.rbegin(); it != waypoints.rend(); ++it)
        if (ZEVO_Waypoint* wp = it->Get()) rw::TheWorld().Destroy(&wp->object(), 0.0f);
    // The positions were copied into `smooth` beforehand, so the old markers can be gone before
    // their replacements are created under the same parent.
    rw::TheWorld().FlushDestroyed();
    waypoints.clear();
    for (size_t k = 0; k < smooth.size(); ++k) {
        rw::SceneObject* o = rw::SceneObject::Create("ZEVO_Waypoint_" + std::to_string(k), &transform());
        o->transform().SetPosition(smooth[k]);
        waypoints.emplace_back(o->AddComponent<ZEVO_Waypoint>());
    }
}

void ZEVO_AIWaypointsContainer::PlaceWaypointsAboveGround() {
    for (const auto& w : waypoints) {
        ZEVO_Waypoint* wp = w.Get();
        if (!wp) continue;
        const glm::vec3 p = wp->transform().position();
        rw::RaycastHit hit;
        // With a start height of 0.15 the ray covers 0.15 m above to 0.15 m below the point, so
        // ground farther away than that is not found.
        if (rw::Physics::Raycast(p + glm::vec3(0, raycastStartHeight, 0), glm::vec3(0, -1, 0), hit,
                                 2.0f * raycastStartHeight, groundLayerMask))
            wp->transform().SetPosition({p.x, hit.point.y + groundOffset, p.z});
    }
}
