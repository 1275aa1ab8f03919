// A vehicle's stored loadout text read from any bytes: what it keeps obeys the
// loadout's limits, and its stored form reads back to the same stored form.
#include <cmath>

#include "vehicle/Customization/ZEVO_CustomizationLoadout.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    const auto l = ZEVO_CustomizationLoadout::FromJsonText(std::string(rwfuzz::Text(data, size)));
    if (!l) return 0;
    if (!l->customizationData) rwfuzz::Violated("a loadout without its tuning data");
    for (int level : {l->engineLevel, l->handlingLevel, l->brakeLevel, l->speedLevel})
        if (level < 0) rwfuzz::Violated("a negative upgrade level");
    const ZEVO_CustomizationData& d = *l->customizationData;
    for (float f :
         {d.suspensionSpringForceFront, d.suspensionSpringForceRear, d.suspensionDamperFront, d.suspensionDamperRear})
        if (!(f >= 0) || !std::isfinite(f)) rwfuzz::Violated("a negative or non-finite spring or damper force");
    const std::string text = l->ToJsonText();
    const auto again = ZEVO_CustomizationLoadout::FromJsonText(text);
    if (!again) rwfuzz::Violated("a stored loadout does not read again");
    if (again->ToJsonText() != text) rwfuzz::Violated("a stored loadout reads back changed");
    return 0;
}
