// The controls shown after a mission: when a mission ends the panel comes up
// under the result toast, and its continue button (or Enter) advances the
// mission progression and starts the finish sequence back to the City.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class MissionResultPanel : public rw::Component {
    RW_TYPE(MissionResultPanel, rw::Component)
public:
    rw::Ref<rw::SceneObject> panel;  // shown from a mission's end until Continue

    // Advances the finished mission type (MarkerSetup.NextMission), starts the finish sequence
    // (MissionFinish.Finish) and hides the panel.
    void Continue();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
};
