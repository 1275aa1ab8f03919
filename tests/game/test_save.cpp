// The profile: the save file round trip, the first-run overlay, the facade's
// operations, and damaged or hostile save files.
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Log.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "tests/game/GameTest.hpp"

namespace gametest {
namespace {

using Save = GameTest;

TEST_F(Save, FreshInstallUsesTheSettingsDefaultsAndOwnsTheDefaultVehicle) {
    EXPECT_TRUE(KAMO::IsFirstGameplay());
    EXPECT_EQ(KAMO::GetMoney(), 10000);
    EXPECT_EQ(KAMO::GetPlayerName(), "New Player");
    // Order matters here: this getter also unlocks the vehicle it returns. A fresh profile owns
    // nothing until then, so the ownership check and the file parsed below both depend on this
    // call.
    EXPECT_EQ(KAMO::GetVehicle(), 0);
    EXPECT_TRUE(KAMO::IsOwnedVehicle(0));
    // GetVehicle's unlock wrote the overlaid profile with the first-run flag still set.
    const auto j = nlohmann::json::parse(*SaveText());
    EXPECT_EQ(j["playerMoney"], 10000);
    EXPECT_EQ(j["firstGameplay"], true);
    EXPECT_EQ(j["ownedVehicles"], nlohmann::json::array({0}));
}

// Writes through the setters, checks the raw file, then replaces the record in memory so that the
// getters can only answer from disk.
TEST_F(Save, TheFileHoldsTheTenKeysInOrderAndReadsBackAfterARestart) {
    // Quotes and a backslash in the name force the writer to escape and the reader to undo it.
    KAMO::SetPlayerName("Ayla \"Quick\" O'Neil\\");
    KAMO::ChangeMoney(-500);
    KAMO::UnlockVehicle(2);
    // The repeat must not add a second entry: the list read back below holds 2 once.
    KAMO::UnlockVehicle(2);
    KAMO::SetVehicle(2);
    KAMO::SetScene(0);
    KAMO::SetMusicVolume(0.3f);
    KAMO::SetShadows(true);

    const std::string text = *SaveText();
    // The ordered variant keeps the keys as they stand in the file. Plain nlohmann::json sorts
    // them by name, which would hide the written order.
    const auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"playerName", "playerMoney", "selectedVehicle", "selectedScene",
                                              "ownedVehicles", "audioVolume", "musicVolume", "imageEffects", "shadows",
                                              "firstGameplay"}));
    EXPECT_NE(text.find('\n'), std::string::npos);  // pretty printed

    KAMO_SaveGameManager::saveData = std::make_unique<KAMO_SaveData>();  // a restart
    // Setting the name cleared the flag. SetShadows alone would have left it set, as the next test
    // shows.
    EXPECT_FALSE(KAMO::IsFirstGameplay());
    EXPECT_EQ(KAMO::GetPlayerName(), "Ayla \"Quick\" O'Neil\\");
    EXPECT_EQ(KAMO::GetMoney(), 9500);
    EXPECT_EQ(KAMO::GetVehicle(), 2);
    EXPECT_EQ(KAMO_SaveGameManager::saveData->ownedVehicles, (std::vector<int32_t>{2, 0}));  // 0 by GetVehicle
    EXPECT_EQ(KAMO::GetScene(), 0);
    EXPECT_FLOAT_EQ(KAMO::GetMusicVolume(), 0.3f);
    EXPECT_TRUE(KAMO::GetShadows());
    EXPECT_FALSE(KAMO::GetImageEffects());

    // Once touched, the profile no longer follows the settings' defaults.
    KAMO_Settings::Instance()->defaultMoney = 1;
    EXPECT_EQ(KAMO::GetMoney(), 9500);
}

TEST_F(Save, SettersBeforeTheFirstTouchWriteTheOverlaidValuesAndKeepTheFlag) {
    KAMO::SetShadows(true);
    const auto j = nlohmann::json::parse(*SaveText());
    // The record's own default name is "PlayerName", so finding "New Player" in the file proves
    // that the settings were laid over the record before it was written.
    EXPECT_EQ(j["playerName"], "New Player");
    EXPECT_EQ(j["playerMoney"], 10000);
    EXPECT_EQ(j["firstGameplay"], true);
}

// The profile is read back from the file at every read even when the file is unchanged
// (unsaved changes in memory do not stick), and a rewrite of the same length is seen.
TEST_F(Save, EveryReadFollowsTheFileEvenWhenItIsUnchanged) {
    KAMO::ChangeMoney(-1000);  // 9000, saved
    // After this wait the file has been untouched for a while, so a reader that skipped unchanged
    // files would return the unsaved 1 set below.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(KAMO::GetMoney(), 9000);
    // Goes around the setters, so only memory changes. The next read reloads the file and gives
    // 9000 again.
    KAMO_SaveGameManager::saveData->playerMoney = 1;  // not saved
    EXPECT_EQ(KAMO::GetMoney(), 9000);
    std::string text = *SaveText();
    const size_t at = text.find("9000");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 4, "8000");
    {
        // The enclosing block ends the stream's life before the next read, so the text is flushed
        // and the file closed by then.
        std::ofstream out(KAMO_SaveGameManager::FilePath(), std::ios::trunc);  // in place, as an editor might
        out << text;
    }
    EXPECT_EQ(KAMO::GetMoney(), 8000);
    // The sum starts from the file's 8000 and gives 9000; starting from the 9000 held earlier
    // would give 10000.
    KAMO::ChangeMoney(1000);
    EXPECT_EQ(KAMO::GetMoney(), 9000);
}

TEST_F(Save, MoneyChangesAreSignedAndSaturate) {
    struct Case {
        int start;
        int amount;
        int expected;
    };
    // A balance may go below zero: 300 - 500 is -200. Near the ends of the int32 range the sum
    // stops at the limit instead of wrapping: max - 5 + 100 stays at max.
    const Case cases[] = {
        {300, -500, -200},
        {std::numeric_limits<int32_t>::max() - 5, 100, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<int32_t>::min() + 5, -100, std::numeric_limits<int32_t>::min()},
        {-200, 50, -150},
    };
    int raised = 0;
    KAMO_Events::OnMoneyChanged.Subscribe(this, [&] { ++raised; });
    for (const Case& c : cases) {
        // Load, edit, then Save: reads go back to the file, so a start value left only in memory
        // would be lost. The cleared first-run flag keeps the settings' default money from
        // covering that value.
        KAMO::Load();
        KAMO_SaveGameManager::saveData->playerMoney = c.start;
        KAMO_SaveGameManager::saveData->firstGameplay = false;
        KAMO::Save();
        KAMO::ChangeMoney(c.amount);
        EXPECT_EQ(KAMO::GetMoney(), c.expected) << c.start << " + " << c.amount;
    }
    // The callback holds a reference to the local counter, so it must be gone before the test
    // returns.
    KAMO_Events::OnMoneyChanged.UnsubscribeOwner(this);
    // One event for each ChangeMoney, including the two that hit a limit. Loading, saving and
    // reading raise none.
    EXPECT_EQ(raised, 4);
}

TEST_F(Save, LockingRemovesTheIndexWhereverItStands) {
    KAMO::UnlockVehicle(3);
    KAMO::UnlockVehicle(1);
    KAMO::UnlockVehicle(2);
    KAMO::LockVehicle(1);
    // Taking 1 out of the middle closes the gap and keeps the unlock order of the rest.
    EXPECT_EQ(KAMO_SaveGameManager::saveData->ownedVehicles, (std::vector<int32_t>{3, 2}));
    KAMO::LockVehicle(1);  // not owned: only rewrites the file
    EXPECT_EQ(KAMO_SaveGameManager::saveData->ownedVehicles, (std::vector<int32_t>{3, 2}));
    KAMO::UnlockAllVehicles();
    // Vehicles already owned keep their places, and the missing ones are appended in index order:
    // 3, 2, then 0 and 1.
    EXPECT_EQ(KAMO_SaveGameManager::saveData->ownedVehicles, (std::vector<int32_t>{3, 2, 0, 1}));
    KAMO::LockAllVehicles();
    // Looks at the record directly, because GetVehicle would unlock the selected vehicle again and
    // the list would not be empty.
    EXPECT_TRUE(KAMO_SaveGameManager::saveData->ownedVehicles.empty());
}

TEST_F(Save, AnInvalidSaveKeepsTheProfileInMemoryAndIsSetAside) {
    KAMO::SetPlayerName("Kept");
    KAMO::ChangeMoney(1);
    // The brackets balance, so only the nesting depth makes this text unacceptable.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    // The first text breaks off in the middle of an object. The next three are valid JSON whose
    // top level is not an object, which must be refused just the same.
    const std::string bad[] = {"{\"playerName\": \"X\", ", "[1, 2, 3]", "null", "\"text\"", deep};
    int keptAside = 0;
    for (const std::string& text : bad) {
        WriteSave(text);
        // A new capture for each text, so a warning from an earlier one cannot satisfy the checks.
        rw::LogCapture log;
        EXPECT_EQ(KAMO::GetPlayerName(), "Kept") << text.substr(0, 20);
        EXPECT_EQ(KAMO::GetMoney(), 10001) << text.substr(0, 20);
        EXPECT_TRUE(log.Contains("not a JSON object", rw::LogLevel::Warning)) << text.substr(0, 20);
        if (text == deep) {
            EXPECT_TRUE(log.Contains("(not valid JSON: nested more than 200 deep)", rw::LogLevel::Warning));
        }
        int setAside = 0;
        for (const auto& e : std::filesystem::directory_iterator(rw::DataDir::Get()))
            setAside += e.path().filename().string().starts_with("KAMO_SaveData.json.unreadable") ? 1 : 0;
        // Each text adds exactly one file, although two getters have read the profile by now.
        // Earlier files must survive, so the count runs from 1 to 5.
        EXPECT_EQ(setAside, ++keptAside) << text.substr(0, 20);
    }
}

TEST_F(Save, BadValuesFallBackToTheDefaultsKeyByKey) {
    KAMO::SetPlayerName("Base");  // a touched profile, so no overlay hides the values read
    struct Case {
        const char* key;
        nlohmann::json value;
    };
    // Each entry breaks one key by type, range or form: 1e12 does not fit an int32, 12.5 is not
    // whole, and 1 is a number where a boolean is expected.
    const Case cases[] = {
        {"playerMoney", "lots"},
        {"playerMoney", 1e12},
        {"playerMoney", 12.5},
        {"selectedVehicle", 99},
        {"selectedVehicle", -1},
        {"selectedScene", 999},
        {"selectedScene", -3},
        {"ownedVehicles", "all"},
        {"ownedVehicles", nlohmann::json::array({0, 99, -1, "x", 2})},
        {"audioVolume", 7},
        {"audioVolume", -0.5},
        {"musicVolume", nullptr},
        {"musicVolume", "loud"},
        {"imageEffects", 1},
        {"shadows", "yes"},
        {"firstGameplay", nullptr},
        {"playerName", 42},
    };
    const KAMO_SaveData defaults;
    for (const Case& c : cases) {
        nlohmann::json j = nlohmann::json::parse(*SaveText());
        j[c.key] = c.value;
        j["firstGameplay"] = false;
        // The line above has just overwritten this key, so the case that tests the flag itself
        // puts its bad value back.
        if (std::string(c.key) == "firstGameplay") j[c.key] = c.value;
        WriteSave(j.dump());
        // Several cases share a key. Without forgetting what was already logged once, the second
        // bad value of a key could pass without its warning.
        rw::Log::ResetOnce();
        rw::LogCapture log;
        KAMO_SaveGameManager::Load();
        const KAMO_SaveData& d = *KAMO_SaveGameManager::saveData;
        EXPECT_EQ(d.playerMoney, defaults.playerMoney) << c.key << " " << c.value;
        EXPECT_EQ(d.selectedVehicle, defaults.selectedVehicle) << c.key;
        EXPECT_EQ(d.selectedScene, defaults.selectedScene) << c.key;
        EXPECT_FLOAT_EQ(d.audioVolume, defaults.audioVolume) << c.key;
        EXPECT_FLOAT_EQ(d.musicVolume, defaults.musicVolume) << c.key;
        EXPECT_EQ(d.imageEffects, defaults.imageEffects) << c.key;
        EXPECT_EQ(d.shadows, defaults.shadows) << c.key;
        EXPECT_TRUE(log.Contains(std::string("key '") + c.key + "'", rw::LogLevel::Warning)) << c.key;
        if (std::string(c.key) == "ownedVehicles" && c.value.is_array()) {
            // Bad entries are dropped one by one and the good ones kept: from 0, 99, -1, "x", 2
            // only 0 and 2 remain.
            EXPECT_EQ(d.ownedVehicles, (std::vector<int32_t>{0, 2}));
        }
        // Back to a good file, so the next case starts with a single bad key.
        WriteSave(KAMO_SaveData{.playerName = "Base", .firstGameplay = false}.ToJson().dump());
    }
    // A file with none of the keys reads as a default record.
    WriteSave("{}");
    KAMO_SaveGameManager::Load();
    // Load gives the bare record. The settings' "New Player" is not laid over it here, even though
    // the first-run flag is set.
    EXPECT_EQ(KAMO_SaveGameManager::saveData->playerName, "PlayerName");
    EXPECT_TRUE(KAMO_SaveGameManager::saveData->firstGameplay);
}

TEST_F(Save, ThePlayerNameIsOutsideText) {
    // Invalid UTF-8 in a name given by the player or found in the file is replaced, never lost or fatal.
    KAMO::SetPlayerName(std::string("Zo\xC3\xAB \xFF\xFE end"));
    // The valid pair C3 AB passes unchanged, while FF and FE, which UTF-8 never uses, each become
    // their own U+FFFD (EF BF BD).
    EXPECT_EQ(KAMO::GetPlayerName(), "Zo\xC3\xAB \xEF\xBF\xBD\xEF\xBF\xBD end");
    // C0 AF is an overlong form, so it counts as two invalid bytes and gives two replacement
    // characters.
    WriteSave(std::string("{\"playerName\": \"bad \xC0\xAF byte\", \"firstGameplay\": false}"));
    EXPECT_EQ(KAMO::GetPlayerName(), "bad \xEF\xBF\xBD\xEF\xBF\xBD byte");
    // Quotes, control characters and unicode are escaped in the file and read back as they were.
    const std::string odd = "line\nbreak\t\"quoted\" \\ \x01 \xE2\x82\xAC";
    KAMO::SetPlayerName(odd);
    // Drops the name from memory, so the comparison tests what was written to disk.
    KAMO_SaveGameManager::saveData = std::make_unique<KAMO_SaveData>();
    EXPECT_EQ(KAMO::GetPlayerName(), odd);
}

TEST_F(Save, BadIndicesAndVolumesAreRefused) {
    KAMO::SetPlayerName("P");
    rw::LogCapture log;
    KAMO::SetScene(999);
    KAMO::SetScene(-1);
    EXPECT_EQ(KAMO::GetScene(), 1);
    // Both refusals are logged, not just the first, and the selected scene stays at its default,
    // 1.
    EXPECT_EQ(log.Count("is not a scene build index"), 2);
    KAMO::SetVehicle(40);
    EXPECT_EQ(KAMO::GetVehicle(), 0);
    // NaN compares false with every bound, so a plain range check can let it through. Infinity
    // must not become full volume either: the music stays at 0.65.
    KAMO::SetAudioVolume(std::numeric_limits<float>::quiet_NaN());
    KAMO::SetMusicVolume(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(KAMO::GetAudioVolume(), 1.0f);
    EXPECT_FLOAT_EQ(KAMO::GetMusicVolume(), 0.65f);
    KAMO::SetAudioVolume(3.0f);
    EXPECT_FLOAT_EQ(KAMO::GetAudioVolume(), 1.0f);
    KAMO::SetAudioVolume(0.25f);
    // The setter also applies the volume to the listener at once. That value is global, so it is
    // put back for the tests that follow.
    EXPECT_FLOAT_EQ(rw::AudioListener::volume, 0.25f);
    rw::AudioListener::volume = 1.0f;
}

TEST_F(Save, AMissingSettingsAssetIsLoggedOnceAndDefaultsStandIn) {
    rw::Assets::Clear();
    rw::Assets::SetRoot(env_.dataDir());  // an asset folder without the game's settings
    // The settings object is kept once loaded. Without dropping it, the lookup below would never
    // reach the empty folder.
    KAMO_Settings::ResetInstance();
    rw::LogCapture log;
    EXPECT_EQ(KAMO_Settings::Instance()->defaultMoney, 10000);
    EXPECT_EQ(KAMO_Settings::Instance()->defaultPlayerName, "New Player");
    EXPECT_EQ(KAMO::GetMoney(), 10000);
    // Three reads needed the settings, but the failure is reported once.
    EXPECT_EQ(log.Count("\"KAMO_Settings\" couldn't be loaded"), 1);
    rw::Assets::Clear();
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
}

TEST_F(Save, PauseAndResumeRestoreTheFirstCapturedTimeScale) {
    // A scale other than 1 shows that resuming restores what was captured, not a fixed normal
    // speed.
    rw::Time::SetTimeScale(0.5f);
    KAMO::SetPlayerName("P");  // a touched profile: the saved volume counts
    KAMO::SetAudioVolume(0.4f);
    KAMO::PauseGame();
    EXPECT_EQ(rw::Time::timeScale(), 0.0f);
    EXPECT_TRUE(rw::AudioListener::pause);
    // Disturbs the listener during the pause, so the 0.4 after resuming can only come from the
    // saved profile.
    rw::AudioListener::volume = 1.0f;
    KAMO::ResumeGame();
    EXPECT_EQ(rw::Time::timeScale(), 0.5f);
    EXPECT_FALSE(rw::AudioListener::pause);
    EXPECT_FLOAT_EQ(rw::AudioListener::volume, 0.4f);
    rw::Time::SetTimeScale(1.0f);
    rw::AudioListener::volume = 1.0f;
}

TEST_F(Save, ResetGameClearsPreferencesAndTheSaveFile) {
    KAMO::SetPlayerName("Gone");
    rw::Prefs::SetString("Roadwend_Hatchback", "{}");
    rw::Prefs::SetInt("Race", 3);
    KAMO::ResetGame();
    EXPECT_FALSE(rw::Prefs::HasKey("Roadwend_Hatchback"));
    EXPECT_FALSE(rw::Prefs::HasKey("Race"));
    EXPECT_FALSE(SaveText().has_value());
    // Setting the name had cleared this flag. With the file gone the answer comes from a fresh
    // record, so nothing of the old profile may linger in memory.
    EXPECT_TRUE(KAMO::IsFirstGameplay());
}

}  // namespace
}  // namespace gametest
