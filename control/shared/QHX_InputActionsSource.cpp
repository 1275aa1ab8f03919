/*
 * Loads the settings asset and resolves it through a shared pointer cached for the process.
 * Instance() accepts either a QHX_InputActionsSource or a bare action asset, which it wraps, so
 * that callers deal with one type.
 */
#include "control/shared/QHX_InputActionsSource.hpp"

#include "engine/input/InputActionsField.hpp"

RW_REGISTER(QHX_InputActionsSource, t) {}

void QHX_InputActionsSource::Load(const rw::Json& json, rw::LoadContext& ctx) {
    if (!json.is_object()) {
        ctx.Expected("an object", json);
        return;
    }
    inputActions = rw::ReadInputActionsField(json, assetName, ctx);
}

std::shared_ptr<QHX_InputActionsSource>& QHX_InputActionsSource::Cached() {
    static std::shared_ptr<QHX_InputActionsSource> cached;
    return cached;
}

std::shared_ptr<QHX_InputActionsSource> QHX_InputActionsSource::Instance() {
    auto& cached = Cached();
    if (cached) return cached;
    // Asked for by the base type, because either of two asset types may stand under this name; the
    // casts below tell them apart.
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
