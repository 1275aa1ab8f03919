// Scripted play-throughs of the gameplay scene: the shipped script waits
// through the countdown, drives and ends with the score paid into money; other
// scripts press controls of the scripted device and click the UI.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DriveScript.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "tests/game/GameTest.hpp"

namespace gametest {
namespace {

class Playthrough : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine.AddSubsystem(std::make_unique<rw::RenderSystem>());
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("gameplay_test")));
    }
    void TearDown() override {
        rw::EventSystem::Reset();
        GameTest::TearDown();
    }

    struct Line {
        float t;
        std::string state;
        int money;
        std::string text;
    };
    // Runs a script with --report and returns its exit code and report lines.
    int Run(const std::string& path, std::vector<Line>& lines) {
        DriveScriptOptions options;
        options.scriptPath = path;
        options.report = true;
        ::testing::internal::CaptureStdout();
        const int code = RunDriveScript(options);
        const std::string out = ::testing::internal::GetCapturedStdout();
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) {
            const size_t state = l.find("state="), money = l.find("money=");
            if (!l.starts_with("t=") || state == std::string::npos || money == std::string::npos) continue;
            Line line;
            line.t = std::stof(l.substr(2));
            line.state = l.substr(state + 6, l.find(' ', state) - state - 6);
            line.money = std::stoi(l.substr(money + 6));
            line.text = l;
            lines.push_back(line);
        }
        return code;
    }
    std::string WriteScript(const std::string& name, const std::string& text) {
        const auto path = (env_.dataDir() / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // The states in the order they appeared, each once per spell.
    static std::vector<std::string> StateSequence(const std::vector<Line>& lines) {
        std::vector<std::string> seq;
        for (const Line& l : lines)
            if (seq.empty() || seq.back() != l.state) seq.push_back(l.state);
        return seq;
    }
};

TEST_F(Playthrough, TheShippedScriptCountsDownDrivesAndPaysTheScore) {
    std::vector<Line> lines;
    ASSERT_EQ(Run(std::string(ROADWEND_ASSET_DIR) + "/scripts/city_playthrough.json", lines), 0);
    ASSERT_GE(lines.size(), 60u);
    EXPECT_EQ(StateSequence(lines), (std::vector<std::string>{"Countdown", "Started"}));
    const int startMoney = lines.front().money;
    EXPECT_EQ(startMoney, 10000);
    // No money while the car waits for the start; the score is paid in while driving.
    for (const Line& l : lines)
        if (l.state == "Countdown") {
            EXPECT_EQ(l.money, startMoney);
        }
    EXPECT_GT(lines.back().money, startMoney + 1000);
    // The run ends with the score fully paid: the last seconds pay nothing more.
    EXPECT_EQ(lines[lines.size() - 2].money, lines.back().money);
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    ASSERT_TRUE(gm && gm->player);
    EXPECT_LE(lines.back().money - startMoney, static_cast<int>(gm->player->Score()));
    EXPECT_GE(lines.back().money - startMoney, static_cast<int>(gm->player->Score()) - 70);  // < 1 lost per second
    EXPECT_EQ(KAMO::GetMoney(), lines.back().money);
}

TEST_F(Playthrough, RammingAPoliceCarGetsThePlayerBustedFinedAndReleased) {
    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("police_test")));
    std::vector<Line> lines;
    ASSERT_EQ(Run(std::string(ROADWEND_ASSET_DIR) + "/scripts/police_bust.json", lines), 0);
    ASSERT_GE(lines.size(), 30u);
    // The report's spells, in order: felony from the hit, the bust, then the release with felony back to 0.
    // The ram touches the police car's body and its bumper (a panel of its own): 25, then 10 more.
    auto has = [](const Line& l, const char* field) { return l.text.find(field) != std::string::npos; };
    auto felony = [](const Line& l) {
        const size_t at = l.text.find("felony=");
        return at == std::string::npos ? 0.0f : std::stof(l.text.substr(at + 7));
    };
    size_t hit = 0, bust = 0, release = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!hit && felony(lines[i]) >= 25.0f) hit = i;
        if (hit && !bust && has(lines[i], "busted=yes")) bust = i;
        if (bust && !release && has(lines[i], "busted=no")) release = i;
    }
    ASSERT_TRUE(hit && bust && release) << lines.back().text;
    EXPECT_NEAR(lines[bust].t - lines[hit].t, 6.0f, 1.5f);  // stop, then 5 s of busting
    EXPECT_TRUE(has(lines[release], "felony=0.0"));
    const size_t fineAt = lines[release].text.find("fine=$");
    ASSERT_NE(fineAt, std::string::npos);
    const int fine = std::stoi(lines[release].text.substr(fineAt + 6));
    EXPECT_GT(fine, 0);
    EXPECT_EQ(lines[release - 1].money - lines[release].money, fine);
    EXPECT_EQ(KAMO::GetMoney(), lines.back().money);
}

// The ram dents both cars, and the dents are worked out on worker tasks: the
// same drive ends in the same state with the tasks on workers and run inline.
// Each run gets a process of its own (a second run in one process starts with
// the first one's persistent objects and clock).
TEST_F(Playthrough, TheRamEndsTheSameWithWorkerTasksOnAndOff) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto reportOf = [](bool inlineTasks, pid_t parent) {
        return std::filesystem::temp_directory_path() /
               ("roadwend_ram_" + std::to_string(parent) + (inlineTasks ? "_inline.txt" : "_workers.txt"));
    };
    // Runs in the child: the drive, its report lines into a file named by the parent's pid.
    const auto drive = [&](bool inlineTasks) {
        rw::ThreadPool::Shared().SetRunInline(inlineTasks);
        if (!rw::SceneManager::LoadScene(SceneIndex("police_test"))) std::exit(3);
        std::vector<Line> lines;
        if (Run(std::string(ROADWEND_ASSET_DIR) + "/scripts/police_bust.json", lines) != 0) std::exit(4);
        if (!ZEVO_SceneManager::multithreadingSupported) std::exit(5);  // the dents did not go to the tasks
        std::ofstream out(reportOf(inlineTasks, ::getppid()));
        for (const Line& l : lines) out << l.text << "\n";
        out.close();
        std::exit(out ? 0 : 6);
    };
    EXPECT_EXIT(drive(false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(drive(true), ::testing::ExitedWithCode(0), "");
    const auto read = [](const std::filesystem::path& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        std::filesystem::remove(path);
        return lines;
    };
    const std::vector<std::string> workers = read(reportOf(false, ::getpid())), inlined = read(reportOf(true, ::getpid()));
    ASSERT_GE(workers.size(), 30u);
    ASSERT_EQ(workers.size(), inlined.size());
    for (size_t i = 0; i < workers.size(); ++i) ASSERT_EQ(workers[i], inlined[i]) << "report line " << i;
}

TEST_F(Playthrough, AScriptPressesControlsOfTheScriptedDevice) {
    // R at a standstill lifts the car upright (the short reset), then the gamepad's south button.
    const std::string path = WriteScript("press.json", R"({"duration": 4.5, "keys": [{"time": 0}], "steps": [
        {"waitState": "Started", "timeout": 5}, {"press": "<Keyboard>/r", "hold": 0.1},
        {"wait": 0.3}, {"press": "<Gamepad>/buttonSouth", "hold": 0.5}]})");
    std::vector<Line> lines;
    ASSERT_EQ(Run(path, lines), 0);
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    ASSERT_TRUE(gm && gm->player);
    EXPECT_GT(gm->player->resettedTime, 0.0f);  // counts down from 2 s after the reset
    EXPECT_NE(rw::Input::GetDevice("Gamepad"), nullptr);
}

TEST_F(Playthrough, AScriptClicksAButtonByItsPathAndWaitsForStates) {
    // The test scene's button runs the start countdown again: Started, Countdown, Started.
    const std::string path = WriteScript("click.json", R"({"duration": 9, "keys": [{"time": 0}], "steps": [
        {"waitState": "Started", "timeout": 5}, {"wait": 1}, {"click": "HUD/Countdown Button"},
        {"waitState": "Countdown", "timeout": 1}, {"waitState": "Started", "timeout": 4}]})");
    std::vector<Line> lines;
    ASSERT_EQ(Run(path, lines), 0);
    EXPECT_EQ(StateSequence(lines), (std::vector<std::string>{"Countdown", "Started", "Countdown", "Started"}));
}

TEST_F(Playthrough, BadStepsAreRefusedAndUnmetWaitsFail) {
    struct Case {
        const char* steps;
        const char* error;
    };
    const Case cases[] = {
        {R"([{"waitState": "Flying"}])", "expected one of Stopped"},
        {R"([{"press": "r"}])", "expected a control path"},
        {R"([{"wait": -1}])", "expected a number of seconds"},
        {R"([{"jump": true}])", "expected one of the keys"},
        {R"({"wait": 1})", "expected an array of steps"},
    };
    for (const Case& c : cases) {
        const std::string path =
            WriteScript("bad.json", std::string(R"({"keys": [{"time": 0}], "steps": )") + c.steps + "}");
        std::string error;
        EXPECT_FALSE(LoadDriveScript(path, error).has_value()) << c.steps;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Read on its own, an object without "steps" (or no object at all) has no steps to read.
    for (const char* text : {R"({"keys": []})", "[1]", "null"}) {
        DriveScript script;
        std::string error;
        EXPECT_TRUE(LoadDriveScriptSteps(nlohmann::json::parse(text), "s.json", script, error)) << text;
        EXPECT_TRUE(script.steps.empty() && error.empty()) << text;
    }
    // A state that never comes, and a click on nothing, end the run with an error.
    std::vector<Line> lines;
    EXPECT_EQ(Run(WriteScript("never.json", R"({"duration": 5, "keys": [{"time": 0}], "steps": [
        {"waitState": "Paused", "timeout": 1}]})"),
                  lines),
              2);
    EXPECT_EQ(Run(WriteScript("nothing.json", R"({"duration": 5, "keys": [{"time": 0}], "steps": [
        {"click": "HUD/No Such Button"}]})"),
                  lines),
              2);
}

}  // namespace
}  // namespace gametest
