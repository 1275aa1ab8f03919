/*
 * Fills the scene with computer-driven cars that follow waypoint loops. OnStarted calls Spawn,
 * which builds the loops from the lane file on its first run, picks car templates, and places the
 * cars loop by loop in turn. DriverVersion supplies each car's template, merging the car with the
 * driver block through WithDriver and caching the result by name. After a car is created, Spawn
 * hands its AI driver a path and a next waypoint, then sets the speed limiter and the obstacle
 * layer. The paths and pathKinds lists run in parallel and must grow together.
 */
#include "ai/ZEVO_AITraffic.hpp"

#include <functional>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AIDynamicObstacleAvoidance.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/Navigation.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Others/ZEVO_Limiter.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_AITraffic, t) {
    t.Field("lanesFile", &ZEVO_AITraffic::lanesFile);
    t.Field("count", &ZEVO_AITraffic::count);
    t.Field("vehicleTemplates", &ZEVO_AITraffic::vehicleTemplates);
    t.Field("templatePrefix", &ZEVO_AITraffic::templatePrefix);
    t.Field("driverTemplate", &ZEVO_AITraffic::driverTemplate);
    t.Field("speedLimit", &ZEVO_AITraffic::speedLimit);
    t.Field("waypointReachThreshold", &ZEVO_AITraffic::waypointReachThreshold);
    t.Field("obstacleLayer", &ZEVO_AITraffic::obstacleLayer);
    t.Field("minGap", &ZEVO_AITraffic::minGap);
    t.Field("spawnHeight", &ZEVO_AITraffic::spawnHeight);
    t.Method("Spawn", &ZEVO_AITraffic::Spawn);
}

namespace {

constexpr int kMaxTraffic = 200;

// A relative path that stays inside the asset folder.
bool SafeRelative(const std::string& p) {
    // Whole path components are compared, so "a..b/lanes.json" passes, while "lanes/../x.json" is
    // refused even though it would resolve inside the folder.
    if (p.empty()) return false;
    const std::filesystem::path path(p);
    if (path.is_absolute()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

// Looks only at the object's own components, not at its children.
bool HasRegistry(const rw::Json& o) {
    if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) return false;
    for (const auto& c : o["components"])
        if (c.is_object() && c.value("type", "") == "ZEVO_OtherAddons") return true;
    return false;
}

}  // namespace

void ZEVO_AITraffic::OnStarted() {
    // The navigation mesh is built now, with the scene, rather than in the cars' first step.
    if (rw::NavigationSystem* nav = rw::NavigationSystem::Current()) nav->Mesh();
    Spawn();
}

// An authored list is returned in its own order and the folder is then not searched.
std::vector<std::string> ZEVO_AITraffic::TemplateNames() const {
    if (!vehicleTemplates.empty()) return vehicleTemplates;
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code a missing folder gives an empty range instead of an exception, and Spawn
    // reports that no templates were found.
    for (const auto& e : std::filesystem::directory_iterator(rw::Assets::Root() / "vehicles", ec)) {
        const std::string stem = e.path().stem().string();
        if (e.path().extension() == ".json" && stem.rfind(templatePrefix, 0) == 0) names.push_back(stem);
    }
    // Directory order is unspecified; sorting keeps the choice of template per car the same from
    // run to run.
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<rw::ObjectTemplate> ZEVO_AITraffic::DriverVersion(const std::string& name) {
    for (const auto& [n, t] : driverTemplates_)
        if (n == name) return t;
    auto car = rw::Assets::Get<rw::ObjectTemplate>(name);
    auto driver = rw::Assets::Get<rw::ObjectTemplate>(driverTemplate);
    if (!car || !driver) {
        rw::Log::Error("Traffic: missing template " + (!car ? name : driverTemplate));
        // The failure is cached too, so a missing template is logged once rather than for each car
        // that wants it, and later calls return null without trying again.
        driverTemplates_.emplace_back(name, nullptr);
        return nullptr;
    }
    auto copy = WithDriver(*car, *driver);
    copy->assetName = name;
    driverTemplates_.emplace_back(name, copy);
    return copy;
}

// Works on a copy, so cars spawned from the plain template stay without a driver.
std::shared_ptr<rw::ObjectTemplate> ZEVO_AITraffic::WithDriver(const rw::ObjectTemplate& car,
                                                               const rw::ObjectTemplate& driver) {
    auto copy = std::make_shared<rw::ObjectTemplate>();
    copy->assetName = car.assetName;
    copy->root = car.root;
    rw::Json& children = copy->root["children"];
    if (!children.is_array()) children = rw::Json::array();
    // A car that already has an add-on registry gets the driver below it.
    bool placed = false;
    for (auto& child : children)
        if (HasRegistry(child)) {
            rw::Json& under = child["children"];
            if (!under.is_array()) under = rw::Json::array();
            // Only the children of the driver block are moved in, because the car's registry takes
            // the place of the block's root. Without a registry the whole block is added further
            // down.
            const rw::Json& block = driver.root;
            if (block.contains("children") && block["children"].is_array())
                for (const auto& c : block["children"]) under.push_back(c);
            placed = true;
            break;
        }
    if (!placed) children.push_back(driver.root);
    // A computer-driven car wears its template's own look: it neither reads nor
    // writes the loadout the player's car of that model keeps.
    std::function<void(rw::Json&)> quietCustomizer = [&](rw::Json& node) {
        if (node.contains("components") && node["components"].is_array())
            for (auto& c : node["components"])
                if (c.is_object() && c.value("type", "") == "ZEVO_Customizer") {
                    c["autoLoadLoadout"] = false;
                    c["autoSave"] = false;
                }
        if (node.contains("children") && node["children"].is_array())
            for (auto& child : node["children"])
                if (child.is_object()) quietCustomizer(child);
    };
    // Runs after the driver has been merged, so it covers nodes from both templates at any depth.
    quietCustomizer(copy->root);
    return copy;
}

std::vector<ZEVO_AIWaypointsContainer*> ZEVO_AITraffic::PathsOfKind(const std::string& kind) const {
    std::vector<ZEVO_AIWaypointsContainer*> out;
    // Loops whose container no longer exists are left out, so the result may be shorter than the
    // list of paths.
    for (size_t i = 0; i < paths.size() && i < pathKinds.size(); ++i)
        if (pathKinds[i] == kind)
            if (ZEVO_AIWaypointsContainer* c = paths[i].Get()) out.push_back(c);
    return out;
}

// Returns the number of cars fully set up by this call. A later call reuses the loops and adds
// another set of cars.
int ZEVO_AITraffic::Spawn() {
    if (!built_) {
        // Set before loading, so a bad or missing lane file is not read again on the next call.
        built_ = true;
        if (!SafeRelative(lanesFile)) {
            rw::Log::Error("Traffic: lane file must be a path inside the asset folder: " + lanesFile);
        } else {
            for (const ZEVO_AILanePaths::Loop& loop :
                 ZEVO_AILanePaths::LoadFile((rw::Assets::Root() / lanesFile).string())) {
                paths.emplace_back(ZEVO_AILanePaths::Build(loop, &transform()));
                pathKinds.push_back(loop.kind);
            }
        }
    }
    std::vector<ZEVO_AIWaypointsContainer*> loops = PathsOfKind("traffic");
    // With no loop marked as traffic, race and pursuit loops are used instead.
    if (loops.empty())
        for (const auto& p : paths)
            if (p.Get()) loops.push_back(p.Get());
    const std::vector<std::string> names = TemplateNames();
    const int wanted = std::clamp(count, 0, kMaxTraffic);
    if (wanted == 0) return 0;
    if (loops.empty() || names.empty()) {
        rw::Log::Error(loops.empty() ? "Traffic: no waypoint loops to drive on" : "Traffic: no car templates found");
        return 0;
    }
    const int layer = obstacleLayer.empty() ? -1 : rw::Layers::Define(obstacleLayer);
    int spawned = 0;
    // Rounded up, so every slot below stays under perLoop: 10 cars on 4 loops give (10 + 3) / 4 =
    // 3, with slots 0 to 2.
    const int perLoop = (wanted + static_cast<int>(loops.size()) - 1) / static_cast<int>(loops.size());
    for (int i = 0; i < wanted; ++i) {
        ZEVO_AIWaypointsContainer* path = loops[static_cast<size_t>(i) % loops.size()];
        const int slot = i / static_cast<int>(loops.size());
        const int n = path->Count();
        if (n < 2) continue;
        // Evenly along the loop; a loop too short for its cars at minGap is reported.
        float length = 0.0f;
        for (int k = 0; k < n; ++k)
            if (path->At(k) && path->At(k + 1))
                length += glm::length(path->At(k + 1)->transform().position() - path->At(k)->transform().position());
        // Slot 0 is each loop's first car, so the warning comes once per loop. It does not reduce
        // the number of cars.
        if (slot == 0 && length < perLoop * minGap)
            rw::Log::Warning("Traffic: loop " + path->name() + " is short for " + std::to_string(perLoop) + " cars");
        // Spacing is even in waypoints, not metres: 30 points and 3 cars give indices 0, 10 and
        // 20. Multiplying before dividing matters, since slot / perLoop alone would be 0 in
        // integers.
        const int index = (slot * n) / perLoop;
        ZEVO_Waypoint* here = path->At(index);
        ZEVO_Waypoint* next = path->At(index + 1);
        if (!here || !next) continue;
        const glm::vec3 p = here->transform().position();
        glm::vec3 dir = next->transform().position() - p;
        // Heading only, so a car on a slope starts level; two points straight above each other
        // leave no heading and give the identity rotation.
        dir.y = 0.0f;
        const glm::quat rot =
            glm::length(dir) > 1e-4f ? rw::Mathf::LookRotation(glm::normalize(dir)) : glm::quat(1, 0, 0, 0);
        auto tmpl = DriverVersion(names[static_cast<size_t>(i) % names.size()]);
        if (!tmpl) continue;
        ZEVO_CarController* car = ZEVO::SpawnZEV(tmpl.get(), p + glm::vec3(0, spawnHeight, 0), rot, false, true, true);
        if (!car) continue;
        car->object().SetName(tmpl->assetName + "_Traffic_" + std::to_string(i));
        if (layer >= 0) car->object().SetLayer(layer);
        ZEVO_OtherAddons* registry = car->OtherAddonsManager();
        ZEVO_AI* ai = registry ? dynamic_cast<ZEVO_AI*>(registry->AI()) : nullptr;
        if (!ai) {
            rw::Log::Error("Traffic: " + car->name() + " has no AI driver");
            continue;
        }
        ai->waypointsContainer = path;
        // The car stands on `index`, so it aims for the point after it, wrapping from 29 to 0 on a
        // loop of 30.
        ai->currentWaypointIndex = (index + 1) % n;
        // Zero or less keeps the threshold from the driver template.
        if (waypointReachThreshold > 0.0f) ai->waypointReachThreshold = waypointReachThreshold;
        // Town speed in every gear: the driver's curve limit alone lets a car run on down a long street.
        if (ZEVO_Limiter* limiter = registry->Limiter(); limiter && speedLimit > 0.0f) {
            limiter->autoSet = false;
            // Overwrites every gear and grows a shorter list to 10 entries; a longer one keeps its
            // size.
            limiter->limitSpeedAtGear.assign(std::max<size_t>(limiter->limitSpeedAtGear.size(), 10), speedLimit);
        }
        // Replaces the authored mask with the one layer the cars were put on above, so they look
        // out for each other. Layer 8, for example, gives the mask 256.
        if (auto* avoid = ai->GetComponent<ZEVO_AIDynamicObstacleAvoidance>(); avoid && layer >= 0)
            avoid->dynamicObstacleLayers = 1 << layer;
        vehicles.emplace_back(car);
        ++spawned;
    }
    rw::Log::Info("Traffic: " + std::to_string(spawned) + " cars on " + std::to_string(loops.size()) + " loops");
    return spawned;
}
