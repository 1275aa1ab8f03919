/*
 * Links the mission-completed event to what follows it. The event raises the panel, and Continue
 * lowers it before it advances the progression and starts the finish sequence.
 */
#include "studio/Gameplay/MissionResultPanel.hpp"

#include "engine/core/Engine.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "studio/Gameplay/MarkerSetup.hpp"
#include "studio/Gameplay/MissionFinish.hpp"

RW_REGISTER(MissionResultPanel, t) {
    t.Field("panel", &MissionResultPanel::panel);
    t.Method("Continue", &MissionResultPanel::Continue);
}

void MissionResultPanel::OnCreated() {
    if (rw::SceneObject* p = panel.Get()) p->SetActive(false);
}

void MissionResultPanel::OnEnabled() {
    KAMO_Events::OnMissionCompleted.Subscribe(this, [this] {
        if (rw::SceneObject* p = panel.Get()) p->SetActive(true);
    });
}

void MissionResultPanel::OnDisabled() { KAMO_Events::OnMissionCompleted.UnsubscribeOwner(this); }

void MissionResultPanel::Continue() {
    rw::SceneObject* p = panel.Get();
    // Only a panel that exists and is hidden blocks the press; with no panel assigned, each call
    // goes through.
    if (p && !p->activeSelf()) return;  // one press per finished mission
    if (p) p->SetActive(false);
    if (auto* setup = rw::FindObjectOfType<MarkerSetup>()) setup->NextMission();
    if (auto* finish = rw::FindObjectOfType<MissionFinish>()) finish->Finish();
}
