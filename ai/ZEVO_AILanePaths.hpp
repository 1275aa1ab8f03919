// Waypoint paths from lane data: reads the lane file the City generator
// writes ({"loops": [{"name", "kind", "points": [[x, y, z], ...],
// "brakeZones": [{"position": [x, y, z], "targetSpeed": kmh}]}]}) and builds
// each loop as a closed ZEVO_AIWaypointsContainer with its brake zones. A loop
// without brake zones gets them before its tight corners, from the curvature.
// The file is outside input: bad entries are reported and skipped.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class ZEVO_AIWaypointsContainer;

class ZEVO_AILanePaths {
public:
    struct BrakeZone {
        glm::vec3 position{0.0f};   // m
        float targetSpeed = 50.0f;  // km/h
    };
    struct Loop {
        std::string name;
        std::string kind;               // "race", "traffic" or "pursuit"
        std::vector<glm::vec3> points;  // m, in driving order, closed
        std::vector<BrakeZone> brakeZones;
    };

    static constexpr size_t kMaxLoops = 256;
    static constexpr size_t kMaxPoints = 20000;      // per loop
    static constexpr float kMaxCoordinate = 1.0e5f;  // m

    // Reads lane data; every rejected entry is logged with its place. Empty on a bad file.
    static std::vector<Loop> Parse(const rw::Json& json, const std::string& source);
    // Reads a lane file; empty (with an error logged) when it is missing or unreadable.
    static std::vector<Loop> LoadFile(const std::string& path);
    // Brake zones before the corners whose curve speed is below `belowSpeed` km/h.
    static std::vector<BrakeZone> ComputeBrakeZones(const std::vector<glm::vec3>& points, float grip = 1.1f,
                                                    float belowSpeed = 60.0f);
    // Builds one loop below `parent`: the container object (named after the loop)
    // with a marker per point and a "BrakeZones" child holding the zones.
    static ZEVO_AIWaypointsContainer* Build(const Loop& loop, rw::Transform* parent);
};
