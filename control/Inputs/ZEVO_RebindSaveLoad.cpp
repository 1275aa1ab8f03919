/*
 * Gathers the binding overrides of two action assets into one JSON text, keeps it in the
 * preferences, and on loading deals the records back to the assets. Saving goes through
 * OverridesText, which merges what each asset writes about itself. Loading checks the whole text
 * before it touches either asset, then applies the vehicle part first and the on-foot part second.
 * The vehicle asset is required for both directions, while the on-foot one is optional.
 */
#include "control/Inputs/ZEVO_RebindSaveLoad.hpp"

#include <nlohmann/json.hpp>

#include "control/shared/QHX_InputActionsSource.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/InputActions.hpp"
#include "vehicle/Manager/IZEVO_BindingOverrideStore.hpp"
#include "vehicle/Settings/ZEVO_InputActions.hpp"

namespace {

std::shared_ptr<rw::InputActionAsset> VehicleAsset() {
    auto settings = ZEVO_InputActions::Instance();
    return settings ? settings->inputActions : nullptr;
}

std::shared_ptr<rw::InputActionAsset> OnFootAsset() {
    auto settings = QHX_InputActionsSource::Instance();
    return settings ? settings->inputActions : nullptr;
}

class RebindStore : public IZEVO_BindingOverrideStore {
public:
    void Load() override { ZEVO_RebindSaveLoad::Load(); }
    void Save() override { ZEVO_RebindSaveLoad::Save(); }
};

}  // namespace

std::string ZEVO_RebindSaveLoad::OverridesText() {
    using OJ = nlohmann::ordered_json;
    OJ all = OJ::array();
    // Parsing runs with exceptions off, so unreadable text yields a discarded value that fails
    // is_object and adds nothing.
    auto add = [&](const std::shared_ptr<rw::InputActionAsset>& asset) {
        if (!asset) return;
        const OJ part = OJ::parse(asset->SaveBindingOverridesAsJson(), nullptr, false);
        if (part.is_object() && part.contains("bindings") && part["bindings"].is_array())
            for (const auto& e : part["bindings"]) all.push_back(e);
    };
    add(VehicleAsset());
    auto onFoot = OnFootAsset();
    // Both settings may hand out the same asset; adding it twice would store each of its records
    // twice.
    if (onFoot != VehicleAsset()) add(onFoot);
    OJ root;
    root["bindings"] = all;
    return root.dump();
}

void ZEVO_RebindSaveLoad::Save() {
    if (!VehicleAsset()) {
        rw::Log::Warning("ZEVO_InputActions.Instance is null. Input binding overrides were not saved.");
        return;
    }
    rw::Prefs::SetString(kRebindsKey, OverridesText());
}

void ZEVO_RebindSaveLoad::Load() {
    auto vehicle = VehicleAsset();
    if (!vehicle) {
        rw::Log::Warning("ZEVO_InputActions.Instance is null. Input binding overrides were not loaded.");
        return;
    }
    if (!rw::Prefs::HasKey(kRebindsKey)) return;
    // The fallback is not valid JSON, so if it comes back it ends in reject instead of passing for
    // an empty text.
    const std::string text = rw::Prefs::GetString(kRebindsKey, "<not a string>");
    if (text.empty()) return;

    // The copy is set aside before the key is deleted, since afterwards there is nothing left to
    // copy. With the key gone, the next Load stops at the HasKey check.
    auto reject = [&](const std::string& why) {
        rw::Log::Error("Input binding overrides under \"" + std::string(kRebindsKey) + "\": " + why +
                       "; the current bindings are kept");
        rw::Prefs::KeepCopyAside("the input binding overrides under \"" + std::string(kRebindsKey) +
                                 "\" cannot be used");
        rw::Prefs::DeleteKey(kRebindsKey);
    };
    std::string why;
    const std::optional<rw::Json> parsed = rw::ParseJson(text, &why);
    if (!parsed) return reject("the text is " + why);
    if (!parsed->is_object() || !parsed->contains("bindings") || !(*parsed)["bindings"].is_array())
        return reject("expected an object with a \"bindings\" array");

    // Each record goes to the asset that has its binding; what neither has is the
    // vehicle asset's to check, report and skip.
    auto onFoot = OnFootAsset();
    // With one shared asset all records must go in a single load; split in two, the second load
    // would replace the first.
    if (onFoot == vehicle) onFoot = nullptr;
    rw::Json mine = rw::Json::array(), theirs = rw::Json::array();
    for (const auto& e : (*parsed)["bindings"]) {
        // The type checks come before get, which throws on a non-string id. With ids a and b in
        // the vehicle asset and c in the on-foot one, mine becomes [a, b] and theirs [c].
        const bool onFootBinding = onFoot && e.is_object() && e.contains("id") && e["id"].is_string() &&
                                   onFoot->FindBinding(e["id"].get<std::string>()) != nullptr;
        (onFootBinding ? theirs : mine).push_back(e);
    }
    // Taken before the vehicle asset changes, so that a failing on-foot load can put it back.
    const std::string before = vehicle->SaveBindingOverridesAsJson();
    if (!vehicle->LoadBindingOverridesFromJson(rw::Json{{"bindings", mine}}.dump())) {
        return reject("a record is malformed");
    }
    if (onFoot && !onFoot->LoadBindingOverridesFromJson(rw::Json{{"bindings", theirs}}.dump())) {
        vehicle->LoadBindingOverridesFromJson(before);  // all or nothing
        return reject("a record of the on-foot controls is malformed");
    }
}

void ZEVO_RebindSaveLoad::InstallAsStore() { IZEVO_BindingOverrideStore::Install(std::make_shared<RebindStore>()); }
