// The race: the player's car races the computer-driven racers below the race
// along a closed waypoint path to the finish line. Every racer and the
// player's car carry a positioner while the race runs; the race ranks them
// every frame and publishes the player's rank over the field size and the
// waypoint the player is approaching. The finish line decides the result;
// all racers finishing first is a loss, and so is the time limit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/IKAMO_CheckEditorError.hpp"

class AKAMO_Vehicle;
class KAMO_MissionObjective_Race_Finisher;
class KAMO_RacePositioner;
class ZEVO_AIWaypointsContainer;

class KAMO_MissionObjective_Race : public AKAMO_Mission, public IKAMO_CheckEditorError {
    RW_TYPE(KAMO_MissionObjective_Race, AKAMO_Mission)
public:
    // A new objective of this kind: counted down, time-limited, with its start text and limit.
    KAMO_MissionObjective_Race();

    std::vector<rw::Ref<AKAMO_Vehicle>> racers;             // the opponents, in scene order
    rw::Ref<ZEVO_AIWaypointsContainer> waypointPath;        // the path raced and measured along
    rw::Ref<KAMO_MissionObjective_Race_Finisher> finisher;  // the finish line (read by the checks)
    std::vector<rw::Ref<KAMO_RacePositioner>> positioners;  // the player's first, then the racers'; ranked
    std::vector<glm::vec3> defaultPositions;                // m, each racer's recorded start position
    std::vector<glm::quat> defaultRotations;                // each racer's recorded start rotation
    int remainingRacers = 0;                                // racers present that have not finished
    int totalRacers = 0;                                    // entries of `racers`

    // Lists the racers and records their start poses.
    void Initialize();
    // Rebuilds the racer list from the descendants, inactive ones included.
    void GetAllRacers();
    // Resets the counters and puts the racers back, without control, on their start poses.
    void Restart();
    // Reports the result to the gameplay manager.
    void Completed(bool success);
    // Ranking order: the larger totalDistance first.
    static bool SortOrder(const KAMO_RacePositioner* a, const KAMO_RacePositioner* b);
    // Authoring: makes the given vehicle a racer, destroying another racer object below the race.
    void SetRacer(AKAMO_Vehicle* racer);
    std::optional<std::vector<std::string>> CheckErrors() override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void KAMO_Events_OnMissionStarted();
    bool NoRacers();
    rw::Ref<KAMO_RacePositioner> playerPositioner_;
};
