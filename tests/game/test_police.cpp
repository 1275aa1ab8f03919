// The player car's damage, felony, busting, fine and reset key, and the police:
// chasing, busting, siren and light bar, damage and restore, health bar and smoke.
#include <cmath>
#include <functional>

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "ai/ZEVO_Waypoint.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/AI/KAMO_AI_Cop.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_CopsManager.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_SpawnPoint.hpp"
#include "game/Misc/KAMO_EngineSmoke.hpp"
#include "game/Misc/KAMO_HealthBar.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "tests/game/GameTest.hpp"
#include "tests/game/TestDriver.hpp"
#include "vehicle/Base/ZEVO_Inputs.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Others/ZEVO_PoliceLights.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

// Drives a car through an input record handed to its input module every frame;
// control itself stays with the game.

namespace gametest {
namespace {

class Police : public GameTest {
protected:
    KAMO_GameplayManager* gm = nullptr;
    KAMO_Player* player = nullptr;
    ZEVO_CarController* car = nullptr;
    KAMO_AI_Cop* cop = nullptr;

    // Loads the police ground and runs until the countdown has given the car control.
    void Load() {
        engine.AddSubsystem(std::make_unique<rw::NavigationSystem>());
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("police_test")));
        Steps(1);
        gm = KAMO_GameplayManager::Instance();
        ASSERT_NE(gm, nullptr);
        for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        Steps(2);
        player = gm->player.Get();
        car = gm->PlayerCar();
        cop = rw::FindObjectOfType<KAMO_AI_Cop>();
        ASSERT_TRUE(player && car && cop);
        ASSERT_TRUE(car->canControl);
    }
    // Puts the player's car at a point on the ground, at rest, facing +Z.
    void PlacePlayer(const glm::vec3& at) {
        ZEVO::Transport(car, at + glm::vec3(0, 0.1f, 0), glm::quat(1, 0, 0, 0));
        Seconds(0.5f);
    }
    static rw::Contact Hit(float relativeSpeed, float impulse, rw::Collider* other = nullptr) {
        rw::Contact c;
        c.relativeVelocity = glm::vec3(0, 0, relativeSpeed);
        c.impulse = glm::vec3(impulse, 0, 0);
        c.collider = other;
        return c;
    }
    static std::string ToastText() {
        KAMO_UI_Informer* informer = KAMO_UI_Informer::Instance();
        return informer && informer->infoText ? informer->infoText->text : std::string();
    }
};

TEST_F(Police, ContactsDamageThePlayerByImpulseAndHittingAPoliceCarRaisesFelony) {
    Load();
    rw::Collider* copCollider = cop->GetComponent<rw::Collider>();
    ASSERT_NE(copCollider, nullptr);
    struct Case {
        float relativeSpeed, impulse;
        bool fromCop;
        float felonyBefore, damageAfter, felonyAfter;
    };
    const Case cases[] = {
        {4.9f, 30000, true, 0, 0, 0},  // too slow: nothing at all
        {10, 30000, false, 0, 10, 0},  // 30000 / 3000
        {10, 6000, true, 0, 2, 25},    // a police car: 25 below 25
        {10, 6000, true, 25, 2, 35},   // then 10 more
        {10, 6000, true, 95, 2, 100},  // clamped by the next frame
    };
    for (const Case& c : cases) {
        player->damage = 0;
        player->felony = c.felonyBefore;
        player->OnContactBegin(Hit(c.relativeSpeed, c.impulse, c.fromCop ? copCollider : nullptr));
        Steps(1);
        EXPECT_NEAR(player->damage, c.damageAfter, 1e-3f) << c.impulse << " at " << c.relativeSpeed;
        EXPECT_NEAR(player->felony, c.felonyAfter, 1e-3f) << c.felonyBefore;
    }

    // Ten hits of 30000 wreck the car: control is gone and the wreck is announced once.
    player->damage = 0;
    int wrecked = 0;
    KAMO_Events::OnLocalPlayerWrecked.Subscribe(this, [&](KAMO_Player*) { ++wrecked; });
    for (int i = 0; i < 9; ++i) player->OnContactBegin(Hit(10, 30000));
    EXPECT_TRUE(player->Alive());
    EXPECT_EQ(wrecked, 0);
    player->OnContactBegin(Hit(10, 30000));
    player->OnContactBegin(Hit(10, 30000));
    KAMO_Events::OnLocalPlayerWrecked.UnsubscribeOwner(this);
    EXPECT_EQ(player->damage, 100.0f);
    EXPECT_FALSE(player->Alive());
    EXPECT_EQ(wrecked, 1);
    EXPECT_FALSE(car->canControl);
}

TEST_F(Police, FelonyGrowsOncePerFrameWithTheSpellWhileSpeedingNearPolice) {
    Load();
    const float dt = rw::Time::deltaTime();
    ASSERT_NEAR(dt, rwtest::kTestStep, 1e-6f);
    const int frames = static_cast<int>(std::lround(5.0f / dt));
    // Each frame adds the spell's length so far, not scaled by the frame time.
    const float expected = player->felonyMultiplier * dt * frames * (frames + 1) / 2.0f;
    for (bool near : {false, true}) {
        player->felony = 0;
        player->speedingTime = 0;
        for (int i = 0; i < frames; ++i) {
            car->speed = 90.0f;
            player->policeNearby = near;
            player->inPursue = false;
            player->Scores();
        }
        EXPECT_NEAR(player->felony, near ? expected : 0.0f, 1e-2f) << near;
    }
    EXPECT_GT(player->score_Speed, 0.0f);  // 2 s of speeding earn the speed score
}

TEST_F(Police, ThePoliceChaseFromFelony25WithinTheirRadiusWithSirenAndLights) {
    Load();
    // The police car 40 m ahead is within its 100 m radius.
    EXPECT_TRUE(player->PoliceNearby());
    ZEVO_PoliceLights* bar = cop->policeSiren.Get();
    rw::AudioSource* siren = cop->sirenAudio.Get();
    ASSERT_TRUE(bar && siren);
    player->felony = 24.9f;
    Seconds(0.5f);
    EXPECT_FALSE(cop->InPursue());
    EXPECT_EQ(bar->sirenMode, ZEVO_PoliceLights::SirenMode::Off);
    EXPECT_FALSE(siren->enabled());
    EXPECT_TRUE(cop->AI()->stopNow);  // nothing to chase: it stands still

    player->felony = 25.0f;
    Seconds(0.5f);
    ASSERT_TRUE(cop->InPursue());
    EXPECT_EQ(cop->targetChase.Get(), player);
    EXPECT_TRUE(player->inPursue);
    EXPECT_EQ(cop->AI()->target.Get(), &player->object());
    EXPECT_EQ(bar->sirenMode, ZEVO_PoliceLights::SirenMode::On);
    EXPECT_TRUE(siren->enabled());
    EXPECT_TRUE(siren->isPlaying());

    // Beyond the radius the chase ends.
    player->felony = 60.0f;
    PlacePlayer(cop->transform().position() + glm::vec3(0, 0, -120));
    EXPECT_FALSE(cop->InPursue());
    EXPECT_FALSE(player->PoliceNearby());
    EXPECT_EQ(bar->sirenMode, ZEVO_PoliceLights::SirenMode::Off);
}

TEST_F(Police, BustingNearAStoppedPlayerBustsInFiveSecondsAndTheFineIsPaidFromTheSave) {
    Load();
    PlacePlayer(cop->transform().position() + glm::vec3(-4, 0, -8));
    int busted = 0, released = 0;
    KAMO_Events::OnLocalPlayerBusted.Subscribe(this, [&](KAMO_Player*) { ++busted; });
    KAMO_Events::OnLocalPlayerReleased.Subscribe(this, [&](KAMO_Player*) { ++released; });
    player->felony = 30.0f;
    Seconds(4.5f);
    EXPECT_EQ(busted, 0);
    EXPECT_NEAR(player->busting, 90.0f, 3.0f);  // 20 a second
    Seconds(1.0f);
    EXPECT_EQ(busted, 1);
    EXPECT_TRUE(player->busted);
    EXPECT_FALSE(car->canControl);
    EXPECT_EQ(player->busting, 0.0f);  // held at 0 while control is away
    const float fine = player->policeFineMoney;
    EXPECT_GT(fine, 50.0f);  // felony × 0.02 × 30 a second while chased with the police near

    // Paying takes the whole fine from the saved money, which may go below zero, and releases the car.
    KAMO::ChangeMoney(-KAMO::GetMoney() + 10);
    gm->PayFineToBeFree();
    Steps(2);
    KAMO_Events::OnLocalPlayerBusted.UnsubscribeOwner(this);
    KAMO_Events::OnLocalPlayerReleased.UnsubscribeOwner(this);
    EXPECT_EQ(KAMO::GetMoney(), 10 - static_cast<int>(std::trunc(fine)));
    ASSERT_TRUE(SaveText().has_value());
    EXPECT_NE(SaveText()->find("\"playerMoney\": " + std::to_string(10 - static_cast<int>(std::trunc(fine)))),
              std::string::npos)
        << *SaveText();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(player->busted);
    EXPECT_EQ(player->felony, 0.0f);
    EXPECT_TRUE(car->canControl);
    EXPECT_EQ(player->policeFineMoney, fine);  // the fine is kept for the scene
    Seconds(0.5f);
    EXPECT_FALSE(cop->InPursue());  // felony 0: the chase is dropped
}

TEST_F(Police, TheResetKeyLiftsSlowCarsOnceEveryTwoSecondsAndAHeldKeyReturnsToTheSpawn) {
    Load();
    rw::InputDevice* kb = rw::Input::AddDevice("Keyboard");
    auto press = [&](float seconds) {
        kb->SetControl("r", 1);
        Seconds(seconds);
        kb->SetControl("r", 0);
        Steps(1);
    };
    // One press of R; whether it lifted the car.
    auto lifted = [&] {
        const float before = car->transform().position().y;
        kb->SetControl("r", 1);
        Steps(1);
        const float after = car->transform().position().y;
        kb->SetControl("r", 0);
        Steps(1);
        return after - before > 1.5f;
    };
    PlacePlayer(glm::vec3(30, 0, 0));
    Seconds(1.0f);

    // Above 25 km/h nothing happens.
    car->Rigid()->SetVelocity(glm::vec3(0, 0, 30.0f / 3.6f));
    Steps(1);
    EXPECT_FALSE(lifted());
    Seconds(3.0f);
    PlacePlayer(glm::vec3(30, 0, 0));
    Seconds(1.0f);
    // Slow: lifted 2 m upright; again within 2 s: nothing; after 2 s: lifted again.
    EXPECT_TRUE(lifted());
    Seconds(0.5f);
    EXPECT_FALSE(lifted());
    Seconds(2.5f);
    EXPECT_TRUE(lifted());
    Seconds(2.5f);

    // While the police are busting the player: the message, and nothing moves.
    player->busting = 50.0f;
    player->inPursue = true;
    EXPECT_FALSE(lifted());
    EXPECT_EQ(ToastText(), "You can't reset the vehicle in pursue!");
    player->busting = 0.0f;

    // Three separate one-second holds add up to the hard reset.
    player->resettedTimeForHardReset = 0.0f;
    Seconds(2.5f);
    press(1.0f);
    Seconds(2.5f);
    press(1.0f);
    Seconds(2.5f);
    press(1.05f);
    Steps(2);
    const glm::vec3 spawn = gm->spawnPoint->transform().position();
    const glm::vec3 at = car->transform().position();
    EXPECT_LT(glm::length(glm::vec2(at.x - spawn.x, at.z - spawn.z)), 1.0f) << at.x << "," << at.z;
    EXPECT_LT(player->resettedTimeForHardReset, 0.1f);  // set back to 0; only the frames held since count
}

TEST_F(Police, APoliceCarChasesAMovingPlayerAndBustsItWhenItStops) {
    Load();
    // The police car starts 30 m behind the player, who drives off at 40 km/h, then stops.
    ZEVO::Transport(cop->CarController(), glm::vec3(0, 0.6f, -30), glm::quat(1, 0, 0, 0));
    player->felony = 40.0f;
    float elapsed = 0.0f;
    auto* d = car->object().AddComponent<GameTestDriver>();
    d->car = car;
    d->drive = [&](ZEVO_CarController& c, ZEVO_Inputs& in) {
        elapsed += rw::Time::deltaTime();
        const bool go = elapsed < 8.0f;
        in.throttleInput = go ? std::clamp((40.0f - c.speed) / 8.0f, 0.0f, 1.0f) : 0.0f;
        in.brakeInput = go ? 0.0f : (c.speed > 1.0f ? 1.0f : 0.0f);
        in.handbrakeInput = go ? 0.0f : 1.0f;
        in.steerInput = std::clamp(-0.2f * c.transform().position().x, -1.0f, 1.0f);
    };
    const glm::vec3 copStart = cop->transform().position();
    int busted = 0;
    KAMO_Events::OnLocalPlayerBusted.Subscribe(this, [&](KAMO_Player*) { ++busted; });
    for (int i = 0; i < 40 * 10 && !busted; ++i) Seconds(0.1f);
    KAMO_Events::OnLocalPlayerBusted.UnsubscribeOwner(this);
    EXPECT_GT(car->transform().position().z, 40.0f);
    EXPECT_GT(glm::distance(cop->transform().position(), copStart), 40.0f);
    EXPECT_EQ(busted, 1);
    EXPECT_LT(glm::distance(cop->transform().position(), car->transform().position()), 15.0f);
}

TEST_F(Police, PoliceCarsTakeDamageAreRestoredOnceNobodyIsNearAndShowHealthAndSmoke) {
    Load();
    cop->OnContactBegin(Hit(4.9f, 60000));
    EXPECT_EQ(cop->damage, 0.0f);
    float collided = 0;
    KAMO_Events::OnCollision.Subscribe(this, [&](float impulse) { collided = impulse; });
    cop->OnContactBegin(Hit(10, 6000));
    KAMO_Events::OnCollision.UnsubscribeOwner(this);
    EXPECT_NEAR(cop->damage, 5.0f, 1e-4f);
    EXPECT_EQ(collided, 6000.0f);

    // Health bar and smoke come from the settings' templates.
    KAMO_HealthBar* bar = cop->HealthBar();
    KAMO_EngineSmoke* smoke = cop->EngineSmoke();
    ASSERT_TRUE(bar && smoke && bar->damageSlider.Get() && smoke->engineSmokeParticle.Get());
    struct Case {
        float damage;
        bool smokes;
        float rate;
        float health;
    };
    const Case cases[] = {{0, false, 10, 1.0f}, {60, false, 64, 0.4f}, {80, true, 82, 0.2f}};
    for (const Case& c : cases) {
        cop->damage = c.damage;
        Steps(1);
        EXPECT_EQ(smoke->engineSmokeParticle->isEmitting(), c.smokes) << c.damage;
        EXPECT_NEAR(smoke->EmissionRate(), c.rate, 1e-3f) << c.damage;
        EXPECT_NEAR(bar->damageSlider->value, c.health, 1e-4f) << c.damage;
    }
    EXPECT_NEAR(bar->transform().position().y, cop->transform().position().y + bar->positionOffset.y, 1e-3f);

    // Wrecked next to the player it stays wrecked; with the player 250 m away it is repaired, lifted and drives.
    cop->OnContactBegin(Hit(10, 120000));
    EXPECT_EQ(cop->damage, 100.0f);
    EXPECT_FALSE(cop->CarController()->canControl);
    Seconds(1.0f);
    EXPECT_EQ(cop->damage, 100.0f);
    const glm::vec3 wreckAt = cop->transform().position();
    ZEVO::Transport(car, wreckAt + glm::vec3(0, 0.1f, -250), glm::quat(1, 0, 0, 0));
    Steps(1);
    EXPECT_EQ(cop->damage, 0.0f);
    EXPECT_GT(cop->transform().position().y - wreckAt.y, 1.5f);  // lifted 2 m

    // The bar and the smoke are switched with the police car.
    cop->object().SetActive(false);
    EXPECT_FALSE(bar->object().activeSelf());
    EXPECT_FALSE(smoke->object().activeSelf());
    cop->object().SetActive(true);
    EXPECT_TRUE(bar->object().activeSelf());
    EXPECT_TRUE(smoke->object().activeSelf());
    EXPECT_TRUE(cop->CarController()->canControl);
}

TEST_F(Police, APoliceCarWithoutSirenLightBarOrDamageModuleWarnsOnceAndStillWorks) {
    Load();
    rw::LogCapture log;
    cop->policeSiren = nullptr;
    cop->sirenAudio = nullptr;
    rw::Object::Destroy(cop->CarController()->Damage());
    Steps(1);
    ASSERT_EQ(cop->CarController()->Damage(), nullptr);
    player->felony = 30.0f;
    Seconds(1.0f);
    EXPECT_TRUE(cop->InPursue());
    EXPECT_EQ(log.Count("Police siren is not selected on the"), 1);
    EXPECT_EQ(log.Count("Siren audio is not selected on the"), 1);
    cop->damage = 100.0f;
    PlacePlayer(cop->transform().position() + glm::vec3(0, 0, -250));
    cop->damage = 100.0f;
    Steps(3);
    EXPECT_EQ(cop->damage, 0.0f);
    EXPECT_EQ(log.Count("has no damage component"), 1);
}

TEST_F(Police, TheClosestWaypointIsTheNearestOfThePathAndNoPathIsLogged) {
    Load();
    ZEVO_AI* driver = cop->AI();
    ASSERT_NE(driver, nullptr);
    rw::LogCapture log;
    driver->currentWaypointIndex = 3;
    cop->GetClosestWaypoint();
    EXPECT_TRUE(log.Contains(
        "Waypoint Path is not selected on the " + cop->object().name() + ". Can't get the closest waypoint...",
        rw::LogLevel::Error));
    EXPECT_EQ(driver->currentWaypointIndex, 0);

    // Points 60 m behind, 5 m beside and 5 m ahead of the car: the first of the equally near ones wins.
    rw::SceneObject* path = rw::SceneObject::Create("Path");
    const glm::vec3 at = cop->transform().position();
    for (const glm::vec3& offset : {glm::vec3(0, 0, -60), glm::vec3(5, 0, 0), glm::vec3(0, 0, 5)}) {
        rw::SceneObject* w = rw::SceneObject::Create("Waypoint");
        w->transform().SetParent(&path->transform());
        w->transform().SetPosition(at + offset);
        w->AddComponent<ZEVO_Waypoint>();
    }
    auto* container = path->AddComponent<ZEVO_AIWaypointsContainer>();
    container->GetAllWaypoints();
    cop->waypointPath = container;
    cop->GetClosestWaypoint();
    EXPECT_EQ(driver->currentWaypointIndex, 1);
}

TEST_F(Police, TheCitysPoliceTemplateListsWiredPoliceCars) {
    rw::LogCapture log;
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("KAMO_Cops");
    ASSERT_NE(tmpl, nullptr);
    rw::SceneObject* root = rw::Instantiate(*tmpl);
    ASSERT_NE(root, nullptr);
    Steps(1);
    auto* manager = root->GetComponent<KAMO_CopsManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->allCops.size(), 6u);
    for (const auto& r : manager->allCops) {
        KAMO_AI_Cop* c = r.Get();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->policeSiren.Get() && c->sirenAudio.Get() && c->AI()) << c->object().name();
        EXPECT_EQ(c->sirenAudio->clip ? c->sirenAudio->clip->name() : "", "Car_Siren");
    }
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
}

}  // namespace
}  // namespace gametest
