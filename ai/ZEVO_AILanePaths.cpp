/*
 * Turns lane JSON into checked loops and then into scene objects. LoadFile reads and parses the
 * text and hands it to Parse, which tests each entry and asks ComputeBrakeZones for zones where
 * the data has no usable list. Build then takes one finished loop at a time and creates its
 * objects. No state is kept between calls, and Build does no checks of its own, so a Loop filled
 * in by hand bypasses the limits that Parse applies.
 */
#include "ai/ZEVO_AILanePaths.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "ai/ZEVO_AIBrakeZone.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"

namespace {

// The range is tested on the double before narrowing, so NaN, infinity and values beyond ±100000 m
// never reach the float. On failure `out` may already hold the first one or two values, so callers
// must drop it.
bool ReadPoint(const rw::Json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t k = 0; k < 3; ++k) {
        if (!j[k].is_number()) return false;
        const double v = j[k].get<double>();
        if (!std::isfinite(v) || std::fabs(v) > ZEVO_AILanePaths::kMaxCoordinate) return false;
        out[static_cast<int>(k)] = static_cast<float>(v);
    }
    return true;
}

// Turning angle (radians) at b between the directions a→b and b→c; 0 for a degenerate corner.
float TurnAt(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 u = b - a, v = c - b;
    const float lu = glm::length(u), lv = glm::length(v);
    // Segments of 10 cm or less give no dependable direction, and duplicate points would divide by
    // zero below.
    if (lu <= 0.1f || lv <= 0.1f) return 0.0f;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN,
    // hence the clamp. Straight on gives 0, a right-angle bend about 1.571.
    return std::acos(std::clamp(glm::dot(u / lu, v / lv), -1.0f, 1.0f));
}

}  // namespace

// One bad point drops its whole loop, since a gap would change the driven line, while a bad brake
// zone drops only itself.
std::vector<ZEVO_AILanePaths::Loop> ZEVO_AILanePaths::Parse(const rw::Json& json, const std::string& source) {
    std::vector<Loop> loops;
    if (!json.is_object() || !json.contains("loops") || !json["loops"].is_array()) {
        rw::Log::Error("Lane data " + source + ": expected an object with a \"loops\" list");
        return loops;
    }
    const rw::Json& list = json["loops"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = source + ": loops[" + std::to_string(i) + "]";
        // Accepted loops are counted, not list entries, so skipped entries do not use up the
        // limit.
        if (loops.size() >= kMaxLoops) {
            rw::Log::Error("Lane data " + source + ": more than " + std::to_string(kMaxLoops) +
                           " loops, the rest skipped");
            break;
        }
        const rw::Json& l = list[i];
        if (!l.is_object() || !l.contains("points") || !l["points"].is_array()) {
            rw::Log::Error("Lane data " + where + ": expected an object with a \"points\" list; skipped");
            continue;
        }
        Loop loop;
        // The fallback name uses the position in the file, not in the result: if entry 0 is
        // rejected, an unnamed entry 1 is still loop_1.
        loop.name =
            l.contains("name") && l["name"].is_string() ? l["name"].get<std::string>() : "loop_" + std::to_string(i);
        loop.kind = l.contains("kind") && l["kind"].is_string() ? l["kind"].get<std::string>() : "traffic";
        if (loop.kind != "race" && loop.kind != "traffic" && loop.kind != "pursuit") {
            rw::Log::Warning("Lane data " + where + ": unknown kind \"" + loop.kind + "\", taken as traffic");
            loop.kind = "traffic";
        }
        const rw::Json& pts = l["points"];
        if (pts.size() > kMaxPoints) {
            rw::Log::Error("Lane data " + where + ": more than " + std::to_string(kMaxPoints) + " points; skipped");
            continue;
        }
        bool bad = false;
        for (size_t k = 0; k < pts.size() && !bad; ++k) {
            glm::vec3 p;
            if (!ReadPoint(pts[k], p)) {
                rw::Log::Error("Lane data " + where + ".points[" + std::to_string(k) +
                               "]: expected [x, y, z] in range; loop skipped");
                bad = true;
            } else {
                loop.points.push_back(p);
            }
        }
        if (bad) continue;
        if (loop.points.size() < 3) {
            rw::Log::Error("Lane data " + where + ": a loop needs at least 3 points; skipped");
            continue;
        }
        if (l.contains("brakeZones")) {
            const rw::Json& zones = l["brakeZones"];
            if (!zones.is_array()) {
                rw::Log::Error("Lane data " + where + ".brakeZones: expected a list; computed instead");
            } else {
                for (size_t k = 0; k < zones.size() && k < kMaxPoints; ++k) {
                    const rw::Json& z = zones[k];
                    BrakeZone zone;
                    const bool ok = z.is_object() && z.contains("position") &&
                                    ReadPoint(z["position"], zone.position) &&
                                    (!z.contains("targetSpeed") ||
                                     (z["targetSpeed"].is_number() && std::isfinite(z["targetSpeed"].get<double>())));
                    if (!ok) {
                        rw::Log::Error("Lane data " + where + ".brakeZones[" + std::to_string(k) +
                                       "]: expected "
                                       "{\"position\": [x, y, z], \"targetSpeed\": km/h}; skipped");
                        continue;
                    }
                    // Without a targetSpeed the zone keeps the struct's 50 km/h; a given one is
                    // forced into range, so -20 becomes 0.
                    if (z.contains("targetSpeed"))
                        zone.targetSpeed = std::clamp(static_cast<float>(z["targetSpeed"].get<double>()), 0.0f, 500.0f);
                    loop.brakeZones.push_back(zone);
                }
            }
        }
        // An empty list in the file is respected and means no zones at all, as does a list whose
        // entries were all rejected. Only a missing or non-list value leads to computed zones.
        if (!l.contains("brakeZones") || !l["brakeZones"].is_array()) loop.brakeZones = ComputeBrakeZones(loop.points);
        loops.push_back(std::move(loop));
    }
    return loops;
}

std::vector<ZEVO_AILanePaths::Loop> ZEVO_AILanePaths::LoadFile(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = rw::ReadTextFile(path, &why);
    if (!text) {
        rw::Log::Error("Could not read lane data: " + path + " (" + why + ")");
        return {};
    }
    const std::optional<rw::Json> j = rw::ParseJson(*text, &why);
    if (!j) {
        rw::Log::Error("Lane data " + path + ": " + why);
        return {};
    }
    return Parse(*j, path);
}

std::vector<ZEVO_AILanePaths::BrakeZone> ZEVO_AILanePaths::ComputeBrakeZones(const std::vector<glm::vec3>& p,
                                                                             float grip, float belowSpeed) {
    std::vector<BrakeZone> zones;
    const int n = static_cast<int>(p.size());
    if (n < 3) return zones;
    // Wraps any index onto the closed loop. The second step is needed because % keeps the sign:
    // with n = 5, -1 % 5 is -1, then (-1 + 5) % 5 gives 4, the last point.
    auto at = [&](int i) { return p[static_cast<size_t>(((i % n) + n) % n)]; };
    std::vector<bool> marked(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        // The corner's radius over the two neighbouring segments.
        const float theta = TurnAt(at(i - 1), at(i), at(i + 1));
        // Bends under about 3 degrees count as straight, which also keeps the sine in the radius
        // formula away from zero.
        if (theta <= 0.05f) continue;
        const float chord = 0.5f * (glm::length(at(i) - at(i - 1)) + glm::length(at(i + 1) - at(i)));
        // Treats the mean segment length as a chord of the curve. For a right-angle bend between
        // 10 m segments this is 10 / (2 × 0.707), about 7.1 m.
        const float radius = chord / (2.0f * std::sin(theta * 0.5f));
        // Highest speed at which the tyres can hold the curve, sqrt(grip × g × radius), turned
        // from m/s into km/h. With grip 1.1 the 7.1 m radius gives about 31 km/h; the default
        // limit of 60 is reached at a radius near 26 m.
        const float speed = std::sqrt(grip * 9.81f * std::max(radius, 1.0f)) * 3.6f;
        if (speed >= belowSpeed) continue;
        // The zone sits on the path about 15 m before the corner.
        float back = 15.0f;
        int k = i;
        glm::vec3 pos = at(i);
        // Walks backwards point by point until 15 m are used up. With 10 m segments the first step
        // leaves 5 m, and the second stops halfway along the segment before. The step limit ends
        // the walk after one lap on a loop shorter than 15 m.
        for (int step = 0; step < n && back > 0.0f; ++step) {
            const glm::vec3 prev = at(k - 1);
            const float seg = glm::length(pos - prev);
            if (seg >= back && seg > 0.0f) {
                pos = pos + (prev - pos) * (back / seg);
                back = 0.0f;
                break;
            }
            back -= seg;
            pos = prev;
            --k;
        }
        // k is now the point at the forward end of the segment the zone lies in, so a segment gets
        // at most one zone. When two close corners land in the same one, the corner with the lower
        // index sets the speed.
        const int slot = ((k % n) + n) % n;
        if (marked[static_cast<size_t>(slot)]) continue;
        marked[static_cast<size_t>(slot)] = true;
        zones.push_back(BrakeZone{pos, std::round(speed)});
    }
    return zones;
}

// The returned container lives on the new root object under `parent`. A loop without zones gets no
// "BrakeZones" child.
ZEVO_AIWaypointsContainer* ZEVO_AILanePaths::Build(const Loop& loop, rw::Transform* parent) {
    rw::SceneObject* root = rw::SceneObject::Create(loop.name, parent);
    for (size_t k = 0; k < loop.points.size(); ++k) {
        rw::SceneObject* w = rw::SceneObject::Create("ZEVO_Waypoint_" + std::to_string(k), &root->transform());
        w->transform().SetPosition(loop.points[k]);
        w->AddComponent<ZEVO_Waypoint>();
    }
    // Added last, so its creation collects the markers.
    auto* container = root->AddComponent<ZEVO_AIWaypointsContainer>();
    if (!loop.brakeZones.empty()) {
        rw::SceneObject* zonesRoot = rw::SceneObject::Create("BrakeZones", &root->transform());
        std::vector<rw::SceneObject*> made;
        for (size_t k = 0; k < loop.brakeZones.size(); ++k) {
            const BrakeZone& z = loop.brakeZones[k];
            rw::SceneObject* o =
                rw::SceneObject::Create("ZEVO_AIBrakeZone_" + std::to_string(k), &zonesRoot->transform());
            o->transform().SetPosition(z.position);
            auto* box = o->AddComponent<rw::BoxCollider>();
            // As a trigger the box reports cars entering it instead of blocking them.
            box->isTrigger = true;
            box->size = {8.0f, 4.0f, 8.0f};
            auto* zone = o->AddComponent<ZEVO_AIBrakeZone>();
            zone->targetSpeed = z.targetSpeed;
            made.push_back(o);
        }
        auto* zones = zonesRoot->AddComponent<ZEVO_AIBrakeZonesContainer>();
        zones->GetAllBrakeZones();
        for (rw::SceneObject* o : made) o->SetLayer(2);  // "Ignore Raycast"
    }
    return container;
}
