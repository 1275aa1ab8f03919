// The four mission objectives on the missions test ground, each from its
// start to its reward: checkpoint gates add time, cones knocked cost time
// (they add seconds), the pursuit ends when its target is wrecked, the race is
// ranked at its waypoints and decided by its finish line; running out of time
// fails without a reward. Also the positioner's reach rule and the set-up
// faults the objectives survive.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "ai/ZEVO_Waypoint.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/City/CityBuilder.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Missions/KAMO_MissionObjective_Checkpoint.hpp"
#include "game/Missions/KAMO_MissionObjective_CheckpointItem.hpp"
#include "game/Missions/KAMO_MissionObjective_Pursuit.hpp"
#include "game/Missions/KAMO_MissionObjective_Pursuit_Vehicle.hpp"
#include "game/Missions/KAMO_MissionObjective_Race.hpp"
#include "game/Missions/KAMO_MissionObjective_Race_Finisher.hpp"
#include "game/Missions/KAMO_MissionObjective_Race_Vehicle.hpp"
#include "game/Missions/KAMO_MissionObjective_Trailblazer.hpp"
#include "game/Missions/KAMO_MissionObjective_TrailblazerItem.hpp"
#include "game/Missions/KAMO_RacePositioner.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "tests/game/GameTest.hpp"
#include "tests/game/TestDriver.hpp"
#include "vehicle/Base/ZEVO_Inputs.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

namespace gametest {
namespace {

class Missions : public GameTest {
protected:
    KAMO_GameplayManager* gm = nullptr;
    ZEVO_CarController* car = nullptr;

    // Loads the missions ground and runs until the start countdown has given the car control.
    void Load() {
        engine.AddSubsystem(std::make_unique<rw::NavigationSystem>());
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("missions_test")));
        Steps(1);
        gm = KAMO_GameplayManager::Instance();
        ASSERT_NE(gm, nullptr);
        for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        Steps(2);
        car = gm->PlayerCar();
        ASSERT_TRUE(car && gm->player);
    }
    template <class T>
    static T* Mission() {
        return rw::FindObjectOfType<T>(true);
    }
    // What the start popup's button does: makes the mission current, moves the
    // car to its start, switches it on and counts down.
    void Enter(AKAMO_Mission* m) {
        gm->currentMission = m;
        if (rw::SceneObject* at = m->transportToThisLocation.Get())
            ZEVO::Transport(car, at->transform().position(), at->transform().rotation());
        m->object().SetActive(true);
        gm->StartMission(m->startMissionInstantly ? 0.0f : static_cast<float>(m->countDown));
        if (!m->misssionStartInfo.empty()) KAMO_UI_Informer::Show(m->misssionStartInfo);
        KAMO_Events::Event_OnMissionChanged();
    }
    void UntilStarted() {
        for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        Steps(1);
    }
    // Puts a car at a point, at rest, facing +Z, and lets the volumes see it.
    void Place(ZEVO_CarController* c, const glm::vec3& at, int steps = 3) {
        ZEVO::Transport(c, at, glm::quat(1, 0, 0, 0));
        if (rw::Rigidbody* body = c->Rigid()) {
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
        Steps(steps);
    }
    static std::string ToastText() {
        KAMO_UI_Informer* informer = KAMO_UI_Informer::Instance();
        return informer && informer->infoText ? informer->infoText->text : std::string("<no informer>");
    }
    static rw::Contact Hit(float relativeSpeed, float impulse) {
        rw::Contact c;
        c.relativeVelocity = glm::vec3(0, 0, relativeSpeed);
        c.impulse = glm::vec3(impulse, 0, 0);
        return c;
    }
};

TEST_F(Missions, TheRaceRanksAtWaypointsAndItsFinishLineDecides) {
    Load();
    auto* race = Mission<KAMO_MissionObjective_Race>();
    ASSERT_NE(race, nullptr);
    const int money = KAMO::GetMoney();
    Enter(race);
    ASSERT_EQ(race->racers.size(), 3u);
    EXPECT_FALSE(KAMO_Settings::Instance()->showArrowIndicator);  // the race switches the arrow off
    EXPECT_EQ(race->percentage, -1.0f);
    EXPECT_EQ(race->percentageOver, 4.0f);
    ASSERT_EQ(race->positioners.size(), 4u);
    EXPECT_EQ(race->positioners[0].Get(), car->GetComponent<KAMO_RacePositioner>());
    std::vector<glm::vec3> grid;
    for (const auto& r : race->racers) {
        ASSERT_TRUE(r && r->AI() && r->GetComponent<KAMO_RacePositioner>());
        EXPECT_EQ(r->AI()->waypointsContainer.Get(), race->waypointPath.Get());
        grid.push_back(r->transform().position());
    }
    Steps(2);
    EXPECT_EQ(race->percentage, 1.0f);  // all level: the player's positioner is listed first
    // During the countdown the racers stand without control.
    for (const auto& r : race->racers) EXPECT_FALSE(r->CarController()->canControl);
    UntilStarted();
    for (const auto& r : race->racers) EXPECT_TRUE(r->CarController()->canControl);

    // The player waits; once the racers are past the second waypoint the player runs last.
    ZEVO_AIWaypointsContainer* path = race->waypointPath.Get();
    ASSERT_EQ(path->Count(), 11);
    const glm::vec3 w0 = path->At(0)->transform().position();
    EXPECT_EQ(race->currentTarget, w0);
    for (int i = 0; i < 1000 && race->percentage != 4.0f; ++i) Steps(1);
    EXPECT_EQ(race->percentage, 4.0f);
    for (const auto& r : race->racers) {
        EXPECT_GT(r->transform().position().z, 60.0f) << r->name();
        EXPECT_LT(r->transform().position().z, 200.0f) << r->name();
    }

    // Through the waypoints ahead of them the player takes the lead; the target is the next waypoint.
    for (int w = 0; w < 4; ++w) Place(car, path->At(w)->transform().position() + glm::vec3(0, 0.1f, 0), 2);
    Steps(1);
    EXPECT_EQ(race->percentage, 1.0f);
    EXPECT_EQ(race->currentTarget, path->At(4)->transform().position());
    EXPECT_EQ(car->GetComponent<KAMO_RacePositioner>()->currentWaypointIndex, 4);

    // Over the finish line before any racer: won, with the reward.
    Place(car, race->finisher->transform().position() + glm::vec3(0, 0.2f, 0));
    EXPECT_EQ(ToastText(), "Race Won!\nRewarded: $ 5000!");
    EXPECT_EQ(KAMO::GetMoney(), money + 5000);
    EXPECT_FALSE(race->object().activeSelf());
    EXPECT_FALSE(gm->OnMission());
    Steps(1);
    EXPECT_EQ(car->GetComponent<KAMO_RacePositioner>(), nullptr);  // the positioners go with the race
    for (const auto& r : race->racers) EXPECT_EQ(r->GetComponent<KAMO_RacePositioner>(), nullptr);
    EXPECT_EQ(race->percentage, -1.0f);

    // Second run: the racers are back on the grid; one racer over the line first means the player loses.
    Place(car, glm::vec3(0, 0.1f, 0));
    Enter(race);
    for (size_t i = 0; i < grid.size(); ++i)
        EXPECT_LT(glm::distance(race->racers[i]->transform().position(), grid[i]), 0.5f) << i;
    UntilStarted();
    auto* first = race->racers[1].Get();
    Place(first->CarController(), race->finisher->transform().position() + glm::vec3(0, 0.2f, 0));
    EXPECT_TRUE(first->finished);
    EXPECT_FALSE(first->CarController()->canControl);  // stopped at the line
    EXPECT_TRUE(gm->OnMission());
    Place(car, race->finisher->transform().position() + glm::vec3(6, 0.2f, 0));
    EXPECT_EQ(ToastText(), "Failed!");
    EXPECT_EQ(KAMO::GetMoney(), money + 5000);
    EXPECT_FALSE(gm->OnMission());

    // Third run: every racer over the line while the player never gets there loses in the next frame.
    Place(car, glm::vec3(0, 0.1f, 0));
    Enter(race);
    UntilStarted();
    for (const auto& r : race->racers) EXPECT_FALSE(r->finished);  // enabling a racer clears its finish
    for (size_t i = 0; i < race->racers.size(); ++i)
        Place(race->racers[i]->CarController(),
              race->finisher->transform().position() + glm::vec3(-12.0f + 8.0f * static_cast<float>(i), 0.2f, 0));
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(ToastText(), "Failed!");
    EXPECT_EQ(KAMO::GetMoney(), money + 5000);
}

TEST_F(Missions, ARaceRunsOnWithoutADestroyedRacer) {
    Load();
    auto* race = Mission<KAMO_MissionObjective_Race>();
    Enter(race);
    UntilStarted();
    gm->MissionCompleted(false);
    Steps(1);
    // A racer destroyed between runs: the next run sets up and restarts without it.
    rw::Object::Destroy(&race->racers[2]->object());
    Steps(1);
    rw::LogCapture log;
    Enter(race);
    EXPECT_EQ(race->positioners.size(), 3u);
    EXPECT_EQ(race->percentageOver, 4.0f);  // the field size counts the list's entries
    UntilStarted();
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
    // The two left over the line: no racer is still racing, so the player has lost.
    for (int i = 0; i < 2; ++i)
        Place(race->racers[static_cast<size_t>(i)]->CarController(),
              race->finisher->transform().position() + glm::vec3(-8.0f + 10.0f * static_cast<float>(i), 0.2f, 0));
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(ToastText(), "Failed!");
}

TEST_F(Missions, APositionerReachesAWaypointWithin20MetresAndNeedsAPathWithWaypoints) {
    Load();
    rw::SceneObject* pathObject = rw::SceneObject::Create("Test Path");
    for (int i = 0; i < 3; ++i) {
        std::string name = "W";  // appended, not "W" + ...: GCC 12 misreads that as an overlapping copy
        name += std::to_string(i);
        rw::SceneObject* w = rw::SceneObject::Create(name, &pathObject->transform());
        w->transform().SetPosition(glm::vec3(600, 0, 30.0f * static_cast<float>(i)));
        w->AddComponent<ZEVO_Waypoint>();
    }
    auto* path = pathObject->AddComponent<ZEVO_AIWaypointsContainer>();
    ASSERT_EQ(path->Count(), 3);

    struct Case {
        float distance;  // from waypoint 1, m
        bool reached;
    };
    for (const Case& c : {Case{20.0f, true}, Case{20.05f, false}, Case{0.0f, false}, Case{5.0f, true}}) {
        rw::SceneObject* o = rw::SceneObject::Create("Runner");
        o->transform().SetPosition(glm::vec3(600, 0, 30.0f - c.distance));
        auto* p = o->AddComponent<KAMO_RacePositioner>();
        p->waypointPath = path;  // set after enabling: it starts at waypoint 0
        p->currentWaypointIndex = 1;
        Steps(1);
        EXPECT_EQ(p->currentWaypointIndex, c.reached ? 2 : 1) << c.distance;
        EXPECT_FLOAT_EQ(p->totalDistance, c.reached ? 30.0f : 0.0f) << c.distance;
        EXPECT_EQ(p->currentWaypoint.Get(), &path->At(1)->object());
        rw::Object::Destroy(o);
    }
    // Waypoint 0 adds no distance; past the last one the index wraps to 0.
    rw::SceneObject* o = rw::SceneObject::Create("Lapper");
    o->transform().SetPosition(glm::vec3(600, 0, 1));
    auto* p = o->AddComponent<KAMO_RacePositioner>();
    p->waypointPath = path;
    Steps(1);
    EXPECT_EQ(p->currentWaypointIndex, 1);
    EXPECT_EQ(p->totalDistance, 0.0f);
    p->currentWaypointIndex = 3;
    o->transform().SetPosition(glm::vec3(600, 0, 100));
    Steps(1);
    EXPECT_EQ(p->currentWaypointIndex, 0);

    // A path without waypoints counts as none: logged, index -1 and switched off, frame after frame safe.
    rw::SceneObject* emptyObject = rw::SceneObject::Create("Empty Path");
    auto* empty = emptyObject->AddComponent<ZEVO_AIWaypointsContainer>();
    rw::LogCapture log;
    rw::SceneObject* lost = rw::SceneObject::Create("Lost");
    auto* q = lost->AddComponent<KAMO_RacePositioner>();
    q->waypointPath = empty;
    q->GetClosestWaypoint();
    EXPECT_TRUE(log.Contains("Waypoint Path is not selected on the Lost. Can't get the closest waypoint...",
                             rw::LogLevel::Error));
    EXPECT_EQ(q->currentWaypointIndex, -1);
    Steps(3);
    EXPECT_TRUE(log.Contains("Waypoint Path is not selected for Lost!", rw::LogLevel::Error));
    EXPECT_EQ(q->currentWaypointIndex, -1);
    EXPECT_FALSE(q->enabled());
}

TEST_F(Missions, CheckpointGatesAddTimeInAnyOrderAndTheLastOnePaysTheReward) {
    Load();
    auto* run = Mission<KAMO_MissionObjective_Checkpoint>();
    ASSERT_NE(run, nullptr);
    KAMO_Settings::Instance()->showArrowIndicator = false;
    const int money = KAMO_Settings::Instance() ? KAMO::GetMoney() : 0;
    Enter(run);
    ASSERT_EQ(run->checkpoints.size(), 4u);
    EXPECT_TRUE(KAMO_Settings::Instance()->showArrowIndicator);  // the checkpoint run switches the arrow on
    EXPECT_EQ(ToastText(), "Pass All Checkpoints Before The Time Runs Out!");
    EXPECT_LT(glm::distance(car->transform().position(), glm::vec3(-200, 0.1f, 0)), 0.5f);  // moved to its start
    Steps(1);
    EXPECT_EQ(run->percentage, 0.0f);
    EXPECT_EQ(run->percentageOver, 100.0f);
    EXPECT_EQ(run->currentTarget, run->checkpoints[0]->transform().position());
    UntilStarted();
    ASSERT_NEAR(gm->timeLimit, 15.0f, 0.1f);
    KAMO_MissionObjective_CheckpointItem* gates[4];
    for (int i = 0; i < 4; ++i) gates[i] = run->checkpoints[static_cast<size_t>(i)].Get();
    gates[0]->addSeconds = 1;
    const glm::vec3 lift(0, 0.3f, 0);

    // Another car's collider, and a player component that is not the gameplay manager's, pass nothing.
    rw::SceneObject* stranger = rw::SceneObject::Create("Stranger");
    stranger->AddComponent<KAMO_Player>();
    auto* strangerCollider = stranger->AddComponent<rw::BoxCollider>();
    gates[1]->OnVolumeEnter(*strangerCollider);
    EXPECT_FALSE(gates[1]->passed);

    // The third gate first: a quarter passed, and the target is still the second gate in list order.
    float limit = gm->timeLimit;
    Place(car, gates[2]->transform().position() + lift);
    EXPECT_TRUE(gates[2]->passed);
    EXPECT_EQ(ToastText(), "Added 3 seconds!");
    EXPECT_NEAR(gm->timeLimit, limit + 3.0f - 3 * rwtest::kTestStep, 1e-3f);
    EXPECT_EQ(run->percentage, 25.0f);
    EXPECT_EQ(run->currentTarget, gates[1]->transform().position());
    // Leaving and entering it again adds nothing.
    limit = gm->timeLimit;
    Place(car, gates[2]->transform().position() + glm::vec3(0, 0.3f, -20));
    Place(car, gates[2]->transform().position() + lift);
    EXPECT_NEAR(gm->timeLimit, limit - 6 * rwtest::kTestStep, 1e-3f);

    Place(car, gates[0]->transform().position() + lift);
    EXPECT_EQ(ToastText(), "Added 1 second!");
    Place(car, gates[1]->transform().position() + lift);
    EXPECT_EQ(run->percentage, 75.0f);
    EXPECT_EQ(run->currentTarget, gates[3]->transform().position());
    EXPECT_TRUE(gm->OnMission());
    Place(car, gates[3]->transform().position() + lift);
    EXPECT_EQ(ToastText(), "Checkpoints Cleared!\nRewarded: $ 2500!");
    EXPECT_EQ(KAMO::GetMoney(), money + 2500);
    EXPECT_FALSE(run->object().activeSelf());
    EXPECT_EQ(run->percentage, -1.0f);
    EXPECT_EQ(run->currentTarget, glm::vec3(0.0f));
    EXPECT_EQ(gm->timeLimit, -1.0f);

    // Time running out fails the next run without a reward; the gates were re-armed for it.
    Enter(run);
    for (auto* g : gates) EXPECT_FALSE(g->passed);
    UntilStarted();
    Place(car, gates[0]->transform().position() + lift);
    Seconds(14.0f);
    EXPECT_TRUE(gm->OnMission());
    Seconds(2.5f);
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(ToastText(), "Failed!");
    EXPECT_EQ(KAMO::GetMoney(), money + 2500);
    EXPECT_FALSE(run->object().activeSelf());
}

TEST_F(Missions, ACheckpointRunWhoseNextGateWentMissingShowsNoTarget) {
    Load();
    auto* run = Mission<KAMO_MissionObjective_Checkpoint>();
    Enter(run);
    UntilStarted();
    // With the second gate gone, three of four are left: the target index (4 - 3 = 1) names nothing.
    rw::Object::Destroy(&run->checkpoints[1]->object());
    Steps(2);
    EXPECT_EQ(run->totalCheckpoints, 4);
    EXPECT_EQ(run->remainingCheckpoints, 3);
    EXPECT_EQ(run->percentage, 25.0f);
    EXPECT_EQ(run->currentTarget, glm::vec3(0.0f));
    // The rest still counts: passing the three present gates completes the run.
    for (size_t i : {0u, 2u, 3u}) Place(car, run->checkpoints[i]->transform().position() + glm::vec3(0, 0.3f, 0));
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(ToastText(), "Checkpoints Cleared!\nRewarded: $ 2500!");
}

TEST_F(Missions, DrivingThroughTheConesKnocksThemOverAddsTimeAndSuccessStandsThemUp) {
    Load();
    auto* run = Mission<KAMO_MissionObjective_Trailblazer>();
    ASSERT_NE(run, nullptr);
    const int money = KAMO::GetMoney();
    Enter(run);
    ASSERT_EQ(run->obstacles.size(), 5u);
    std::vector<glm::vec3> standing;
    for (const auto& c : run->obstacles) {
        ASSERT_TRUE(c->rigid && c->col);
        EXPECT_TRUE(c->col->isTrigger);
        EXPECT_TRUE(c->rigid->isKinematic);
        standing.push_back(c->transform().position());
    }
    UntilStarted();
    ASSERT_NEAR(gm->timeLimit, 10.0f, 0.1f);

    // Straight up the line of cones at about 40 km/h.
    auto* driver = car->object().AddComponent<GameTestDriver>();
    driver->car = car;
    driver->drive = [](ZEVO_CarController& c, ZEVO_Inputs& in) {
        const glm::vec3 p = c.transform().position(), f = c.transform().forward();
        in.steerInput = std::clamp(0.2f * (-100.0f - p.x) - 2.0f * std::atan2(f.x, f.z), -1.0f, 1.0f);
        in.throttleInput = std::clamp((40.0f - c.speed) / 8.0f, 0.0f, 1.0f);
        in.brakeInput = 0.0f;
    };
    std::vector<int> hitAt(5, -1);
    std::vector<float> limitAfter(5, 0.0f);
    for (int f = 0; f < 700 && gm->OnMission(); ++f) {
        Steps(1);
        for (size_t i = 0; i < 5; ++i)
            if (hitAt[i] < 0 && run->obstacles[i]->collided) {
                hitAt[i] = f;
                limitAfter[i] = gm->timeLimit;
                EXPECT_FALSE(run->obstacles[i]->col->isTrigger);  // solid and dynamic once hit
                EXPECT_FALSE(run->obstacles[i]->rigid->isKinematic);
                if (i < 4) {
                    EXPECT_EQ(ToastText(), "Added 2 seconds!");
                }
            }
        if (hitAt[2] >= 0 && f == hitAt[2] + 25) {
            // Between cones: progress counts the cones hit, the target is the next one.
            EXPECT_EQ(run->percentage, 60.0f);
            EXPECT_EQ(run->currentTarget, run->obstacles[3]->transform().position());
            EXPECT_GT(glm::distance(run->obstacles[2]->transform().position(), standing[2]), 0.5f);  // knocked away
        }
    }
    // The last cone ends the run within the frame of its hit (its restart re-arms it at once).
    for (size_t i = 0; i < 4; ++i) EXPECT_GE(hitAt[i], 0) << "cone " << i << " was never hit";
    EXPECT_LT(glm::distance(car->transform().position(), standing[4]), 5.0f);
    // Each hit added its 2 seconds to the clock (less the frames in between).
    EXPECT_NEAR(limitAfter[1], limitAfter[0] + 2.0f - (hitAt[1] - hitAt[0]) * rwtest::kTestStep, 1e-3f);
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(ToastText(), "All Cones Down!\nRewarded: $ 1500!");
    EXPECT_EQ(KAMO::GetMoney(), money + 1500);
    // Success stands every cone up at once, armed again.
    for (size_t i = 0; i < 5; ++i) {
        auto* c = run->obstacles[i].Get();
        EXPECT_LT(glm::distance(c->transform().position(), standing[i]), 1e-3f) << i;
        EXPECT_FALSE(c->collided);
        EXPECT_TRUE(c->col->isTrigger);
        EXPECT_TRUE(c->rigid->isKinematic);
    }
    rw::Object::Destroy(driver);

    // A second entry of a hit cone adds nothing, and a cone recorded at the world origin stays where it is.
    Place(car, glm::vec3(-100, 0.1f, 0));
    Enter(run);
    UntilStarted();
    auto* cone = run->obstacles[0].Get();
    cone->Collide(car->transform());
    const float limit = gm->timeLimit;
    cone->OnVolumeEnter(*car->GetComponentInChildren<rw::Collider>());
    EXPECT_EQ(gm->timeLimit, limit);
    run->defaultPositions[4] = glm::vec3(0.0f);
    run->obstacles[4]->transform().SetPosition(glm::vec3(-90, 0.375f, 90));
    run->Restart();
    EXPECT_EQ(run->obstacles[4]->transform().position(), glm::vec3(-90, 0.375f, 90));
    EXPECT_LT(glm::distance(cone->transform().position(), standing[0]), 1e-3f);
    EXPECT_FALSE(cone->collided);
}

TEST_F(Missions, ThePursuitTargetFleesTakesDamageFromHitsAndEndsTheMissionWhenWrecked) {
    Load();
    auto* pursuit = Mission<KAMO_MissionObjective_Pursuit>();
    ASSERT_NE(pursuit, nullptr);
    const int money = KAMO::GetMoney();
    Enter(pursuit);
    auto* target = dynamic_cast<KAMO_MissionObjective_Pursuit_Vehicle*>(pursuit->pursuitVehicle.Get());
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->AI(), nullptr);
    EXPECT_EQ(target->waypointPath.Get(), pursuit->waypointPath.Get());
    EXPECT_EQ(target->AI()->waypointsContainer.Get(), pursuit->waypointPath.Get());
    const glm::vec3 start = pursuit->defaultPosition;
    EXPECT_LT(glm::distance(start, glm::vec3(150, 0.6f, 10)), 0.1f);
    Steps(1);
    EXPECT_FALSE(target->CarController()->canControl);  // it waits for the countdown
    EXPECT_EQ(pursuit->percentage, 0.0f);
    UntilStarted();
    EXPECT_TRUE(target->CarController()->canControl);
    Seconds(5.0f);
    EXPECT_GT(glm::distance(target->transform().position(), start), 15.0f);  // fleeing along its path
    EXPECT_EQ(pursuit->currentTarget, target->transform().position());

    target->damageMP = 1.0f;
    struct Case {
        float relativeSpeed, impulse, damageAfter;
    };
    for (const Case& c : {Case{4.9f, 500000, 0}, Case{5, 10000, 1}, Case{12, 25000, 3.5f}}) {
        target->OnContactBegin(Hit(c.relativeSpeed, c.impulse));
        Steps(1);
        EXPECT_NEAR(target->damage, c.damageAfter, 1e-4f) << c.impulse;
        EXPECT_NEAR(pursuit->percentage, c.damageAfter, 1e-4f);
    }
    EXPECT_TRUE(gm->OnMission());
    // The hit that takes it over 100 wrecks it; the mission ends with the reward in that frame.
    target->damage = 99.5f;
    target->OnContactBegin(Hit(10, 10000));
    EXPECT_EQ(target->damage, 100.0f);
    EXPECT_FALSE(target->CarController()->canControl);
    Steps(1);
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(ToastText(), "Target Down!\nRewarded: $ 4000!");
    EXPECT_EQ(KAMO::GetMoney(), money + 4000);
    EXPECT_EQ(target->damage, 0.0f);  // disabling leaves it at rest, repaired
    EXPECT_EQ(pursuit->percentage, -1.0f);

    // A second run starts from the recorded start pose with no damage.
    Enter(pursuit);
    EXPECT_LT(glm::distance(target->transform().position(), start), 0.5f);
    EXPECT_EQ(target->damage, 0.0f);
    EXPECT_FALSE(target->CarController()->canControl);
    UntilStarted();
    // Damage clamped to exactly 100 without a wreck still ends the pursuit.
    target->damage = 150.0f;
    Steps(2);
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(KAMO::GetMoney(), money + 8000);
}

TEST_F(Missions, APursuitWithoutItsTargetLogsAndEndsOnlyByTheTimeLimit) {
    Load();
    // A pursuit mission that never had a target.
    rw::SceneObject* o = rw::SceneObject::Create("Empty Pursuit");
    o->SetActive(false);
    auto* empty = o->AddComponent<KAMO_MissionObjective_Pursuit>();
    empty->timeLimited = true;
    empty->time = 2.0f;
    empty->startMissionInstantly = false;
    empty->countDown = 1;
    rw::LogCapture log;
    Enter(empty);
    EXPECT_TRUE(log.Contains("Pursuit vehicle is not selected for the Empty Pursuit!", rw::LogLevel::Error));
    UntilStarted();
    Seconds(2.5f);
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(ToastText(), "Failed!");
    EXPECT_FALSE(o->activeSelf());

    // The scene's pursuit whose target was destroyed after it was set up: a new run, its start and its end are safe.
    auto* pursuit = Mission<KAMO_MissionObjective_Pursuit>();
    Enter(pursuit);
    UntilStarted();
    gm->MissionCompleted(false);
    rw::Object::Destroy(&pursuit->pursuitVehicle->object());
    Steps(1);
    const int money = KAMO::GetMoney();
    Enter(pursuit);
    UntilStarted();
    Seconds(1.0f);
    gm->MissionCompleted(false);
    Steps(1);
    EXPECT_FALSE(pursuit->object().activeSelf());
    EXPECT_EQ(KAMO::GetMoney(), money);
}

TEST_F(GameTest, EachObjectiveKindStartsWithItsOwnDefaults) {
    struct Case {
        AKAMO_Mission* mission;
        const char* startInfo;
        float time;
    };
    rw::SceneObject* o = rw::SceneObject::Create("Objectives");
    o->SetActive(false);
    const Case cases[] = {
        {o->AddComponent<KAMO_MissionObjective_Trailblazer>(), "Hit All Cones Before The Time Runs Out!", 10},
        {o->AddComponent<KAMO_MissionObjective_Checkpoint>(), "Pass All Checkpoints Before The Time Runs Out!", 15},
        {o->AddComponent<KAMO_MissionObjective_Race>(), "Win The Race!", 135},
        {o->AddComponent<KAMO_MissionObjective_Pursuit>(), "Take Him Out!", 135},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mission->misssionStartInfo, c.startInfo);
        EXPECT_EQ(c.mission->time, c.time);
        EXPECT_FALSE(c.mission->startMissionInstantly);
        EXPECT_TRUE(c.mission->timeLimited);
        EXPECT_EQ(c.mission->missionCompletedInfo, "Success!");
        EXPECT_EQ(c.mission->reward, 10000);
        EXPECT_EQ(c.mission->percentage, -1.0f);
        EXPECT_EQ(c.mission->percentageOver, 100.0f);
    }
}

// The City's authored missions: each template's gates, cones, waypoints and
// starts lie on the streets, it builds without a warning, starts through the
// gameplay manager and runs; the checkpoint runs pay out through their gates
// and the racers and the fleeing van get under way along their routes.
class CityMissions : public Missions {
protected:
    const city::Layout* layout = nullptr;
    void LoadCity() {
        engine.AddSubsystem(std::make_unique<rw::NavigationSystem>());
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("city")));
        Steps(1);
        gm = KAMO_GameplayManager::Instance();
        ASSERT_NE(gm, nullptr);
        UntilStarted();
        car = gm->PlayerCar();
        const CityBuilder* builder = rw::FindObjectOfType<CityBuilder>();
        ASSERT_TRUE(car && builder && builder->layout());
        layout = builder->layout();
    }
    // On a carriageway at road height.
    void ExpectOnRoad(const glm::vec3& p, float above, const std::string& what) const {
        EXPECT_TRUE(layout->OnRoad(p.x, p.z)) << what << " at " << p.x << ", " << p.z << " is off the streets";
        EXPECT_NEAR(p.y - layout->Height(p.x, p.z), above, 0.15f) << what;
    }
    AKAMO_Mission* Build(const std::string& name) {
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>(name);
        if (!tmpl) return nullptr;
        rw::SceneObject* o = rw::Instantiate(*tmpl, rw::SpawnOptions{});
        return o ? o->GetComponent<AKAMO_Mission>() : nullptr;
    }
    static std::vector<std::string> Templates(const std::string& prefix) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(std::string(ROADWEND_ASSET_DIR) + "/missions"))
            if (e.path().stem().string().starts_with(prefix)) names.push_back(e.path().stem().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(CityMissions, EveryTemplateLiesOnTheStreetsBuildsCleanlyAndStarts) {
    LoadCity();
    const std::vector<std::string> all = Templates("KAMO_Mission_");
    int races = 0, checkpoints = 0, cones = 0, pursuits = 0;
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        rw::LogCapture log;
        AKAMO_Mission* m = Build(name);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->object().activeSelf());  // inactive until started
        EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        ASSERT_TRUE(m->timeLimited);
        ASSERT_TRUE(m->rewardPlayer);
        EXPECT_GT(m->reward, 0);
        rw::SceneObject* start = m->transportToThisLocation.Get();
        ASSERT_NE(start, nullptr);
        ExpectOnRoad(start->transform().position(), 0.4f, "the start");
        for (auto* w : m->object().GetComponentsInChildren<ZEVO_Waypoint>(true))
            ExpectOnRoad(w->transform().position(), 0.5f, w->name());
        for (auto* g : m->object().GetComponentsInChildren<KAMO_MissionObjective_CheckpointItem>(true))
            ExpectOnRoad(g->transform().position(), 0.0f, g->name());
        for (auto* c : m->object().GetComponentsInChildren<KAMO_MissionObjective_TrailblazerItem>(true))
            ExpectOnRoad(c->transform().position(), 0.375f, c->name());
        for (auto* v : m->object().GetComponentsInChildren<AKAMO_Vehicle>(true))
            ExpectOnRoad(v->transform().position(), 0.6f, v->name());

        Enter(m);
        UntilStarted();
        Seconds(6.0f);
        EXPECT_TRUE(gm->OnMission());
        EXPECT_EQ(log.Count(rw::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
        if (auto* race = dynamic_cast<KAMO_MissionObjective_Race*>(m)) {
            ++races;
            EXPECT_EQ(race->racers.size(), 3u);
            EXPECT_GE(race->percentage, 1.0f);
            EXPECT_LE(race->percentage, 4.0f);
            for (const auto& r : race->racers) {
                const auto* p = r->GetComponent<KAMO_RacePositioner>();
                ASSERT_NE(p, nullptr);
                EXPECT_GT(p->totalDistance, 30.0f) << r->name() << " is not under way";
            }
        } else if (auto* run = dynamic_cast<KAMO_MissionObjective_Checkpoint*>(m)) {
            ++checkpoints;
            EXPECT_GE(run->checkpoints.size(), 6u);
            EXPECT_EQ(run->currentTarget, run->checkpoints[0]->transform().position());
        } else if (auto* slalom = dynamic_cast<KAMO_MissionObjective_Trailblazer*>(m)) {
            ++cones;
            EXPECT_GE(slalom->obstacles.size(), 8u);
            EXPECT_EQ(slalom->percentage, 0.0f);
        } else if (auto* chase = dynamic_cast<KAMO_MissionObjective_Pursuit*>(m)) {
            ++pursuits;
            ASSERT_NE(chase->pursuitVehicle.Get(), nullptr);
            EXPECT_GT(glm::distance(chase->pursuitVehicle->transform().position(), chase->defaultPosition), 20.0f);
            EXPECT_EQ(chase->currentTarget, chase->pursuitVehicle->transform().position());
        }
        gm->MissionCompleted(false);
        EXPECT_FALSE(m->object().activeSelf());
        rw::Object::Destroy(&m->object());
        Steps(1);
    }
    EXPECT_GE(races, 2);
    EXPECT_GE(checkpoints, 2);
    EXPECT_GE(cones, 1);
    EXPECT_GE(pursuits, 1);
}

TEST_F(CityMissions, TheCheckpointRunsPayOutThroughTheirGates) {
    LoadCity();
    for (const std::string& name : Templates("KAMO_Mission_Checkpoint_")) {
        SCOPED_TRACE(name);
        auto* run = dynamic_cast<KAMO_MissionObjective_Checkpoint*>(Build(name));
        ASSERT_NE(run, nullptr);
        const int money = KAMO::GetMoney();
        Enter(run);
        UntilStarted();
        for (const auto& g : run->checkpoints) {
            const rw::Transform& t = g->transform();
            ZEVO::Transport(car, t.position() + glm::vec3(0, 0.4f, 0), t.rotation());
            Steps(3);
        }
        EXPECT_FALSE(gm->OnMission());
        EXPECT_EQ(ToastText(), "Checkpoints Cleared!\nRewarded: $ " + std::to_string(run->reward) + "!");
        EXPECT_EQ(KAMO::GetMoney(), money + run->reward);
        rw::Object::Destroy(&run->object());
        Steps(1);
    }
}

TEST_F(CityMissions, EveryRacerDrivesItsRaceToTheFinishLine) {
    LoadCity();
    for (const std::string& name : Templates("KAMO_Mission_Race_")) {
        SCOPED_TRACE(name);
        auto* race = dynamic_cast<KAMO_MissionObjective_Race*>(Build(name));
        ASSERT_NE(race, nullptr);
        Enter(race);
        UntilStarted();
        // The player waits at the grid: the racers drive the whole route and the last one over the line ends it.
        int firstAt = -1, frames = 0;
        for (; frames < 7000 && gm->OnMission(); ++frames) {
            Steps(1);
            if (firstAt < 0 && race->remainingRacers < 3) firstAt = frames;
        }
        ASSERT_GE(firstAt, 0) << "no racer finished";
        std::printf("%s: first racer over the line after %.1f s, the last after %.1f s (limit %.0f s)\n", name.c_str(),
                    firstAt * rwtest::kTestStep, frames * rwtest::kTestStep, race->time);
        EXPECT_FALSE(gm->OnMission());
        EXPECT_EQ(ToastText(), "Failed!");
        for (const auto& r : race->racers)
            EXPECT_TRUE(r->finished) << r->name() << " stopped at " << r->transform().position().x << ", "
                                     << r->transform().position().z;
        EXPECT_LT(frames * rwtest::kTestStep, race->time);  // the field finishes well inside the limit
        rw::Object::Destroy(&race->object());
        Steps(1);
    }
}

TEST_F(CityMissions, ThePursuitVanFleesRoundItsLoop) {
    LoadCity();
    auto* chase = dynamic_cast<KAMO_MissionObjective_Pursuit*>(Build("KAMO_Mission_Pursuit_1"));
    ASSERT_NE(chase, nullptr);
    Enter(chase);
    UntilStarted();
    AKAMO_Vehicle* van = chase->pursuitVehicle.Get();
    ASSERT_NE(van, nullptr);
    // A minute on the run with nobody after it: it keeps going along the path.
    float travelled = 0.0f;
    glm::vec3 last = van->transform().position();
    for (int f = 0; f < 3000; ++f) {
        Steps(1);
        travelled += glm::distance(van->transform().position(), last);
        last = van->transform().position();
    }
    std::printf("Pursuit van: %.0f m in 60 s, damage %.1f\n", travelled, van->damage);
    EXPECT_GT(travelled, 700.0f);
    EXPECT_GT(van->AI()->currentWaypointIndex, 20);
    EXPECT_TRUE(gm->OnMission());
    EXPECT_TRUE(van->IsAlive());
}

}  // namespace
}  // namespace gametest
