/*
 * Stores object templates in settings as asset names, and clones an asset by writing its fields to
 * JSON and reading them into a new object.
 */
#include "vehicle/Settings/ZEVO_AssetReference.hpp"

#include "engine/core/Log.hpp"

namespace rw {
bool Codec<std::shared_ptr<ObjectTemplate>>::Read(const Json& j, std::shared_ptr<ObjectTemplate>& v, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Expected("the name of an ObjectTemplate asset", j);
        return false;
    }
    auto t = Assets::Get<ObjectTemplate>(j.get<std::string>());
    if (!t) {
        // An unknown name is reported like a wrong type, and v keeps its previous value in both
        // cases.
        ctx.Expected("the name of an ObjectTemplate asset", j);
        return false;
    }
    v = std::move(t);
    return true;
}

Json Codec<std::shared_ptr<ObjectTemplate>>::Write(const std::shared_ptr<ObjectTemplate>& v, SaveContext&) {
    return v ? Json(v->assetName) : Json(nullptr);
}
}  // namespace rw

std::shared_ptr<rw::Asset> ZEVO_CloneAsset(const rw::Asset& original) {
    const rw::TypeInfo& type = original.Type();
    // A type that has no create function cannot be cloned, so callers must handle null.
    if (!type.create) return nullptr;
    auto copy = std::dynamic_pointer_cast<rw::Asset>(type.create());
    if (!copy) return nullptr;
    rw::SaveContext save;
    const rw::Json fields = type.WriteFields(original, save);
    rw::LoadContext load(original.assetName + " (run-time copy)");
    type.ReadFields(*copy, fields, load);
    // Set separately from the field copy, so the clone carries the original's name.
    copy->assetName = original.assetName;
    return copy;
}
