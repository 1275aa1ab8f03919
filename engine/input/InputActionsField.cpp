/*
 * Resolves a JSON field to an action asset, either looked up by name or loaded from an inline
 * object, and reports failures as warnings with a null result.
 */
#include "engine/input/InputActionsField.hpp"

#include "engine/core/Assets.hpp"

namespace rw {

std::shared_ptr<InputActionAsset> ReadInputActionsField(const Json& json, const std::string& ownerName,
                                                        LoadContext& ctx) {
    auto it = json.find("inputActions");
    if (it == json.end()) {
        ctx.Warn("key 'inputActions' is missing: expected the name of an InputActionAsset or an inline action asset");
        return nullptr;
    }
    std::shared_ptr<InputActionAsset> result;
    // A missing key returns before this Push; every later branch falls through to the single Pop,
    // which keeps the context stack balanced.
    ctx.Push("inputActions");
    if (it->is_string()) {
        result = Assets::Get<InputActionAsset>(it->get<std::string>());
        if (!result) ctx.Warn("no InputActionAsset named \"" + it->get<std::string>() + "\" was found");
    } else if (it->is_object()) {
        auto asset = std::make_shared<InputActionAsset>();
        asset->assetName = ownerName + "/inputActions";
        Json inner = *it;
        // Set on a copy, so the caller's JSON stays untouched and any type written inline is
        // overridden.
        inner["type"] = "InputActionAsset";
        asset->Load(inner, ctx);
        result = asset;
    } else {
        ctx.Expected("the name of an InputActionAsset or an inline action asset", *it);
    }
    ctx.Pop();
    return result;
}

}  // namespace rw
