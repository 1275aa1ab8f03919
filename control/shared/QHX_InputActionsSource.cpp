#include "control/shared/QHX_InputActionsSource.hpp"

RW_REGISTER(QHX_InputActionsSource, t) {}

void QHX_InputActionsSource::Load(const rw::Json& json, rw::LoadContext& ctx) {
    if (!json.is_object()) {
        ctx.Expected("an object", json);
        return;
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

std::shared_ptr<QHX_InputActionsSource>& QHX_InputActionsSource::Cached() {
    static std::shared_ptr<QHX_InputActionsSource> cached;
    return cached;
}

std::shared_ptr<QHX_InputActionsSource> QHX_InputActionsSource::Instance() {
    auto& cached = Cached();
    if (cached) return cached;
    std::shared_ptr<rw::Asset> asset = rw::Assets::GetAs("QHX_InputActions", rw::Asset::StaticType());
    if (auto settings = std::dynamic_pointer_cast<QHX_InputActionsSource>(asset)) return cached = settings;
    if (auto actions = std::dynamic_pointer_cast<rw::InputActionAsset>(asset)) {
        auto wrapper = std::make_shared<QHX_InputActionsSource>();
        wrapper->assetName = "QHX_InputActions";
        wrapper->inputActions = actions;
        return cached = wrapper;
    }
    return nullptr;
}

void QHX_InputActionsSource::ResetInstance() { Cached().reset(); }
