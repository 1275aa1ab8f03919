/*
 * Loads the settings asset for the vehicle controls and keeps one shared instance of it. Load
 * fills inputActions from JSON, while Instance looks the asset up by name and stores the result in
 * the static behind Cached. ResetInstance empties that static, so the next Instance call searches
 * again.
 */
#include "vehicle/Settings/ZEVO_InputActions.hpp"

#include "engine/input/InputActionsField.hpp"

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
    // This runs even after unknown keys, because the loop above just warns about them. The whole
    // object is passed on, not the single field.
    inputActions = rw::ReadInputActionsField(json, assetName, ctx);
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
    // The wrapper shares ownership of the action asset instead of copying it, so changes made
    // through the wrapper reach that asset.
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
