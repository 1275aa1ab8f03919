// The progression of the scene's missions per mission type: each type has an
// ordered list of missions and a current index kept in the preference store;
// every marker of a type offers that type's current mission under the label
// "<Type> <number>", and a finished, rewarded mission advances its type.
// Sits beside the scene's KAMO_MarkerManager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class AKAMO_Mission;
class KAMO_Marker;

class MarkerSetup : public rw::Component {
    RW_TYPE(MarkerSetup, rw::Component)
public:
    std::vector<rw::Ref<KAMO_Marker>> raceMarkers;
    std::vector<rw::Ref<KAMO_Marker>> pursuitMarkers;
    std::vector<rw::Ref<KAMO_Marker>> checkpointMarkers;
    std::vector<rw::Ref<KAMO_Marker>> trailblazerMarkers;
    // The missions of each type in progression order (race, pursuit, checkpoint and trailblazer objectives).
    std::vector<rw::Ref<AKAMO_Mission>> raceMissions;
    std::vector<rw::Ref<AKAMO_Mission>> pursuitMissions;
    std::vector<rw::Ref<AKAMO_Mission>> checkpointMissions;
    std::vector<rw::Ref<AKAMO_Mission>> trailblazerMissions;
    int currentRaceIndex = 0;
    std::string raceKey = "Race";
    int currentPursuitIndex = 0;
    std::string pursuitKey = "Pursuit";
    int currentCheckpointIndex = 0;
    std::string checkpointKey = "Checkpoint";
    int currentTrailblazerIndex = 0;
    std::string trailblazerKey = "Trailblazer";

    int CurrentRaceIndex() const { return currentRaceIndex; }
    int CurrentPursuitIndex() const { return currentPursuitIndex; }
    int CurrentCheckpointIndex() const { return currentCheckpointIndex; }
    int CurrentTrailblazerIndex() const { return currentTrailblazerIndex; }

    // Every marker of a type offers the type's current mission and shows its number.
    void SetMarkersMissions();
    // Advances the finished type after half a second (bound to the controls shown after a mission).
    void NextMission();
    // Advances the type whose rewarded success text is on screen, then relabels the markers.
    void SetupNextMission();
    // Shows or hides the mission arrow until the application ends (bound to a UI switch).
    void EnableArrowIndicator(bool enable);
    void OnKAMOMissionChanged();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Progression {
        std::vector<rw::Ref<KAMO_Marker>>* markers;
        std::vector<rw::Ref<AKAMO_Mission>>* missions;
        int* index;
        const std::string* key;
        const char* label;
    };
    std::vector<Progression> Types();
};
