#include "vehicle/Base/ZEVO_UpgradeComponent.hpp"

RW_REGISTER(ZEVO_UpgradeComponent, t) {}
