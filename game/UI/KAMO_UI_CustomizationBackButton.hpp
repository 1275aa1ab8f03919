// Leaves the garage's customization panel, but only with an empty cart.
#pragma once

#include "game/Base/AKAMO_Component.hpp"

class KAMO_UI_CustomizationBackButton : public AKAMO_Component {
    RW_TYPE(KAMO_UI_CustomizationBackButton, AKAMO_Component)
public:
    rw::Ref<rw::SceneObject> mainMenuPanel;  // the panel to return to

    // Returns to the main menu panel, or asks to clear or buy the cart first.
    void OnClick();
};
