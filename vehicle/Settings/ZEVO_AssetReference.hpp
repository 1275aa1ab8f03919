// Settings fields that name an object template: the template's asset name
// ("" or null for none). Copies of a settings asset share the template.
#pragma once

#include <memory>

#include "engine/core/Assets.hpp"

namespace rw {
template <>
struct Codec<std::shared_ptr<ObjectTemplate>> {
    static bool Read(const Json& j, std::shared_ptr<ObjectTemplate>& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<ObjectTemplate>& v, SaveContext& ctx);
};
}  // namespace rw

// A copy of a settings asset: value fields are copied, asset references are
// shared (written by name and found again in the asset cache).
std::shared_ptr<rw::Asset> ZEVO_CloneAsset(const rw::Asset& original);

template <class T>
std::shared_ptr<T> ZEVO_CloneAssetAs(const T& original) {
    return std::static_pointer_cast<T>(ZEVO_CloneAsset(original));
}
