// The gameplay manager: spawn, countdown and control, missions with their
// texts and rewards, the time limit, and the driving score paid as money.
#include <vector>

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_SpawnPoint.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "tests/game/GameTest.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

// Raises the player's score at a fixed rate per second of game time.
class ScoreFeeder : public rw::Component {
    RW_TYPE(ScoreFeeder, rw::Component)
public:
    rw::Ref<KAMO_Player> player;
    float rate = 0.0f;  // score per second
    void OnFrame() override {
        if (KAMO_Player* p = player.Get()) p->score_Stunt += rate * rw::Time::deltaTime();
    }
};

RW_REGISTER(ScoreFeeder, t) {}

namespace gametest {
namespace {

class Gameplay : public GameTest {
protected:
    KAMO_GameplayManager* LoadGameplayScene() {
        EXPECT_TRUE(rw::SceneManager::LoadScene(SceneIndex("gameplay_test")));
        Steps(1);
        return KAMO_GameplayManager::Instance();
    }
    // Runs until the start countdown is over.
    void UntilStarted(KAMO_GameplayManager* gm) {
        for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        Steps(1);
    }
    static std::string ToastText() {
        KAMO_UI_Informer* informer = KAMO_UI_Informer::Instance();
        return informer && informer->infoText ? informer->infoText->text : std::string("<no informer>");
    }
    // A mission object (inactive until played) with the default texts and reward.
    static KAMO_MissionObjective_Free* NewMission() {
        rw::SceneObject* o = rw::SceneObject::Create("Test Mission");
        o->SetActive(false);
        return o->AddComponent<KAMO_MissionObjective_Free>();
    }
};

TEST_F(Gameplay, TheCountdownHoldsTheCarThenGivesControlAtStarted) {
    // A loadout stored before the scene is applied to the spawned car.
    rw::Prefs::SetString("Roadwend_Hatchback", "{\"spoiler\": 2, \"engineLevel\": 3}");
    KAMO::PauseGame();  // the previous scene was left paused
    std::vector<KAMO_GameStates::GameState> states;
    KAMO_Events::OnGameStateChanged.Subscribe(this, [&](KAMO_GameStates::GameState s) { states.push_back(s); });
    int spawned = 0;
    KAMO_Events::OnLocalPlayerSpawned.Subscribe(this, [&](KAMO_Player*) { ++spawned; });

    KAMO_GameplayManager* gm = LoadGameplayScene();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(rw::Time::timeScale(), 1.0f);
    ZEVO_CarController* car = gm->PlayerCar();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(gm->player.Get(), nullptr);
    EXPECT_EQ(spawned, 1);
    EXPECT_NEAR(car->transform().position().z, -150.0f, 0.5f);
    ASSERT_NE(car->Customizer(), nullptr);
    EXPECT_EQ(car->Customizer()->GetLoadout()->spoiler, 2);
    EXPECT_EQ(car->Customizer()->GetLoadout()->engineLevel, 3);
    EXPECT_FALSE(gm->OnMission());

    Seconds(2.8f);
    EXPECT_EQ(gm->gameState, KAMO_GameStates::GameState::Countdown);
    EXPECT_FALSE(car->canControl);
    Seconds(0.4f);
    EXPECT_EQ(gm->gameState, KAMO_GameStates::GameState::Started);
    EXPECT_TRUE(car->canControl);
    // The vehicle camera frames the car it got when the car was announced (before its meshes were built).
    auto* camera = rw::FindObjectOfType<ZEVO_Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_GT(camera->TPSDistance, 4.0f);
    EXPECT_EQ(states, (std::vector<KAMO_GameStates::GameState>{KAMO_GameStates::GameState::Countdown,
                                                               KAMO_GameStates::GameState::Started}));
    KAMO_Events::OnGameStateChanged.UnsubscribeOwner(this);
    KAMO_Events::OnLocalPlayerSpawned.UnsubscribeOwner(this);
}

TEST_F(Gameplay, MissionsEndWithTheirTextAndReward) {
    KAMO_GameplayManager* gm = LoadGameplayScene();
    UntilStarted(gm);
    const int money = KAMO::GetMoney();

    // No mission runs: a finish changes nothing (no reward from the free-roam mission).
    rw::LogCapture quiet;
    gm->MissionCompleted(true);
    gm->MissionCompleted(false);
    EXPECT_FALSE(quiet.Contains("Mission has been completed."));
    EXPECT_EQ(KAMO::GetMoney(), money);

    KAMO_MissionObjective_Free* mission = NewMission();
    gm->currentMission = mission;
    mission->object().SetActive(true);
    gm->StartMission(0.0f);
    Steps(2);
    ASSERT_TRUE(gm->OnMission());
    gm->MissionCompleted(true);
    EXPECT_EQ(ToastText(), "Success!\nRewarded: $ 10000!");
    EXPECT_EQ(KAMO::GetMoney(), money + 10000);
    EXPECT_FALSE(mission->object().activeSelf());
    EXPECT_FALSE(gm->OnMission());
    gm->MissionCompleted(true);  // a second finish in the same step pays nothing
    EXPECT_EQ(KAMO::GetMoney(), money + 10000);

    gm->currentMission = mission;
    gm->MissionCompleted(false);
    EXPECT_EQ(ToastText(), "Failed!");
    EXPECT_EQ(KAMO::GetMoney(), money + 10000);
}

TEST_F(Gameplay, ATimeLimitedMissionFailsWhenItsTimeRunsOut) {
    KAMO_GameplayManager* gm = LoadGameplayScene();
    UntilStarted(gm);
    KAMO_MissionObjective_Free* mission = NewMission();
    mission->timeLimited = true;
    mission->time = 2.0f;
    mission->startMissionInstantly = false;
    gm->currentMission = mission;
    gm->StartMission(1.0f);
    Steps(2);
    EXPECT_EQ(gm->gameState, KAMO_GameStates::GameState::Countdown);
    EXPECT_FALSE(gm->PlayerCar()->canControl);  // every mission countdown takes control away
    Seconds(2.0f);
    EXPECT_TRUE(gm->OnMission());
    EXPECT_TRUE(gm->PlayerCar()->canControl);
    Seconds(1.5f);
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(gm->timeLimit, -1.0f);
    EXPECT_EQ(ToastText(), "Failed!");
}

TEST_F(Gameplay, AddedTimeIsShownInSecondsOrOneSecond) {
    KAMO_GameplayManager* gm = LoadGameplayScene();
    struct Case {
        int seconds;
        float limitBefore;
        float limitAfter;
        const char* text;
    };
    const Case cases[] = {
        {1, 10.0f, 11.0f, "Added 1 second!"},
        {5, 10.0f, 15.0f, "Added 5 seconds!"},
        {3, -1.0f, 2.0f, "Added 3 seconds!"},  // no limit yet: the -1 becomes seconds - 1
    };
    for (const Case& c : cases) {
        gm->timeLimit = c.limitBefore;
        gm->AddTime(c.seconds);
        EXPECT_EQ(gm->timeLimit, c.limitAfter) << c.text;
        EXPECT_EQ(ToastText(), c.text);
    }
}

TEST_F(Gameplay, TheScoresGrowthIsPaidAsMoneyOnceASecond) {
    struct Case {
        float rate;
        int paidAfterTenSeconds;
    };
    const Case cases[] = {{0.6f, 0}, {1.5f, 10}, {250.0f, 2500}};
    for (const Case& c : cases) {
        KAMO_GameplayManager* gm = LoadGameplayScene();
        UntilStarted(gm);
        gm->player->scoreMultiplier = 1.0f;
        gm->player->score_Speed = gm->player->score_Drift = gm->player->score_Stunt = 0.0f;
        const int before = KAMO::GetMoney();
        auto* feeder = rw::SceneObject::Create("Feeder")->AddComponent<ScoreFeeder>();
        feeder->player = gm->player.Get();
        feeder->rate = c.rate;
        Seconds(10.0f);
        // Within one second's worth of the start and end of the run; the fraction cut off each second is lost.
        EXPECT_NEAR(KAMO::GetMoney() - before, c.paidAfterTenSeconds, c.rate < 1.0f ? 0.0f : c.rate) << c.rate;
    }
}

TEST_F(Gameplay, WithoutSpawnPointOrPlayerStateTheCarStillSpawnsAndIsControlled) {
    // A car template without the player's game state, and a manager without a spawn point.
    KAMO_PlayerVehicles::Instance()->playerVehicles[0].vehicle =
        rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Hatchback");
    rwtest::MakeFloor();
    rw::LogCapture log;
    auto* gm = rw::SceneObject::Create("Gameplay")->AddComponent<KAMO_GameplayManager>();
    int spawned = 0;
    KAMO_Events::OnLocalPlayerSpawned.Subscribe(this, [&](KAMO_Player*) { ++spawned; });
    Steps(1);
    KAMO_Events::OnLocalPlayerSpawned.UnsubscribeOwner(this);
    EXPECT_TRUE(log.Contains("Spawn point couldn't found, creating it at vector3 zero.", rw::LogLevel::Error));
    EXPECT_TRUE(log.Contains("has no KAMO_Player", rw::LogLevel::Error));
    ZEVO_CarController* car = gm->PlayerCar();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(gm->spawnPoint.Get(), nullptr);
    EXPECT_EQ(gm->spawnPoint->name(), "KAMO_SpawnPoint");
    EXPECT_NEAR(glm::length(gm->spawnPoint->transform().position() - glm::vec3(0, 1.5f, 15)), 0.0f, 1e-5f);
    EXPECT_EQ(spawned, 0);
    EXPECT_EQ(gm->player.Get(), nullptr);
    Seconds(3.2f);
    EXPECT_TRUE(car->canControl);
    const int money = KAMO::GetMoney();
    gm->PayFineToBeFree();  // no player state: nothing to pay or release
    Seconds(2.0f);
    EXPECT_EQ(KAMO::GetMoney(), money);
}

}  // namespace
}  // namespace gametest
