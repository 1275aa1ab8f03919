/*
 * Four mission types share one scheme: a list of missions, a saved index into it and the markers
 * that offer the current mission. OnCreated loads the indexes, SetMarkersMissions writes mission
 * and label to the markers, and SetupNextMission advances the type that was just completed.
 * Mission events trigger SetMarkersMissions again while the component is enabled.
 */
#include "studio/Gameplay/MarkerSetup.hpp"

#include <algorithm>

#include "engine/core/Persistence.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Missions/KAMO_Marker.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"

RW_REGISTER(MarkerSetup, t) {
    t.Field("raceMarkers", &MarkerSetup::raceMarkers);
    t.Field("pursuitMarkers", &MarkerSetup::pursuitMarkers);
    t.Field("checkpointMarkers", &MarkerSetup::checkpointMarkers);
    t.Field("trailblazerMarkers", &MarkerSetup::trailblazerMarkers);
    t.Field("raceMissions", &MarkerSetup::raceMissions);
    t.Field("pursuitMissions", &MarkerSetup::pursuitMissions);
    t.Field("checkpointMissions", &MarkerSetup::checkpointMissions);
    t.Field("trailblazerMissions", &MarkerSetup::trailblazerMissions);
    t.Field("currentRaceIndex", &MarkerSetup::currentRaceIndex);
    t.Field("raceKey", &MarkerSetup::raceKey);
    t.Field("currentPursuitIndex", &MarkerSetup::currentPursuitIndex);
    t.Field("pursuitKey", &MarkerSetup::pursuitKey);
    t.Field("currentCheckpointIndex", &MarkerSetup::currentCheckpointIndex);
    t.Field("checkpointKey", &MarkerSetup::checkpointKey);
    t.Field("currentTrailblazerIndex", &MarkerSetup::currentTrailblazerIndex);
    t.Field("trailblazerKey", &MarkerSetup::trailblazerKey);
    t.Method("SetMarkersMissions", &MarkerSetup::SetMarkersMissions);
    t.Method("NextMission", &MarkerSetup::NextMission);
    t.Method("SetupNextMission", &MarkerSetup::SetupNextMission);
    t.Method("EnableArrowIndicator", &MarkerSetup::EnableArrowIndicator);
}

namespace {
// The index kept within the list (a stored index past a list shortened since, or a negative one).
int Clamped(int index, size_t count) {
    // An empty list would give std::clamp an upper bound of -1, below the lower one, which is
    // undefined. With 4 missions, index 7 becomes 3 and -2 becomes 0.
    if (count == 0) return 0;
    return std::clamp(index, 0, static_cast<int>(count) - 1);
}
}  // namespace

// Each entry points at this object's own members, so writing through type.index changes the real
// index. The order matters too: SetupNextMission stops at the first match.
std::vector<MarkerSetup::Progression> MarkerSetup::Types() {
    return {{&raceMarkers, &raceMissions, &currentRaceIndex, &raceKey, "Race "},
            {&pursuitMarkers, &pursuitMissions, &currentPursuitIndex, &pursuitKey, "Pursuit "},
            {&checkpointMarkers, &checkpointMissions, &currentCheckpointIndex, &checkpointKey, "Checkpoint "},
            {&trailblazerMarkers, &trailblazerMissions, &currentTrailblazerIndex, &trailblazerKey, "Trailblazer "}};
}

void MarkerSetup::OnCreated() {
    // The saved index replaces any authored one, and a missing key starts the type at its first
    // mission.
    for (const Progression& type : Types())
        *type.index = Clamped(rw::Prefs::GetInt(*type.key, 0), type.missions->size());
}

void MarkerSetup::OnEnabled() {
    KAMO_Events::OnMissionStarted.Subscribe(this, [this] { OnKAMOMissionChanged(); });
    KAMO_Events::OnMissionChanged.Subscribe(this, [this] { OnKAMOMissionChanged(); });
}

void MarkerSetup::OnDisabled() {
    // The handlers capture this object directly, so they are removed whenever it is disabled and
    // added again in OnEnabled.
    KAMO_Events::OnMissionStarted.UnsubscribeOwner(this);
    KAMO_Events::OnMissionChanged.UnsubscribeOwner(this);
}

void MarkerSetup::OnKAMOMissionChanged() { SetMarkersMissions(); }

void MarkerSetup::SetMarkersMissions() {
    for (const Progression& type : Types()) {
        // A type without missions leaves its markers as they are.
        if (type.missions->empty()) continue;
        *type.index = Clamped(*type.index, type.missions->size());
        AKAMO_Mission* mission = (*type.missions)[static_cast<size_t>(*type.index)].Get();
        // Labels count from one: index 0 of the races shows "Race 1".
        const std::string label = type.label + std::to_string(*type.index + 1);
        for (const auto& ref : *type.markers) {
            KAMO_Marker* marker = ref.Get();
            if (!marker) continue;
            marker->connectedMission = mission;
            // The argument true includes inactive children, so a hidden marker's label is updated
            // too.
            if (rw::SceneObject* ui = marker->UI.Get())
                if (rw::Text* text = ui->GetComponentInChildren<rw::Text>(true)) text->text = label;
        }
    }
}

// SetupNextMission is invoked by name half a second later, so renaming it means changing this
// string and its registration together.
void MarkerSetup::NextMission() { Invoke("SetupNextMission", 0.5f); }

void MarkerSetup::SetupNextMission() {
    KAMO_UI_Informer* informer = KAMO_UI_Informer::Instance();
    rw::Text* infoText = informer ? informer->infoText.Get() : nullptr;
    // The finished mission is recognised by the text the informer is showing, so the text built
    // below must match it character for character. A mission with the info "Well done" and a
    // reward of 500 gives "Well done", a line break and "Rewarded: $ 500!".
    const std::string shown = infoText ? infoText->text : std::string();
    for (const Progression& type : Types()) {
        std::string success;
        if (!type.missions->empty()) {
            *type.index = Clamped(*type.index, type.missions->size());
            if (AKAMO_Mission* m = (*type.missions)[static_cast<size_t>(*type.index)].Get())
                success = m->missionCompletedInfo + "\nRewarded: $ " + std::to_string(m->reward) + "!";
        }
        if (shown != success) continue;
        // The first type whose text is on screen finished; at its last mission it stays.
        if (*type.index < static_cast<int>(type.missions->size()) - 1) {
            // With 4 missions, index 2 becomes 3 and is saved; at 3 neither the index nor the
            // stored value changes.
            ++*type.index;
            rw::Prefs::SetInt(*type.key, *type.index);
        }
        // Stopping here advances one type at most, even if two missions share the same text.
        break;
    }
    // Runs even when no type matched, so the markers always end up in line with the indexes.
    SetMarkersMissions();
}

void MarkerSetup::EnableArrowIndicator(bool enable) { KAMO_Settings::Instance()->showArrowIndicator = enable; }
