// One row of the garage's cart list: the entry's name and price.
#pragma once

#include "game/Base/AKAMO_Component.hpp"
#include "game/Managers/KAMO_CartItem.hpp"

namespace rw {
class Text;
}

class KAMO_UI_CartItem : public AKAMO_Component {
    RW_TYPE(KAMO_UI_CartItem, AKAMO_Component)
public:
    KAMO_CartItem item;  // the entry shown
    rw::Ref<rw::Text> itemNameText;
    rw::Ref<rw::Text> priceText;

    // Shows the entry's name and "$ " + price.
    void SetItem(const KAMO_CartItem& entry);
};
