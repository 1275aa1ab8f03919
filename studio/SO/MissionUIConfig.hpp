// One mission type's start-popup content ("MissionUIConfig"): the title, the
// description and the icon shown when a marker of that type is entered.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Assets.hpp"

class MissionUIConfig : public rw::Asset {
    RW_TYPE(MissionUIConfig, rw::Asset)
public:
    std::string title;        // popup title
    std::string desctripion;  // popup description (the field name is spelled so in stored assets)
    std::string icon;         // picture name in the UI sprite registry
};

// Fields that name a MissionUIConfig asset ("" or null for none).
template <>
struct rw::Codec<std::shared_ptr<MissionUIConfig>> {
    static bool Read(const Json& j, std::shared_ptr<MissionUIConfig>& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<MissionUIConfig>& v, SaveContext& ctx);
};
