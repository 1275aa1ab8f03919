// City traffic: at scene start, builds the waypoint paths of the lane file and
// spawns `count` computer-driven cars on its traffic loops through the static
// vehicle API, cycling the car templates. Each car is its template with the AI
// driver block (add-on registry, driver and obstacle avoidance) added, so it
// is computer-driven from its first frame and never announced as a player car.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/ZEVO_AILanePaths.hpp"
#include "vehicle/Base/ZEVO_GenericComponent.hpp"

namespace rw {
class ObjectTemplate;
}
class ZEVO_AIWaypointsContainer;
class ZEVO_CarController;

class ZEVO_AITraffic : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_AITraffic, ZEVO_GenericComponent)
public:
    std::string lanesFile = "city/lanes.json";  // lane data, relative to the asset folder
    int count = 12;                             // computer-driven cars to spawn
    std::vector<std::string> vehicleTemplates;  // car templates to cycle; empty: every one in vehicles/ with the prefix
    std::string templatePrefix = "Roadwend_";   // which files of vehicles/ are car templates
    std::string driverTemplate = "ZEVO_AIDriver";  // the AI driver block added to each car
    std::string obstacleLayer = "ZEVO_Vehicle";    // layer the traffic cars' bodies go on, and that they avoid
    float minGap = 12.0f;                          // m, closest spawn spacing along a loop
    float spawnHeight = 0.3f;                      // m above the lane point
    float speedLimit = 50.0f;                      // km/h, town speed held by each car's limiter; 0 or less: none
    float waypointReachThreshold = 6.0f;           // m, each driver's reach distance: turns at the corner, not before it

    std::vector<rw::Ref<ZEVO_AIWaypointsContainer>> paths;  // every loop built, in file order
    std::vector<std::string> pathKinds;                     // kind of each entry of `paths`
    std::vector<rw::Ref<ZEVO_CarController>> vehicles;      // the cars spawned

    // Builds the paths of the lane file (once) and spawns the cars; returns how many were spawned.
    int Spawn();
    // The loops of a kind ("traffic", "race", "pursuit").
    std::vector<ZEVO_AIWaypointsContainer*> PathsOfKind(const std::string& kind) const;
    // The template names that would be cycled.
    std::vector<std::string> TemplateNames() const;

    // A copy of a car template with the driver block added (below its add-on registry when it has one).
    static std::shared_ptr<rw::ObjectTemplate> WithDriver(const rw::ObjectTemplate& car,
                                                          const rw::ObjectTemplate& driver);

    void OnStarted() override;

private:
    // The car template with the driver block added, built once per name.
    std::shared_ptr<rw::ObjectTemplate> DriverVersion(const std::string& name);
    std::vector<std::pair<std::string, std::shared_ptr<rw::ObjectTemplate>>> driverTemplates_;
    bool built_ = false;
};
