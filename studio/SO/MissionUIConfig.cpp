/*
 * Registers the popup content asset and lets stored fields refer to it by name: Read resolves a
 * name to the shared asset, and Write puts the name back, or null for none.
 */
#include "studio/SO/MissionUIConfig.hpp"

RW_REGISTER(MissionUIConfig, t) {
    t.Field("title", &MissionUIConfig::title);
    t.Field("desctripion", &MissionUIConfig::desctripion);
    t.Field("icon", &MissionUIConfig::icon);
}

bool rw::Codec<std::shared_ptr<MissionUIConfig>>::Read(const Json& j, std::shared_ptr<MissionUIConfig>& v,
                                                       LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return true;
    }
    std::shared_ptr<MissionUIConfig> config;
    if (j.is_string()) config = Assets::Get<MissionUIConfig>(j.get<std::string>());
    // Reached both for a value that is not a string and for a name that finds no asset; v keeps
    // its earlier value.
    if (!config) {
        ctx.Expected("the name of a MissionUIConfig asset", j);
        return false;
    }
    v = std::move(config);
    return true;
}

rw::Json rw::Codec<std::shared_ptr<MissionUIConfig>>::Write(const std::shared_ptr<MissionUIConfig>& v, SaveContext&) {
    return v ? Json(v->assetName) : Json(nullptr);
}
