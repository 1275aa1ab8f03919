// Removes one kind of item from the garage's cart when clicked (typically on
// a shop button that picks the car's own part, such as "no spoiler").
#pragma once

#include "engine/ui/EventSystem.hpp"
#include "game/Base/AKAMO_Component.hpp"
#include "game/Managers/KAMO_CartItem.hpp"

namespace rw {
class Button;
}

class KAMO_UI_RemoveItem : public AKAMO_Component, public rw::IPointerClickHandler {
    RW_TYPE(KAMO_UI_RemoveItem, AKAMO_Component)
public:
    KAMO_CartItem item;  // its type names the kind to remove
    rw::Ref<rw::Button> button;

    void OnCreated() override;
    // Removes the cart's entry of the item's kind while the button can be used.
    void OnPointerClick(rw::PointerEventData& e) override;
};
