// A world-space label that always faces the main camera.
#pragma once

#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_3DText : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_3DText, ZEVO_UIComponent)
public:
    // Takes the main camera's rotation.
    void OnFrame() override;
};
