#include "vehicle/Settings/ZEVO_InputActions.hpp"

#include "engine/core/Log.hpp"

RW_REGISTER(ZEVO_InputActions, t) {}

void ZEVO_InputActions::Load(const rw::Json& json, rw::LoadContext& ctx) {
    if (!json.is_object()) {
        ctx.Expected("an object", json);
        return;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        if (key != "inputActions") {
            ctx.Push(key);
            ctx.Warn("unknown field of ZEVO_InputActions");
            ctx.Pop();
        }
    }
    auto it = json.find("inputActions");
    if (it == json.end()) {
        ctx.Warn("key 'inputActions' is missing: expected the name of an InputActionAsset or an inline action asset");
        return;
    }
    ctx.Push("inputActions");
    if (it->is_string()) {
        inputActions = rw::Assets::Get<rw::InputActionAsset>(it->get<std::string>());
        if (!inputActions) ctx.Warn("no InputActionAsset named \"" + it->get<std::string>() + "\" was found");
    } else if (it->is_object()) {
        auto asset = std::make_shared<rw::InputActionAsset>();
        asset->assetName = assetName + "/inputActions";
        rw::Json inner = *it;
        inner["type"] = "InputActionAsset";
        asset->Load(inner, ctx);
        inputActions = asset;
    } else {
        ctx.Expected("the name of an InputActionAsset or an inline action asset", *it);
    }
    ctx.Pop();
}

std::shared_ptr<ZEVO_InputActions>& ZEVO_InputActions::Cached() {
    static std::shared_ptr<ZEVO_InputActions> cached;
    return cached;
}

std::shared_ptr<ZEVO_InputActions> ZEVO_InputActions::Instance() {
    auto& cached = Cached();
    if (cached) return cached;
    // The settings asset, or the action asset itself authored under the settings' name.
    std::shared_ptr<rw::Asset> asset = rw::Assets::GetAs("ZEVO_InputActions", rw::Asset::StaticType());
    if (auto settings = std::dynamic_pointer_cast<ZEVO_InputActions>(asset)) {
        cached = settings;
        return cached;
    }
    if (auto actions = std::dynamic_pointer_cast<rw::InputActionAsset>(asset)) {
        auto wrapper = std::make_shared<ZEVO_InputActions>();
        wrapper->assetName = "ZEVO_InputActions";
        wrapper->inputActions = actions;
        cached = wrapper;
        return cached;
    }
    return nullptr;
}

void ZEVO_InputActions::ResetInstance() { Cached().reset(); }
