// The registry of the scene's mission markers: hides every marker while a
// mission runs and brings them back afterwards by each mission's re-enable rule.
#pragma once

#include <vector>

#include "engine/core/Routine.hpp"
#include "game/Base/AKAMO_Component.hpp"

class KAMO_Marker;

class KAMO_MarkerManager : public AKAMO_Manager {
    RW_TYPE(KAMO_MarkerManager, AKAMO_Manager)
public:
    std::vector<rw::Ref<KAMO_Marker>> allMarkers;  // the markers below the manager's object

    // The scene's marker manager (cached); none when the scene has none.
    static KAMO_MarkerManager* Instance();

    std::vector<KAMO_Marker*> GetAllMarkers() const;
    // Hides the markers while a mission runs, else shows them by each mission's rule.
    void CheckMarkers();
    // Shows every hidden marker by its connected mission's rule.
    void ActivateAllMarkers();
    // Hides every shown marker.
    void DeactivateAllMarkers();
    // Shows the marker after `delay` seconds of game time.
    void ActivateMarkerDelayed(KAMO_Marker* marker, float delay);
    // Appends a marker (authoring).
    void AddNewMarker(KAMO_Marker* newMarker);
    // Lists the markers below the manager's object again (authoring reset).
    void Reset();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void KAMO_Events_OnMissionChanged();
    void KAMO_Events_OnMissionCompleted();

private:
    rw::Routine ActivateMarkerDelayedRoutine(rw::Ref<KAMO_Marker> marker, float delay);
    static inline rw::Ref<KAMO_MarkerManager> instance;
};
