#include "studio/SO/MissionUIConfig.hpp"

RW_REGISTER(MissionUIConfig, t) {
    t.Field("title", &MissionUIConfig::title);
    t.Field("desctripion", &MissionUIConfig::desctripion);
    t.Field("icon", &MissionUIConfig::icon);
}
