// The collision damage module. The vehicle root forwards every contact to it;
// repair is the request pair repairNow / repaired. Mesh deformation, wheel,
// light and part damage arrive with the damage system; this is the module's
// frame with the request flags other code sets.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"

namespace rw { struct Contact; }

class ZEVO_Damage : public ZEVO_Component {
    RW_TYPE(ZEVO_Damage, ZEVO_Component)
public:
    ZEVO_Damage();
    ~ZEVO_Damage() override;

    bool repairNow = false;  // repair in the next frame (unless already repaired)
    bool repaired = true;    // nothing to repair since the last repair

    // A contact of the vehicle body, forwarded by the root.
    void OnCollision(const rw::Contact& contact);
    // Run by the framework on every enable and disable.
    void Reload() override;

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
