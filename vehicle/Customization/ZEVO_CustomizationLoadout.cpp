/*
 * Holds a vehicle's customization as plain values and moves it in two directions: from a manager
 * component into the loadout, and between the loadout and JSON text. UpdateLoadout finds out which
 * manager it was given by casting and copies just that manager's values. ToJsonText and
 * FromJsonText must use the same key names, because a key the reader does not find leaves its
 * default in place without a message. Reading starts from a default loadout and overwrites a value
 * when the stored one has a usable type and range, so partial text still gives a complete loadout.
 */
#include "vehicle/Customization/ZEVO_CustomizationLoadout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/JsonText.hpp"

#include "vehicle/Customization/ZEVO_VehicleUpgrade_Cosmetics.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_CustomizationManager.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_WheelManager.hpp"
#include "vehicle/Upgrades/ZEVO_VehicleUpgrade_UpgradeManager.hpp"

// The arguments are positional, with long runs of the same type, so two swapped floats or bools
// compile without an error. A new field needs its place here, in the header's declaration, and in
// both JSON functions to survive a save and load.
ZEVO_CustomizationData::ZEVO_CustomizationData(
    bool initialized_, float suspensionDistanceFront_, float suspensionDistanceRear_, float suspensionSpringForceFront_,
    float suspensionSpringForceRear_, float suspensionDamperFront_, float suspensionDamperRear_,
    float suspensionTargetFront_, float suspensionTargetRear_, float cambersFront_, float cambersRear_,
    float gearShiftingThreshold_, float clutchThreshold_, bool counterSteering_, bool steeringLimiter_, bool ABS_,
    bool ESP_, bool TCS_, bool SH_, bool NOS_, bool revLimiter_, bool automaticTransmission_, glm::vec4 headlightColor_,
    glm::vec4 wheelSmokeColor_)
    : initialized(initialized_),
      suspensionDistanceFront(suspensionDistanceFront_),
      suspensionDistanceRear(suspensionDistanceRear_),
      suspensionSpringForceFront(suspensionSpringForceFront_),
      suspensionSpringForceRear(suspensionSpringForceRear_),
      suspensionDamperFront(suspensionDamperFront_),
      suspensionDamperRear(suspensionDamperRear_),
      suspensionTargetFront(suspensionTargetFront_),
      suspensionTargetRear(suspensionTargetRear_),
      cambersFront(cambersFront_),
      cambersRear(cambersRear_),
      gearShiftingThreshold(gearShiftingThreshold_),
      clutchThreshold(clutchThreshold_),
      counterSteering(counterSteering_),
      steeringLimiter(steeringLimiter_),
      ABS(ABS_),
      ESP(ESP_),
      TCS(TCS_),
      SH(SH_),
      NOS(NOS_),
      revLimiter(revLimiter_),
      automaticTransmission(automaticTransmission_),
      headlightColor(headlightColor_),
      wheelSmokeColor(wheelSmokeColor_) {}

// First match decides: wheel, upgrade, paint, spoiler, siren, tuning, decal, neon.
void ZEVO_CustomizationLoadout::UpdateLoadout(rw::Component* component) {
    // A null component changes nothing. The casts look at the object's real type, so a manager can
    // pass itself as a plain component, as RefreshAndSave does.
    if (!component) return;
    if (auto* w = dynamic_cast<ZEVO_VehicleUpgrade_WheelManager*>(component)) {
        wheel = w->wheelIndex;
    } else if (auto* u = dynamic_cast<ZEVO_VehicleUpgrade_UpgradeManager*>(component)) {
        // The four levels are copied together, so a change to one of them also refreshes the other
        // three in the loadout.
        engineLevel = u->EngineLevel();
        brakeLevel = u->BrakeLevel();
        handlingLevel = u->HandlingLevel();
        speedLevel = u->SpeedLevel();
    } else if (auto* p = dynamic_cast<ZEVO_VehicleUpgrade_PaintManager*>(component)) {
        paint = p->color;
    } else if (auto* s = dynamic_cast<ZEVO_VehicleUpgrade_SpoilerManager*>(component)) {
        spoiler = s->spoilerIndex;
    } else if (auto* r = dynamic_cast<ZEVO_VehicleUpgrade_SirenManager*>(component)) {
        siren = r->sirenIndex;
    } else if (auto* c = dynamic_cast<ZEVO_VehicleUpgrade_CustomizationManager*>(component)) {
        // This copies the shared pointer and not the values: afterwards the manager and the
        // loadout hold the same data object, and an edit made in the manager shows in the loadout
        // without another call. The pointer may be null here, which ToJsonText allows for.
        customizationData = c->customizationData;
    } else if (auto* d = dynamic_cast<ZEVO_VehicleUpgrade_DecalManager*>(component)) {
        decalIndexFront = d->index_decalFront;
        decalIndexBack = d->index_decalBack;
        decalIndexLeft = d->index_decalLeft;
        decalIndexRight = d->index_decalRight;
    } else if (auto* n = dynamic_cast<ZEVO_VehicleUpgrade_NeonManager*>(component)) {
        neonIndex = n->index;
    }
}

namespace {

using Json = nlohmann::ordered_json;

// The channel keys must match those in ReadColour.
Json Colour(const glm::vec4& c) { return Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

// Leaves out untouched unless the key holds a number that fits a float. The limit 3.4e38 lies just
// under the largest float, so the narrowing cast stays in range: 1e38 is taken, while 1e39 is a
// valid double but keeps the default. The contains test must come before the lookup, because
// indexing a const JSON object with an absent key is undefined.
void ReadFloat(const nlohmann::json& j, const char* key, float& out) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return;
    const double d = j[key].get<double>();
    if (std::isfinite(d) && std::fabs(d) <= 3.4e38) out = static_cast<float>(d);
}

// Accepts any number that is exactly a 32-bit integer and otherwise leaves out untouched: 3 and
// 3.0 both give 3, while 3.5, 3000000000 and "3" keep the default.
void ReadInt(const nlohmann::json& j, const char* key, int& out) {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    // The unsigned case is tested first because is_number_integer is also true for unsigned
    // values. Read as int64_t, 18446744073709551615 would wrap to -1 and pass the range check
    // below.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)) out = static_cast<int>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) out = static_cast<int>(i);
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is checked before the cast, since converting an out-of-range double to int is
        // undefined.
        if (std::isfinite(d) && d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX) out = static_cast<int>(d);
    }
}

// Only a JSON true or false counts; 0 and 1 are numbers and keep the default.
void ReadBool(const nlohmann::json& j, const char* key, bool& out) {
    if (j.contains(key) && j[key].is_boolean()) out = j[key].get<bool>();
}

// Channels are read one by one, so a partial colour mixes with the default: {"r": 0.5} read over
// the unpainted (1, 1, 1, 0) gives (0.5, 1, 1, 0).
void ReadColour(const nlohmann::json& j, const char* key, glm::vec4& out) {
    if (!j.contains(key) || !j[key].is_object()) return;
    const auto& c = j[key];
    ReadFloat(c, "r", out.r);
    ReadFloat(c, "g", out.g);
    ReadFloat(c, "b", out.b);
    ReadFloat(c, "a", out.a);
}

}  // namespace

std::string ZEVO_CustomizationLoadout::ToJsonText() const {
    // Works on a copy, with the defaults standing in for a null customizationData, so the text has
    // the nested object in either case.
    const ZEVO_CustomizationData d = customizationData ? *customizationData : ZEVO_CustomizationData();
    // An ordered_json keeps keys in the order they are assigned, so the order of these lines is
    // the order in the stored text. Floats are widened to double: 0.2f is written as
    // 0.20000000298023224 and reads back as the same float.
    Json data;
    data["initialized"] = d.initialized;
    data["suspensionDistanceFront"] = d.suspensionDistanceFront;
    data["suspensionDistanceRear"] = d.suspensionDistanceRear;
    data["suspensionSpringForceFront"] = d.suspensionSpringForceFront;
    data["suspensionSpringForceRear"] = d.suspensionSpringForceRear;
    data["suspensionDamperFront"] = d.suspensionDamperFront;
    data["suspensionDamperRear"] = d.suspensionDamperRear;
    data["suspensionTargetFront"] = d.suspensionTargetFront;
    data["suspensionTargetRear"] = d.suspensionTargetRear;
    data["cambersFront"] = d.cambersFront;
    data["cambersRear"] = d.cambersRear;
    data["gearShiftingThreshold"] = d.gearShiftingThreshold;
    data["clutchThreshold"] = d.clutchThreshold;
    data["counterSteering"] = d.counterSteering;
    data["steeringLimiter"] = d.steeringLimiter;
    data["ABS"] = d.ABS;
    data["ESP"] = d.ESP;
    data["TCS"] = d.TCS;
    data["SH"] = d.SH;
    data["NOS"] = d.NOS;
    data["revLimiter"] = d.revLimiter;
    data["automaticTransmission"] = d.automaticTransmission;
    data["headlightColor"] = Colour(d.headlightColor);
    data["wheelSmokeColor"] = Colour(d.wheelSmokeColor);

    Json j;
    j["paint"] = Colour(paint);
    j["spoiler"] = spoiler;
    j["siren"] = siren;
    j["wheel"] = wheel;
    j["engineLevel"] = engineLevel;
    j["handlingLevel"] = handlingLevel;
    j["brakeLevel"] = brakeLevel;
    j["speedLevel"] = speedLevel;
    j["decalIndexFront"] = decalIndexFront;
    j["decalIndexBack"] = decalIndexBack;
    j["decalIndexLeft"] = decalIndexLeft;
    j["decalIndexRight"] = decalIndexRight;
    j["neonIndex"] = neonIndex;
    j["customizationData"] = std::move(data);
    // Non-finite floats are written as null by the serializer and read back as defaults.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::shared_ptr<ZEVO_CustomizationLoadout> ZEVO_CustomizationLoadout::FromJsonText(const std::string& text) {
    const std::optional<nlohmann::json> parsed = rw::ParseJson(text);
    // Null tells the caller that nothing could be read, which is different from a default loadout:
    // an empty object {} does give one with every default.
    if (!parsed || !parsed->is_object()) return nullptr;
    const nlohmann::json& j = *parsed;
    auto l = std::make_shared<ZEVO_CustomizationLoadout>();
    ReadColour(j, "paint", l->paint);
    ReadInt(j, "spoiler", l->spoiler);
    ReadInt(j, "siren", l->siren);
    ReadInt(j, "wheel", l->wheel);
    ReadInt(j, "engineLevel", l->engineLevel);
    ReadInt(j, "handlingLevel", l->handlingLevel);
    ReadInt(j, "brakeLevel", l->brakeLevel);
    ReadInt(j, "speedLevel", l->speedLevel);
    ReadInt(j, "decalIndexFront", l->decalIndexFront);
    ReadInt(j, "decalIndexBack", l->decalIndexBack);
    ReadInt(j, "decalIndexLeft", l->decalIndexLeft);
    ReadInt(j, "decalIndexRight", l->decalIndexRight);
    ReadInt(j, "neonIndex", l->neonIndex);
    // Only the lower end is limited: -3 becomes 0, but 9 stays 9 although the levels are meant to
    // run from 0 to 5.
    for (int* level : {&l->engineLevel, &l->handlingLevel, &l->brakeLevel, &l->speedLevel})
        *level = std::max(*level, 0);

    if (j.contains("customizationData") && j["customizationData"].is_object()) {
        const auto& c = j["customizationData"];
        // The dereference relies on the loadout just made above, whose customizationData starts as
        // a new default object. Without a nested object in the text, those defaults remain.
        ZEVO_CustomizationData& d = *l->customizationData;
        ReadBool(c, "initialized", d.initialized);
        ReadFloat(c, "suspensionDistanceFront", d.suspensionDistanceFront);
        ReadFloat(c, "suspensionDistanceRear", d.suspensionDistanceRear);
        ReadFloat(c, "suspensionSpringForceFront", d.suspensionSpringForceFront);
        ReadFloat(c, "suspensionSpringForceRear", d.suspensionSpringForceRear);
        ReadFloat(c, "suspensionDamperFront", d.suspensionDamperFront);
        ReadFloat(c, "suspensionDamperRear", d.suspensionDamperRear);
        ReadFloat(c, "suspensionTargetFront", d.suspensionTargetFront);
        ReadFloat(c, "suspensionTargetRear", d.suspensionTargetRear);
        ReadFloat(c, "cambersFront", d.cambersFront);
        ReadFloat(c, "cambersRear", d.cambersRear);
        ReadFloat(c, "gearShiftingThreshold", d.gearShiftingThreshold);
        ReadFloat(c, "clutchThreshold", d.clutchThreshold);
        ReadBool(c, "counterSteering", d.counterSteering);
        ReadBool(c, "steeringLimiter", d.steeringLimiter);
        ReadBool(c, "ABS", d.ABS);
        ReadBool(c, "ESP", d.ESP);
        ReadBool(c, "TCS", d.TCS);
        ReadBool(c, "SH", d.SH);
        ReadBool(c, "NOS", d.NOS);
        ReadBool(c, "revLimiter", d.revLimiter);
        ReadBool(c, "automaticTransmission", d.automaticTransmission);
        ReadColour(c, "headlightColor", d.headlightColor);
        ReadColour(c, "wheelSmokeColor", d.wheelSmokeColor);
        // A negative spring or damper force is raised to 0, so -100 gives 0. The other tuning
        // values are taken as stored, including targets outside 0..1.
        for (float* force : {&d.suspensionSpringForceFront, &d.suspensionSpringForceRear, &d.suspensionDamperFront,
                             &d.suspensionDamperRear})
            *force = std::max(*force, 0.0f);
    }
    return l;
}
