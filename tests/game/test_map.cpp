// The game camera's mission arrow, the heading-up minimap with its icons, the
// map renderer's icon placement and the lens-flare dimming.
#include <cmath>

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Components.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Minimap.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/AI/KAMO_AI_Cop.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Cameras/KAMO_Camera.hpp"
#include "game/Cameras/KAMO_Minimap_Camera.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_MinimapManager.hpp"
#include "game/Misc/KAMO_ArrowIndicator.hpp"
#include "game/Misc/KAMO_LensFlare.hpp"
#include "game/Misc/KAMO_MinimapItem.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "tests/game/GameTest.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace gametest {
namespace {

// Heading of a direction in degrees (0 = +Z, 90 = +X), in [0, 360).
float Heading(const glm::vec3& d) { return rw::Mathf::Repeat(std::atan2(d.x, d.z) * rw::Mathf::Rad2Deg, 360.0f); }
float AngleBetween(float a, float b) { return std::abs(rw::Mathf::DeltaAngle(a, b)); }

class Map : public GameTest {
protected:
    KAMO_GameplayManager* gm = nullptr;
    ZEVO_CarController* car = nullptr;
    KAMO_Player* player = nullptr;

    // The gameplay ground with its camera (given the game camera add-on), run until the car may be driven.
    void Load() {
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("gameplay_test")));
        Steps(1);
        gm = KAMO_GameplayManager::Instance();
        ASSERT_NE(gm, nullptr);
        for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        Steps(2);
        car = gm->PlayerCar();
        player = gm->player.Get();
        ASSERT_TRUE(car && player && car->canControl);
    }
    KAMO_Camera* AddGameCamera() {
        ZEVO_Camera* zc = rw::FindObjectOfType<ZEVO_Camera>();
        EXPECT_NE(zc, nullptr);
        return zc ? zc->object().AddComponent<KAMO_Camera>() : nullptr;
    }
    // A mission being played, with its target.
    AKAMO_Mission* PlayMission(const glm::vec3& target) {
        rw::SceneObject* o = rw::SceneObject::Create("Map Test Mission");
        auto* m = o->AddComponent<KAMO_MissionObjective_Free>();
        m->currentTarget = target;
        gm->currentMission = m;
        return m;
    }
    void Place(const glm::vec3& at, float headingDeg) {
        ZEVO::Transport(car, at, rw::Mathf::Euler(0.0f, headingDeg, 0.0f));
        Steps(3);
    }
};

TEST_F(Map, TheArrowTurnsTowardTheMissionTargetAndHidesWithoutOne) {
    Load();
    KAMO_Camera* kc = AddGameCamera();
    ASSERT_NE(kc, nullptr);
    Steps(1);
    KAMO_ArrowIndicator* arrow = kc->ArrowIndicator();
    ASSERT_NE(arrow, nullptr) << "made from the settings' arrow template";
    ASSERT_NE(arrow->root.Get(), nullptr);
    EXPECT_TRUE(arrow->root->GetComponent<rw::Camera>()) << "it rides with the camera";
    EXPECT_FALSE(arrow->object().activeSelf()) << "free roam: no arrow";

    // Targets to the east, to the west and far ahead: the arrow's heading follows each.
    const glm::vec3 c = car->transform().position();
    for (const glm::vec3& offset : {glm::vec3(120, 0, 10), glm::vec3(-150, 0, 40), glm::vec3(0, 0, 400)}) {
        AKAMO_Mission* m = PlayMission(c + offset);
        Seconds(2.0f);
        ASSERT_TRUE(arrow->object().activeSelf()) << "on a mission with a target and control";
        const glm::vec3 at = arrow->transform().position();
        EXPECT_LT(AngleBetween(Heading(arrow->transform().forward()), Heading(m->currentTarget - at)), 4.0f)
            << "offset " << offset.x << "," << offset.z;
        // Never tipped by more than 20°, never rolled.
        const glm::vec3 e = arrow->transform().eulerAngles();
        EXPECT_LE(rw::Mathf::DeltaAngle(0.0f, e.x), 20.01f);
        EXPECT_NEAR(rw::Mathf::DeltaAngle(0.0f, e.z), 0.0f, 0.01f);
        // It floats ahead of and above the camera.
        rw::Transform& cam = arrow->root->transform();
        EXPECT_GT(glm::dot(at - cam.position(), cam.forward()), 3.5f);
        EXPECT_GT(at.y - cam.position().y, 0.5f);
    }
    // A target exactly at the origin counts as none.
    gm->currentMission->currentTarget = glm::vec3(0.0f);
    Steps(1);
    EXPECT_FALSE(arrow->object().activeSelf());
    EXPECT_EQ(arrow->target, glm::vec3(0.0f));
    // During a countdown (no control) it hides, and shows again once the car may move.
    gm->currentMission->currentTarget = c + glm::vec3(50, 0, 50);
    gm->StartMission(1.0f);
    Steps(3);
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(arrow->object().activeSelf());
    Seconds(1.2f);
    EXPECT_TRUE(car->canControl);
    EXPECT_TRUE(arrow->object().activeSelf());
    // A wide field of view brings it up to 1 m closer.
    ZEVO_Camera* zc = kc->ZEVOCamera();
    zc->targetFieldOfView = 40.0f;
    Steps(1);
    EXPECT_NEAR(arrow->extraOffset.z, 0.0f, 1e-6f);
    zc->targetFieldOfView = 70.0f;
    Steps(1);
    EXPECT_NEAR(arrow->extraOffset.z, -1.0f, 1e-6f);
}

TEST_F(Map, AnUnsetArrowAMissingCameraOrRootSkipTheStepAndLogOnce) {
    Load();
    // The settings asset is shared by the whole run: the templates taken away here are put back.
    auto settings = KAMO_Settings::Instance();
    const auto arrowTemplate = settings->arrowForPlayer;
    const auto cameraTemplate = settings->minimapCamera;
    {
        settings->arrowForPlayer = nullptr;
        rw::LogCapture log;
        KAMO_Camera* kc = AddGameCamera();
        PlayMission(car->transform().position() + glm::vec3(0, 0, 100));
        Steps(20);
        EXPECT_EQ(kc->arrowIndicator.Get(), nullptr);
        EXPECT_EQ(log.Count("Arrow indicator couldn't be made"), 1);
        rw::Object::Destroy(kc);
        Steps(1);
    }
    settings->arrowForPlayer = arrowTemplate;
    {
        // The add-on on an object with a camera but no vehicle camera.
        rw::LogCapture log;
        rw::SceneObject* rig = rw::SceneObject::Create("Bare Rig");
        rw::SceneObject::Create("Cam", &rig->transform())->AddComponent<rw::Camera>();
        auto* kc = rig->AddComponent<KAMO_Camera>();
        Steps(20);
        EXPECT_EQ(log.Count("Vehicle camera couldn't be found"), 1);
        ASSERT_NE(kc->arrowIndicator.Get(), nullptr);
        EXPECT_EQ(kc->arrowIndicator->target, glm::vec3(0.0f)) << "never aimed";
    }
    {
        // An arrow with neither a root nor a parent.
        rw::LogCapture log;
        rw::SceneObject::Create("Loose Arrow")->AddComponent<KAMO_ArrowIndicator>();
        Steps(20);
        EXPECT_EQ(
            log.Count("Root couldn't found for this Loose Arrow, please select root of this arrow indicator item!"), 1);
    }
    {
        // A minimap manager without a camera template or a camera below it.
        settings->minimapCamera = nullptr;
        rw::LogCapture log;
        rw::SceneObject::Create("Minimap Manager")->AddComponent<KAMO_MinimapManager>();
        Steps(20);
        EXPECT_EQ(log.Count("Minimap camera is not selected on the Minimap Manager! Please select the minimap camera "
                            "if you're going to use it..."),
                  1);
    }
    settings->minimapCamera = cameraTemplate;
}

TEST_F(Map, TheMinimapFollowsTheCarHeadingUpAndItsIconsTurnWithIt) {
    Load();
    auto* mm = rw::SceneObject::Create("Minimap Manager")->AddComponent<KAMO_MinimapManager>();
    Steps(2);
    KAMO_Minimap_Camera* mc = mm->MinimapCamera();
    ASSERT_NE(mc, nullptr) << "made from the settings' template";
    ASSERT_NE(mc->Cam(), nullptr);
    EXPECT_TRUE(mc->Cam()->orthographic);
    EXPECT_EQ(mc->object().transform().parent(), &mm->transform());

    // The map shown by a map renderer on a screen canvas.
    rw::RectTransform* root = rw::CreateUIObject("Map Canvas", nullptr);
    root->object().AddComponent<rw::Canvas>();
    rw::RectTransform* view = rw::CreateUIObject("Minimap", &root->transform());
    view->sizeDelta = {200, 200};
    auto* renderer = view->object().AddComponent<rw::MapRenderer>();
    renderer->SetMapCamera(mc->GetComponent<rw::MapCamera>());
    ASSERT_NE(renderer->MapCameraShown(), nullptr);
    // A marker east of where the car will stand.
    const glm::vec3 spot(0, 0.1f, 0);
    rw::SceneObject* marker = rw::SceneObject::Create("Marker");
    marker->transform().SetPosition(spot + glm::vec3(40, 0, 0));
    auto* markerItem = marker->AddComponent<rw::MapItem>();
    markerItem->rotateIcon = false;
    Steps(1);
    view->Refresh();
    rw::MapItem* playerIcon = car->object().GetComponentInChildren<rw::MapItem>(true);
    ASSERT_NE(playerIcon, nullptr) << "the player's car template carries its icon";

    struct Case {
        float heading;       // car heading, degrees
        glm::vec2 markerAt;  // where the marker shows (sign of local x and y, 0: near the centre line)
    };
    for (const Case& k : {Case{90, {0, 1}}, Case{0, {1, 0}}, Case{270, {0, -1}}}) {
        Place(spot, k.heading);
        const glm::vec3 e = mc->transform().eulerAngles();
        EXPECT_NEAR(e.x, 90.0f, 0.01f) << "straight down";
        EXPECT_LT(AngleBetween(e.y, k.heading), 0.5f) << "heading-up";
        const glm::vec3 p = mc->transform().position(), c = car->transform().position();
        EXPECT_NEAR(p.y - c.y, 100.0f, 0.01f);
        EXPECT_NEAR(glm::length(glm::vec2(p.x - c.x, p.z - c.z)), 0.0f, 0.01f);

        glm::vec2 local;
        float angle = 0;
        ASSERT_TRUE(renderer->IconPlacement(*playerIcon, local, angle));
        EXPECT_NEAR(glm::length(local), 0.0f, 1.0f) << "the car sits in the middle";
        EXPECT_NEAR(rw::Mathf::DeltaAngle(0.0f, angle), 0.0f, 1.0f) << "and its arrow points up";
        ASSERT_TRUE(renderer->IconPlacement(*markerItem, local, angle)) << "heading " << k.heading;
        for (int axis = 0; axis < 2; ++axis) {
            if (k.markerAt[axis] == 0) EXPECT_NEAR(local[axis], 0.0f, 2.0f);
            else EXPECT_GT(local[axis] * k.markerAt[axis], 20.0f);
        }
    }
    // The drawn map: the camera's picture and the icons over it.
    EXPECT_GT(rw::UISystem::DrawCanvases(), 2);
}

TEST_F(Map, EveryVehicleGetsOneIconOfItsKindOnItsFirstActiveFrame) {
    Load();
    auto* mm = rw::SceneObject::Create("Minimap Manager")->AddComponent<KAMO_MinimapManager>();
    Steps(2);
    EXPECT_TRUE(mm->IsRegistered(car));
    EXPECT_EQ(car->object().GetComponentsInChildren<rw::MapItem>(true).size(), 1u) << "no second icon";

    auto spawn = [&](const char* name, const glm::vec3& at) {
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>(name);
        EXPECT_TRUE(tmpl) << name;
        rw::SpawnOptions opts;
        opts.position = at;
        return tmpl ? rw::Instantiate(*tmpl, opts) : nullptr;
    };
    // A computer car without an icon of its own gets the opponent icon.
    rw::SceneObject* other = spawn("Roadwend_Coupe", car->transform().position() + glm::vec3(8, 0.3f, 0));
    ASSERT_NE(other, nullptr);
    Steps(1);
    auto icons = other->GetComponentsInChildren<rw::MapItem>(true);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->icon.sprite, "MapIcon_Dot");
    ASSERT_NE(icons[0]->GetComponent<KAMO_MinimapItem>(), nullptr);
    Steps(1);
    EXPECT_NEAR(icons[0]->transform().position().y - other->transform().position().y, 25.0f, 0.05f);
    // The police car template carries the police icon (police cars are computer-driven and so never
    // listed by the vehicle package; the icon still shows on every map).
    rw::SceneObject* cop = spawn("KAMO_Car_Police", car->transform().position() + glm::vec3(-8, 0.3f, 0));
    ASSERT_NE(cop, nullptr);
    Steps(2);
    icons = cop->GetComponentsInChildren<rw::MapItem>(true);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->icon.color, glm::vec4(0.25f, 0.55f, 1, 1));

    // A listed police car (a player-driveable body marked as police) without an icon of its own gets
    // the police icon on its first active frame.
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Coupe");
    ASSERT_TRUE(tmpl);
    rw::SpawnOptions opts;
    opts.position = car->transform().position() + glm::vec3(0, 0.3f, 12);
    rw::SceneObject* lateCop = rw::Instantiate(*tmpl, opts);
    ASSERT_NE(lateCop, nullptr);
    auto* lateCar = lateCop->GetComponent<ZEVO_CarController>();
    lateCop->SetActive(false);
    lateCop->AddComponent<KAMO_AI_Cop>();
    Steps(2);
    EXPECT_FALSE(mm->IsRegistered(lateCar));
    EXPECT_TRUE(lateCop->GetComponentsInChildren<rw::MapItem>(true).empty());
    lateCop->SetActive(true);
    Steps(1);
    EXPECT_TRUE(mm->IsRegistered(lateCar));
    icons = lateCop->GetComponentsInChildren<rw::MapItem>(true);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->icon.color, glm::vec4(0.25f, 0.55f, 1, 1));
}

TEST(LensFlare, TheFlareFadesWithTheViewingAngleAndTheDistance) {
    struct Case {
        float angle, distance, factor;
    };
    for (const Case& k : {Case{50, 300, 0.125f}, Case{110, 300, 0.0f}, Case{0, 900, 1.5f}, Case{0, 10, 1.5f},
                          Case{50, 600, 0.0f}, Case{100, 10, 0.0f}}) {
        // The light at the origin shines along +Z; the camera sits `angle` off that axis.
        const float a = k.angle * rw::Mathf::Deg2Rad;
        const glm::vec3 cam(std::sin(a) * k.distance, 0, std::cos(a) * k.distance);
        EXPECT_NEAR(std::max(KAMO_FlareBrightness(glm::vec3(0), glm::vec3(0, 0, 1), cam, 1.5f), 0.0f), k.factor, 1e-4f)
            << k.angle << "° at " << k.distance << " m";
    }
}

TEST_F(Map, LensFlaresScaleTheLightsIntensityAgainstTheirCamera) {
    Load();
    rw::Camera* main = rw::Camera::main();
    ASSERT_NE(main, nullptr);
    Steps(1);
    const glm::vec3 camPos = main->transform().position();
    auto make = [&](auto* dummy) {
        using T = std::remove_pointer_t<decltype(dummy)>;
        rw::SceneObject* o = rw::SceneObject::Create("Lamp");
        o->SetActive(false);
        // 300 m away, shining 50° off the camera.
        const float a = 50.0f * rw::Mathf::Deg2Rad;
        o->transform().SetPosition(camPos + glm::vec3(std::sin(a), 0, std::cos(a)) * 300.0f);
        o->transform().SetRotation(rw::Mathf::LookRotation(camPos - o->transform().position()) *
                                   rw::Mathf::Euler(0.0f, 50.0f, 0.0f));
        o->AddComponent<rw::Light>()->intensity = 2.0f;
        o->AddComponent<rw::LensFlare>();
        T* f = o->AddComponent<T>();
        o->SetActive(true);
        return f;
    };
    auto* kamo = make(static_cast<KAMO_LensFlare*>(nullptr));
    auto* hesk = make(static_cast<KAMO_HeskLensFlare*>(nullptr));
    Steps(1);
    EXPECT_NEAR(kamo->finalFlareBrightness, 0.125f, 2e-3f);
    EXPECT_NEAR(kamo->GetComponent<rw::LensFlare>()->brightness, 0.25f, 4e-3f);
    EXPECT_NEAR(hesk->finalFlareBrightness, 0.125f, 2e-3f);
    kamo->useCameraAngle = false;
    Steps(1);
    EXPECT_EQ(kamo->finalFlareBrightness, 1.0f);
    EXPECT_EQ(kamo->GetComponent<rw::LensFlare>()->brightness, 2.0f);
}

}  // namespace
}  // namespace gametest
