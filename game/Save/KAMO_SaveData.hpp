// The player's profile record, mirrored in "KAMO_SaveData.json".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct KAMO_SaveData {
    std::string playerName = "PlayerName";
    int32_t playerMoney = 0;             // whole units
    int32_t selectedVehicle = 0;         // index into KAMO_PlayerVehicles.playerVehicles
    int32_t selectedScene = 1;           // build index of the gameplay scene
    std::vector<int32_t> ownedVehicles;  // in the order they were unlocked
    float audioVolume = 1.0f;            // 0..1
    float musicVolume = 0.65f;           // 0..1
    bool imageEffects = false;
    bool shadows = false;
    bool firstGameplay = true;  // the profile has not been touched yet

    // The record as one JSON object with the ten keys in field order.
    nlohmann::ordered_json ToJson() const;
    // A record read from a JSON object: keys that are missing or of the wrong
    // type keep their defaults; out-of-range indices and volumes fall back to
    // the defaults (each logged once per key as a warning).
    static KAMO_SaveData FromJson(const nlohmann::json& j);
};

// Replaces every byte sequence that is not well-formed UTF-8 by U+FFFD.
std::string KAMO_ValidUtf8(std::string_view text);
