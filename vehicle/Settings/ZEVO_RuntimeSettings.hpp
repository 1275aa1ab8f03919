// Run-time copies of the package's settings assets, made once per run on
// first read. Every component reads these copies, so run-time changes (a
// preset chosen in a menu, the touch control mode) never touch the assets.
// A missing asset is reported once by name and a copy of the documented
// defaults is used instead.
#pragma once

#include <memory>

class ZEVO_Settings;
class ZEVO_GroundMaterials;
class ZEVO_ChangableWheels;

class ZEVO_RuntimeSettings {
public:
    static std::shared_ptr<ZEVO_Settings> ZEVOSettingsInstance();
    static std::shared_ptr<ZEVO_GroundMaterials> ZEVOGroundMaterialsInstance();
    static std::shared_ptr<ZEVO_ChangableWheels> ZEVOChangableWheelsInstance();
    // Forgets the three copies; the next read copies the assets again.
    static void Clear();
};
