/*
 * Converts the profile record to and from JSON and repairs text into well-formed UTF-8. Writing
 * sends the name through that repair and the volumes through a shortest-digits conversion. Reading
 * starts from a default record and lets a key overwrite its field only after its type and range
 * are checked, so one bad value does not cost the rest of the profile. Index checks ask the
 * vehicle list and the scene manager, so the result depends on what those hold at the moment of
 * reading.
 */
#include "game/Save/KAMO_SaveData.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "game/Settings/KAMO_PlayerVehicles.hpp"

std::string KAMO_ValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        size_t len = 0;
        // cp collects the payload bits, and min is the smallest code point this length may encode.
        // A len left at 0 marks a stray continuation byte or an invalid lead byte such as FF.
        uint32_t cp = 0, min = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
            min = 0x10000;
        }
        // Checking the length first keeps the loop inside the text when a sequence is cut off at
        // its end. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past the Unicode range
        // and UTF-16 surrogates.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.append(reinterpret_cast<const char*>(p + i), len);
            i += len;
        } else {
            // Only one byte is skipped, so decoding resumes at the next one: E2 followed by A
            // gives U+FFFD and keeps the A.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

namespace {
// The float as the double with the fewest digits that reads back to it (0.65, not 0.649999976).
double Shortest(float f) {
    if (!std::isfinite(f)) return 0.0;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    // to_chars writes no terminator, so the string copy supplies the one strtod needs.
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}
}  // namespace

nlohmann::ordered_json KAMO_SaveData::ToJson() const {
    nlohmann::ordered_json j;
    j["playerName"] = KAMO_ValidUtf8(playerName);
    j["playerMoney"] = playerMoney;
    j["selectedVehicle"] = selectedVehicle;
    j["selectedScene"] = selectedScene;
    j["ownedVehicles"] = ownedVehicles;
    j["audioVolume"] = Shortest(audioVolume);
    j["musicVolume"] = Shortest(musicVolume);
    j["imageEffects"] = imageEffects;
    j["shadows"] = shadows;
    j["firstGameplay"] = firstGameplay;
    return j;
}

namespace {

// Only reports; the default survives because the callers leave the field untouched. The log id
// joins key and reason, so bad entries of one list share an id.
void Refuse(const std::string& key, const std::string& why) {
    rw::Log::Once(rw::LogLevel::Warning, "KAMO_SaveData." + key + why,
                  "KAMO_SaveData.json: key '" + key + "': " + why + "; using the default");
}

bool ReadInt(const nlohmann::json& j, const char* key, int32_t& out) {
    if (!j.contains(key)) return false;
    const auto& v = j[key];
    // Values stored as unsigned are compared as unsigned, because 18446744073709551615 read as
    // int64_t would become -1 and pass. 5.0 is stored as floating point and is refused.
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() ? v.get<uint64_t>() <= INT32_MAX
                                   : (v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)) {
            out = static_cast<int32_t>(v.get<int64_t>());
            return true;
        }
    }
    Refuse(key, "expected a whole number that fits 32 bits");
    return false;
}

bool ReadVolume(const nlohmann::json& j, const char* key, float& out) {
    if (!j.contains(key)) return false;
    const auto& v = j[key];
    if (v.is_number()) {
        const double d = v.get<double>();
        // Both ends are allowed, and a value outside, such as 1.5, is refused rather than clamped.
        if (std::isfinite(d) && d >= 0.0 && d <= 1.0) {
            out = static_cast<float>(d);
            return true;
        }
    }
    Refuse(key, "expected a volume from 0 to 1");
    return false;
}

bool ReadBool(const nlohmann::json& j, const char* key, bool& out) {
    if (!j.contains(key)) return false;
    if (j[key].is_boolean()) {
        out = j[key].get<bool>();
        return true;
    }
    Refuse(key, "expected true or false");
    return false;
}

// The number of buyable vehicles, or -1 when the list is not available.
int VehicleCount() {
    auto list = KAMO_PlayerVehicles::Instance();
    return list ? static_cast<int>(list->playerVehicles.size()) : -1;
}

bool VehicleIndexOk(int32_t index) {
    const int count = VehicleCount();
    // With a count of 3 the indices 0 to 2 pass, with 0 none does, and with -1 any index from 0 up
    // does.
    return index >= 0 && (count < 0 || index < count);
}

}  // namespace

KAMO_SaveData KAMO_SaveData::FromJson(const nlohmann::json& j) {
    KAMO_SaveData d;
    if (!j.is_object()) return d;
    if (j.contains("playerName")) {
        if (j["playerName"].is_string()) d.playerName = KAMO_ValidUtf8(j["playerName"].get<std::string>());
        else Refuse("playerName", "expected a string");
    }
    ReadInt(j, "playerMoney", d.playerMoney);
    // Read into a temporary so that a number of the right type but out of range never reaches the
    // record.
    if (int32_t v = 0; ReadInt(j, "selectedVehicle", v)) {
        if (VehicleIndexOk(v)) d.selectedVehicle = v;
        else Refuse("selectedVehicle", "not a buyable vehicle index");
    }
    if (int32_t v = 0; ReadInt(j, "selectedScene", v)) {
        if (v >= 0 && v < rw::SceneManager::sceneCountInBuildSettings()) d.selectedScene = v;
        else Refuse("selectedScene", "not a scene build index");
    }
    if (j.contains("ownedVehicles")) {
        const auto& owned = j["ownedVehicles"];
        if (!owned.is_array()) {
            Refuse("ownedVehicles", "expected an array of vehicle indices");
        } else {
            for (const auto& e : owned) {
                // is_number_integer is also true for unsigned values, so this branch excludes them
                // and leaves them to the next one. Order and duplicates are kept.
                if (e.is_number_integer() && !e.is_number_unsigned() && e.get<int64_t>() >= 0 &&
                    e.get<int64_t>() <= INT32_MAX && VehicleIndexOk(static_cast<int32_t>(e.get<int64_t>()))) {
                    d.ownedVehicles.push_back(static_cast<int32_t>(e.get<int64_t>()));
                } else if (e.is_number_unsigned() && e.get<uint64_t>() <= INT32_MAX &&
                           VehicleIndexOk(static_cast<int32_t>(e.get<uint64_t>()))) {
                    d.ownedVehicles.push_back(static_cast<int32_t>(e.get<uint64_t>()));
                } else {
                    Refuse("ownedVehicles", "an entry is not a buyable vehicle index (dropped)");
                }
            }
        }
    }
    ReadVolume(j, "audioVolume", d.audioVolume);
    ReadVolume(j, "musicVolume", d.musicVolume);
    ReadBool(j, "imageEffects", d.imageEffects);
    ReadBool(j, "shadows", d.shadows);
    ReadBool(j, "firstGameplay", d.firstGameplay);
    return d;
}
