// A real window under Xvfb: the hatchback on the test track runs into a wall
// until it is dented, has lost its front bumper and broken a headlight; the
// picture of the wreck is drawn, and a repair gives back the original shape.
#include <unistd.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderSystem.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_DetachablePart.hpp"
#include "vehicle/Settings/ZEVO_InputActions.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Light.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"
#include "tests/support/ScratchDataDir.hpp"

namespace {

int SceneIndex(const std::string& name) {
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == name) return i;
    return -1;
}

float MaxDiff(const std::vector<std::vector<glm::vec3>>& a, const std::vector<std::vector<glm::vec3>>& b) {
    if (a.size() != b.size()) return INFINITY;
    float worst = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return INFINITY;
        for (size_t k = 0; k < a[i].size(); ++k) worst = std::max(worst, glm::length(a[i][k] - b[i][k]));
    }
    return worst;
}

}  // namespace

TEST(WindowCrash, AWallDentsTheCarTakesItsBumperAndAHeadlightAndRepairRestoresIt) {
    const rwtest::ScratchDataDir dataDir("roadwend_window_crash");
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    rw::Input::ResetForTests();
    ZEVO_InputActions::ResetInstance();

    rw::Engine engine(rw::EngineConfig{.headless = false});
    engine.AddSubsystem(std::make_unique<rw::InputSystem>());
    engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    auto renderOwned = std::make_unique<rw::RenderSystem>(rw::WindowConfig{.width = 640, .height = 360, .vsync = false});
    rw::RenderSystem* render = renderOwned.get();
    engine.AddSubsystem(std::move(renderOwned));
    ASSERT_TRUE(render->hasWindow()) << "no GL window (this test runs under xvfb-run)";
    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("test_track")));

    ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    ZEVO_CarController* car = sm->activePlayerVehicle.Get();
    ASSERT_NE(car, nullptr);
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 30; ++i) engine.Frame(dt);
    ZEVO_Damage* damage = car->Damage();
    ASSERT_NE(damage, nullptr);

    // A concrete wall across the track 25 m ahead of the car.
    const glm::vec3 start = car->transform().position();
    const glm::vec3 fwd = car->transform().forward();
    rw::SceneObject* wall = rw::SceneObject::Create("Wall");
    wall->transform().SetPosition(start + fwd * 25.0f + glm::vec3(0, 1.5f, 0));
    wall->transform().SetRotation(car->transform().rotation());
    wall->AddComponent<rw::BoxCollider>()->size = {12.0f, 3.0f, 1.0f};
    auto* wallMesh = wall->AddComponent<rw::MeshFilter>();
    wallMesh->SetSharedMesh(rw::MeshBuilder::Box({12.0f, 3.0f, 1.0f}));
    wall->AddComponent<rw::MeshRenderer>();
    for (int i = 0; i < 5; ++i) engine.Frame(dt);

    std::vector<std::vector<glm::vec3>> original;
    for (auto& m : damage->meshFilters) original.push_back(m->mesh()->vertices());
    ZEVO_DetachablePart* bumper = nullptr;
    for (auto& ref : damage->parts)
        if (ref && ref->partType == ZEVO_DetachablePart::DetachablePartType::Bumper_F) bumper = ref.Get();
    ASSERT_NE(bumper, nullptr);
    auto headlightBroken = [&] {
        for (auto& l : car->Lights()->lights)
            if (l && l->broken && (l->lightType == ZEVO_Light::LightType::Headlight_LowBeam ||
                                   l->lightType == ZEVO_Light::LightType::Headlight_HighBeam))
                return true;
        return false;
    };

    // Runs at the wall at 90 km/h from 12 m out until the damage is all there.
    rw::Rigidbody* body = car->GetComponent<rw::Rigidbody>();
    for (int run = 0; run < 8 && !(bumper->broken && headlightBroken()); ++run) {
        car->transform().SetPosition(start + fwd * 12.0f + glm::vec3(0, 0.05f, 0));
        car->transform().SetRotation(rw::Mathf::LookRotation(fwd));
        body->SetVelocity(fwd * (90.0f / 3.6f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        for (int i = 0; i < 90; ++i) engine.Frame(dt);
    }
    for (int i = 0; i < 30; ++i) engine.Frame(dt);  // the dents are written in the frames after the hits
    std::vector<std::vector<glm::vec3>> dented;
    for (auto& m : damage->meshFilters) dented.push_back(m->mesh()->vertices());
    EXPECT_GT(MaxDiff(dented, original), 0.05f) << "the body is dented";
    EXPECT_TRUE(bumper->broken) << "the front bumper came off";
    EXPECT_TRUE(headlightBroken());

    const std::string shot = (dataDir / "crash.png").string();
    ASSERT_TRUE(render->RequestScreenshot(shot));
    engine.Frame(dt);
    engine.Frame(dt);
    EXPECT_TRUE(std::filesystem::exists(shot));
    if (const char* keep = std::getenv("ROADWEND_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);

    // The repair: meshes, the bumper and the lamps as they were.
    damage->repaired = false;
    damage->repairNow = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((bumper->broken || !damage->repaired || damage->repairNow) && std::chrono::steady_clock::now() < until) {
        engine.Frame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 60; ++i) engine.Frame(dt);
    std::vector<std::vector<glm::vec3>> repaired;
    for (auto& m : damage->meshFilters) repaired.push_back(m->mesh()->vertices());
    EXPECT_EQ(MaxDiff(repaired, original), 0.0f) << "the original shape is back";
    EXPECT_FALSE(bumper->broken);
    EXPECT_FALSE(headlightBroken());
}
