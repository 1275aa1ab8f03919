// A screen area whose drags orbit the vehicle camera.
#pragma once

#include "engine/ui/EventSystem.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_Drag : public ZEVO_UIComponent, public rw::IDragHandler, public rw::IEndDragHandler {
    RW_TYPE(ZEVO_UI_Drag, ZEVO_UIComponent)
public:
    // Orbits the active vehicle camera by the drag and holds its orbit.
    void OnDrag(rw::PointerEventData& e) override;
    // Lets the orbit go.
    void OnEndDrag(rw::PointerEventData& e) override;
};
