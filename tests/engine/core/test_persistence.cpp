/*
 * Checks saved preferences and file storage on a real disk. The fixture gives a test a fresh
 * folder and points DataDir at it; Prefs and Files then resolve their paths there. Two small
 * helpers read and plant raw bytes without going through Files, so a test can start from a broken
 * file or compare exactly what was written. DataDir, Prefs and the log are reached through static
 * calls, so their state outlasts a test and has to be put back in TearDown.
 */
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using rw::DataDir;
using rw::Files;
using rw::LogCapture;
using rw::LogLevel;
using rw::Prefs;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file, so existence
// needs a check of its own. Binary mode keeps the bytes exact.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole file but does not create parent folders; those must exist first. The stream
// closes on return, so the bytes can be read straight away.
void Spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Every test gets an empty data folder of its own.
class DataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable string,
        // and it holds the real folder name only after the call.
        std::string tmpl = (fs::temp_directory_path() / "rw-data-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        DataDir::Set(dir_);
        rw::Log::SetQuiet(true);
    }
    void TearDown() override {
        rw::Log::SetQuiet(false);
        // Without this reset, keys held in memory could carry over into the next test, whose
        // folder is a different one.
        Prefs::ResetForTests();
        // The error_code overload does not throw, so a failed cleanup cannot fail a test that has
        // already passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Names in the data folder that look like leftover temporary files.
    std::vector<std::string> TempFiles(const fs::path& folder) const {
        // The match is looser than the form the engine sweeps: "notes.tmp-keep" counts here too.
        // The walk is recursive, so files in subfolders add to the total of the folder above them.
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(e.path().string());
        return out;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(DataFolderTest, PrefsSurviveARestart) {
    Prefs::SetInt("graphics_quality", 2);
    Prefs::SetFloat("master_volume", 0.75f);
    Prefs::SetString("player_name", "Rhea");
    Prefs::SetInt("temp", 1);
    Prefs::DeleteKey("temp");
    // Throws away the values in memory, so the reads below can only succeed from what the setters
    // put in the file.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("graphics_quality"), 2);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("master_volume"), 0.75f);
    EXPECT_EQ(Prefs::GetString("player_name"), "Rhea");
    EXPECT_FALSE(Prefs::HasKey("temp"));
    // A missing key gives the caller's default, here -4, rather than zero.
    EXPECT_EQ(Prefs::GetInt("missing", -4), -4);
    EXPECT_EQ(Prefs::FilePath(), dir_ / "prefs.json");
    EXPECT_TRUE(fs::exists(dir_ / "prefs.json"));
    EXPECT_TRUE(TempFiles(dir_).empty());

    Prefs::DeleteAll();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("graphics_quality"));
}

TEST_F(DataFolderTest, PrefsTypeConversions) {
    // Planted by hand because the setters cannot produce an array or a number as large as 1e12.
    Spit(dir_ / "prefs.json", R"({"f": 2.9, "neg": -2.9, "i": 3, "s": "7", "big": 1e12, "arr": [1]})");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("f"), 2);  // truncates
    // Rounds toward zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(Prefs::GetInt("neg"), -2);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("i"), 3.0f);
    // Numbers and strings are not converted into each other: 3 read as a string gives the default,
    // and so does "7" read as a number below.
    EXPECT_EQ(Prefs::GetString("i", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("s", 11), 11);
    EXPECT_EQ(Prefs::GetFloat("s", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetInt("big"), 2147483647);  // saturates instead of overflowing
    EXPECT_EQ(Prefs::GetInt("arr", 8), 8);
    // A value of a type no getter can return still counts as present, although GetInt falls back
    // to 8 for it.
    EXPECT_TRUE(Prefs::HasKey("arr"));
}

TEST_F(DataFolderTest, UnreadablePrefsAreSetAsideAndReportedOnce) {
    // Two ways to be unreadable: JSON cut off in the middle of a key, as after an interrupted
    // write, and valid JSON whose top level is a list instead of an object.
    for (const std::string& garbage : {std::string(R"({"graphics_quality": 2, "mas)"), std::string("[1, 2]")}) {
        SCOPED_TRACE(garbage);
        Spit(dir_ / "prefs.json", garbage);
        Prefs::Reload();
        // The capture starts after the reload, so it sees only what the reads log. A count of 0
        // shows that they do not repeat the report.
        LogCapture cap;
        EXPECT_EQ(Prefs::GetInt("graphics_quality", 7), 7);
        EXPECT_FALSE(Prefs::HasKey("graphics_quality"));
        EXPECT_EQ(cap.Count(LogLevel::Warning), 0);  // the report came with the reload

        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.json.unreadable-", 0) == 0) aside.push_back(e.path());
        // Exactly one copy, holding the original bytes, with prefs.json itself gone: the file was
        // moved, not copied or deleted.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Slurp(aside[0]), garbage);
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json"));
        // Removed so that the second round again finds exactly one file set aside.
        fs::remove(aside[0]);
    }

    Spit(dir_ / "prefs.json", "\x01\x02 not json");
    // This time the capture covers the reload as well, so the one warning expected below is the
    // total for a reload, two reads and a write.
    LogCapture cap;
    Prefs::Reload();
    Prefs::GetInt("x");
    Prefs::SetInt("x", 1);  // the new store writes a fresh file
    Prefs::GetInt("x");
    ASSERT_EQ(cap.Count(LogLevel::Warning), 1);
    // The warning has to name both the damaged file and the place it went to, so that a player can
    // find the data again.
    const std::string& w = cap.Lines().front().text;
    EXPECT_NE(w.find((dir_ / "prefs.json").string()), std::string::npos) << w;
    EXPECT_NE(w.find((dir_ / "prefs.json.unreadable-").string()), std::string::npos) << w;
    // Reads back what SetInt wrote after the damaged file was moved, which shows that the store is
    // usable again.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("x"), 1);
}

TEST_F(DataFolderTest, PrefsPathThatCannotBeReadIsSetAsideToo) {
    // A folder in the place of the file exists but cannot be read as one, a different failure from
    // bad JSON. The file inside shows later that the folder was moved with its contents.
    fs::create_directories(dir_ / "prefs.json");
    Spit(dir_ / "prefs.json" / "keep", "k");
    LogCapture cap;
    Prefs::Reload();
    EXPECT_TRUE(cap.Contains("cannot be read", LogLevel::Warning));
    Prefs::SetInt("lap", 3);  // must not go into (or over) what was there
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("lap"), 3);
    bool keptAside = false;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("prefs.json.unreadable-", 0) == 0)
            keptAside = Slurp(e.path() / "keep") == "k";
    EXPECT_TRUE(keptAside);
}

TEST_F(DataFolderTest, ChangingTheDataFolderDropsTheCache) {
    Prefs::SetInt("coins", 50);
    // Lies inside the test's own folder, so TearDown removes it too.
    const fs::path other = dir_ / "other";
    DataDir::Set(other);
    EXPECT_TRUE(fs::is_directory(DataDir::Get()));  // created on first use
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::SetInt("coins", 1);
    // Going back must read the first folder's file again: coins is 50 there and 1 in the other
    // folder, so a cache kept across the change would give 1.
    DataDir::Set(dir_);
    EXPECT_EQ(Prefs::GetInt("coins"), 50);
}

TEST_F(DataFolderTest, DefaultFolderFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate the pointers from getenv. Later the
    // pointers only tell whether a variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    // An empty path selects the default folder, which is worked out from the environment as it
    // stands now.
    DataDir::Set({});
    // These are EXPECT, not ASSERT, because a failed check must not return before the environment
    // is put back below.
    EXPECT_EQ(DataDir::Get(), dir_ / "xdg" / "roadwend");
    EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "roadwend"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", dir_.c_str(), 1);
    // Set again so that the folder chosen from XDG_DATA_HOME is dropped and HOME gets its turn.
    DataDir::Set({});
    EXPECT_EQ(DataDir::Get(), dir_ / ".local" / "share" / "roadwend");
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    DataDir::Set(dir_);
}

TEST_F(DataFolderTest, WriteAtomicReplacesWholeFilesAndLeavesNoTemporaries) {
    // The saves folder does not exist yet, so the write has to create it. A relative path is taken
    // from the data folder, an absolute one as it stands.
    ASSERT_TRUE(Files::WriteAtomic("saves/slot1.json", "first"));
    ASSERT_TRUE(Files::WriteAtomic("saves/slot1.json", "second, longer"));
    ASSERT_TRUE(Files::WriteAtomic(dir_ / "abs.txt", ""));
    EXPECT_EQ(Slurp(dir_ / "saves" / "slot1.json"), "second, longer");
    EXPECT_EQ(Files::Read("saves/slot1.json"), "second, longer");
    // An empty file reads as an empty string, which differs from the nullopt given for a missing
    // file.
    EXPECT_EQ(Files::Read(dir_ / "abs.txt"), "");
    EXPECT_TRUE(TempFiles(dir_).empty());
}

TEST_F(DataFolderTest, FailedWriteKeepsWhatWasThere) {
    // The target is a folder holding a file: the rename fails.
    fs::create_directories(dir_ / "slot");
    Spit(dir_ / "slot" / "inner.json", "keep me");
    LogCapture cap;
    // The new bytes go to a temporary file first, so a failed rename leaves the target untouched.
    // The temporary must then be removed as well, which the last check of this block covers.
    EXPECT_FALSE(Files::WriteAtomic("slot", "new bytes"));
    EXPECT_TRUE(cap.Contains((dir_ / "slot").string(), LogLevel::Error));
    EXPECT_EQ(Slurp(dir_ / "slot" / "inner.json"), "keep me");
    EXPECT_TRUE(TempFiles(dir_).empty());

    // A parent path that is a file cannot become a folder.
    Spit(dir_ / "plain", "x");
    EXPECT_FALSE(Files::WriteAtomic("plain/child.json", "y"));
    EXPECT_EQ(Slurp(dir_ / "plain"), "x");
}

TEST_F(DataFolderTest, ReadDeleteExistsAndEscapes) {
    LogCapture cap;
    EXPECT_EQ(Files::Read("nothing.json"), std::nullopt);
    EXPECT_FALSE(Files::Exists("nothing.json"));
    EXPECT_FALSE(Files::Delete("nothing.json"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);  // absence is not an error

    ASSERT_TRUE(Files::WriteAtomic("save.json", "{}"));
    EXPECT_TRUE(Files::Exists("save.json"));
    EXPECT_TRUE(Files::Delete("save.json"));
    EXPECT_FALSE(fs::exists(dir_ / "save.json"));

    // Resolve only works out the path; nothing named a/b.json has to exist.
    EXPECT_EQ(Files::Resolve("a/b.json"), dir_ / "a" / "b.json");
    EXPECT_EQ(Files::Resolve("/etc/hostname"), fs::path("/etc/hostname"));
    // An empty path is the sign of refusal for a relative name that climbs out of the data folder.
    EXPECT_TRUE(Files::Resolve("../escape.json").empty());
    // The first ".." cancels "a" and the second leaves the data folder, so a check for a leading
    // ".." alone would miss this one.
    EXPECT_FALSE(Files::WriteAtomic("a/../../escape.json", "x"));
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.json"));
    EXPECT_TRUE(cap.Contains("escape.json", LogLevel::Error));

    fs::create_directories(dir_ / "folder");
    EXPECT_EQ(Files::Read("folder"), std::nullopt);
    // The folder is empty, so a plain filesystem remove would succeed; Delete has to refuse
    // because it is not a file.
    EXPECT_FALSE(Files::Delete("folder"));
    EXPECT_TRUE(fs::exists(dir_ / "folder"));
}

TEST_F(DataFolderTest, SetAsideNeverOverwritesAnEarlierOne) {
    std::vector<fs::path> aside;
    for (int i = 0; i < 3; ++i) {
        // SetAside moves the file away, so each round has to create it again.
        Spit(dir_ / "save.json", "broken " + std::to_string(i));
        aside.push_back(Files::SetAside("save.json"));
        ASSERT_FALSE(aside.back().empty());
        EXPECT_NE(aside.back().filename().string().find("save.json.unreadable-"), std::string::npos);
    }
    // Compared only after all three moves: a reused name would have replaced "broken 0" or "broken
    // 1" by now.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slurp(aside[static_cast<size_t>(i)]), "broken " + std::to_string(i));
    EXPECT_FALSE(fs::exists(dir_ / "save.json"));
    EXPECT_TRUE(Files::SetAside("save.json").empty());  // nothing to set aside
}

TEST_F(DataFolderTest, RelativeDataFolderIsTakenFromTheCurrentDirectoryOnce) {
    const fs::path cwd = fs::current_path();
    // The relative name "d" is given while the test folder is current, so it has to mean dir_/d
    // from then on.
    fs::current_path(dir_);
    fs::create_directories(dir_ / "d");
    Spit(dir_ / "d" / "prefs.json", R"({"coins": 40})");
    DataDir::Set("d");
    fs::current_path(cwd);  // later changes of directory do not move the folder
    EXPECT_EQ(DataDir::Get(), dir_ / "d");
    EXPECT_EQ(Prefs::GetInt("coins"), 40) << "the player's file is found, not d/d/prefs.json";
    Prefs::SetInt("coins", 41);
    // Joining the relative name a second time would create d/d, which is the mistake looked for
    // here.
    EXPECT_FALSE(fs::exists(dir_ / "d" / "d"));
    EXPECT_NE(Slurp(dir_ / "d" / "prefs.json").find("41"), std::string::npos);
    EXPECT_TRUE(Files::WriteAtomic("saves/a.json", "x"));
    EXPECT_TRUE(fs::exists(dir_ / "d" / "saves" / "a.json"));
}

TEST_F(DataFolderTest, TemporariesOfKilledWritesAreSweptOnTheNextStartOrWrite) {
    // A writer that has gone: a child process that exited.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips the exit handlers and buffered output copied from the test process. The waitpid
    // below is needed too, since an exited child keeps its process id until it is waited for.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child), self = std::to_string(::getpid());
    fs::create_directories(dir_ / "saves");
    // Plants four names in both folders: two that the sweep should take and two that only resemble
    // them.
    for (const fs::path& folder : {dir_, dir_ / "saves"}) {
        Spit(folder / ("prefs.json.tmp-" + gone + "-3"), "{\"half\": ");
        Spit(folder / ("slot.json.tmp-" + self + "-99"), "x");  // an earlier run with this process id
        Spit(folder / "notes.tmp-keep", "mine");
        // Ends in a dash with no number after it, so it lacks the full form of process id, dash,
        // number.
        Spit(folder / "slot.json.tmp-1-", "not ours");
    }
    Prefs::GetInt("x");  // first use of the data folder: a start
    EXPECT_FALSE(fs::exists(dir_ / ("prefs.json.tmp-" + gone + "-3")));
    EXPECT_FALSE(fs::exists(dir_ / ("slot.json.tmp-" + self + "-99")));
    EXPECT_EQ(TempFiles(dir_ / "saves").size(), 4u) << "other folders wait for a write into them";
    ASSERT_TRUE(Files::WriteAtomic("saves/slot.json", "{}"));
    EXPECT_EQ(Slurp(dir_ / "saves" / "slot.json"), "{}");
    // The write swept its own folder: of four names, the two without the full form remain.
    EXPECT_EQ(TempFiles(dir_ / "saves").size(), 2u);
    // Counts both folders, two names left in each.
    EXPECT_EQ(TempFiles(dir_).size(), 4u);
    for (const fs::path& folder : {dir_, dir_ / "saves"}) {
        EXPECT_EQ(Slurp(folder / "notes.tmp-keep"), "mine") << "names of another form are left alone";
        EXPECT_TRUE(fs::exists(folder / "slot.json.tmp-1-"));
    }

    // Outside the data folder a name of that form may be another program's: left alone.
    const fs::path outside = dir_.string() + "-outside";
    fs::create_directories(outside);
    Spit(outside / ("file.tmp-" + gone + "-1"), "theirs");
    ASSERT_TRUE(Files::WriteAtomic(outside / "mine.json", "{}"));
    EXPECT_TRUE(fs::exists(outside / ("file.tmp-" + gone + "-1")));
    fs::remove_all(outside);
}

TEST_F(DataFolderTest, NestedPrefsAreNeitherInflatedNorLost) {
    // Values the store never writes itself keep their shape, one line each.
    const std::string nested = std::string(150, '[') + "1" + std::string(150, ']');
    const std::string text = R"({"deep": )" + nested + R"(, "name": "Rhea", "obj": {"a": [1, 2]}})";
    Spit(dir_ / "prefs.json", text);
    Prefs::SetInt("laps", 3);
    const std::string written = Slurp(dir_ / "prefs.json");
    // The new laps line and the line breaks add 20 characters here, well under the 40 allowed.
    EXPECT_LT(written.size(), text.size() + 40) << written.substr(0, 400);
    EXPECT_EQ(written,
              "{\n  \"deep\": " + nested + ",\n  \"laps\": 3,\n  \"name\": \"Rhea\",\n  \"obj\": {\"a\":[1,2]}\n}\n");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("name"), "Rhea");

    // Deeper than any file may be: set aside whole, like any unreadable file.
    const std::string tooDeep = R"({"deep": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
    Spit(dir_ / "prefs.json", tooDeep);
    LogCapture cap;
    Prefs::Reload();
    EXPECT_TRUE(cap.Contains("nested more than 200 deep", LogLevel::Warning));
    EXPECT_FALSE(Prefs::HasKey("deep"));
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("prefs.json.unreadable-", 0) == 0) kept = Slurp(e.path()) == tooDeep;
    EXPECT_TRUE(kept);
}

TEST_F(DataFolderTest, KeepCopyAsideLeavesTheStoreAsItIs) {
    // A sound string as far as the store is concerned; only the code that later parses its text
    // would find it broken. The file as a whole stays readable.
    Prefs::SetString("rebinds", "{broken");
    Prefs::SetInt("laps", 2);
    const std::string before = Slurp(dir_ / "prefs.json");
    LogCapture cap;
    const fs::path copy = Prefs::KeepCopyAside("the overrides cannot be used");
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.parent_path(), dir_);
    EXPECT_EQ(copy.filename().string().rfind("prefs.json.unreadable-", 0), 0u);
    EXPECT_EQ(Slurp(copy), before);
    // The caller's reason opens the message, followed by the path of the copy.
    EXPECT_TRUE(cap.Contains("the overrides cannot be used; kept a copy as " + copy.string(), LogLevel::Warning));
    EXPECT_EQ(Prefs::GetInt("laps"), 2);
    EXPECT_NE(Prefs::KeepCopyAside("again"), copy) << "an earlier copy is never overwritten";
}
