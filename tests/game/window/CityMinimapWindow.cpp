// A real window under Xvfb: the City with its maps and gauges. After the start
// countdown the car drives a little; a screenshot must show the heading-up
// minimap drawn from the City's geometry (streets and roofs, not a flat
// colour) with the player's arrow in its middle.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "control/shared/QHX_EnterExit.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Minimap.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

#include "tests/support/ScratchDataDir.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

// Returns the build index of the first scene with this name, or -1 if there is none; the caller
// asserts the index is not negative before loading.
int SceneIndex(std::string_view name) {
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == name) return i;
    return -1;
}

}  // namespace

TEST(CityMinimapWindow, TheMinimapShowsTheCityAroundThePlayersArrow) {
    // Declared before the engine, so it is destroyed after it: locals go in reverse order, and the
    // folder outlives whatever the subsystems still write on shutdown.
    const rwtest::ScratchDataDir dataDir("roadwend_city_minimap_window");
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    rw::Input::ResetForTests();

    rw::Engine engine(rw::EngineConfig{.headless = false});
    auto renderOwned =
        std::make_unique<rw::RenderSystem>(rw::WindowConfig{.width = 1280, .height = 720, .vsync = false});
    // The raw pointer is taken before the move below, which leaves renderOwned null; the engine
    // then owns the renderer and the pointer is valid for as long as the engine holds it.
    rw::RenderSystem* render = renderOwned.get();
    engine.AddSubsystem(std::move(renderOwned));
    engine.AddSubsystem(std::make_unique<rw::InputSystem>());
    engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    engine.AddSubsystem(std::make_unique<rw::NavigationSystem>());
    engine.AddSubsystem(std::make_unique<rw::AudioSystem>());
    engine.AddSubsystem(std::make_unique<rw::UISystem>());
    ASSERT_TRUE(render->hasWindow()) << "no GL window (this test runs under xvfb-run)";

    const int city = SceneIndex("city");
    ASSERT_GE(city, 0);
    ASSERT_TRUE(rw::SceneManager::LoadScene(city));
    const float dt = 1.0f / 60.0f;
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    ASSERT_NE(gm, nullptr);
    // Ends as soon as the countdown is over; the cap of 400 frames, about 6.7 s at 60 Hz, keeps a
    // countdown that never finishes from hanging the test.
    for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) engine.Frame(dt);
    rw::InputScript script;
    script.At(0.0, "<Keyboard>/w", 1).At(2.0, "<Keyboard>/w", 0);
    engine.GetSubsystem<rw::InputSystem>()->PlayScript(script);
    // 150 frames are 2.5 s, so W, released at 2.0 s, has been up for about half a second when the
    // picture is taken.
    for (int i = 0; i < 150; ++i) engine.Frame(dt);

    // The minimap's rectangle as authored for 1280 x 720: 236 px square, 24 px from the bottom-left corner.
    rw::MapRenderer* minimap = nullptr;
    // The scene may hold several map renderers, so the object's name picks the one on the HUD.
    for (rw::MapRenderer* r : rw::FindObjectsOfType<rw::MapRenderer>())
        if (r->object().name() == "Minimap") minimap = r;
    ASSERT_NE(minimap, nullptr);
    ASSERT_NE(minimap->MapCameraShown(), nullptr);

    const std::string path =
        (std::filesystem::path(ROADWEND_ASSET_DIR).parent_path() / "build" / "city-minimap-window.png").string();
    ASSERT_TRUE(render->RequestScreenshot(path));
    // The request is only served while a frame is drawn, so one must run before the file is read;
    // lastScreenshot then confirms that this path was written.
    engine.Frame(dt);
    ASSERT_EQ(render->lastScreenshot(), path);

    rwtest::Screenshot img;
    ASSERT_TRUE(img.Load(path)) << "cannot read " << path;
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);

    // Inside the frame, below the map button: many colours, real contrast, little bare background.
    const glm::vec3 clear(0.16f, 0.2f, 0.17f);
    std::set<int> colours;
    double sum = 0, sum2 = 0;
    int count = 0, bare = 0;
    // Rows count from the top of the image. The map spans rows 460 to 696, and sampling rows 500
    // to 690 and columns 30 to 254 leaves out the button and the border: 191 x 225 = 42975 pixels.
    for (int y = 720 - 254 + 34; y <= 720 - 30; ++y)
        for (int x = 30; x <= 254; ++x) {
            const glm::vec3 c = img.At(x, y);
            const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            sum += lum;
            sum2 += lum * lum;
            ++count;
            if (glm::length(c - clear) < 0.03f) ++bare;
            // Each channel is cut to 5 bits and packed into one int, so near-identical shades
            // count as one colour and the set cannot grow past 32768 entries.
            colours.insert((int(c.r * 31) << 10) | (int(c.g * 31) << 5) | int(c.b * 31));
        }
    // The variance is the mean of the squares minus the square of the mean. On a flat picture
    // rounding can push it just below zero, where sqrt would give NaN, hence the max.
    const double mean = sum / count, sd = std::sqrt(std::max(0.0, sum2 / count - mean * mean));
    EXPECT_GT(sd, 0.05) << "a flat minimap (mean " << mean << ")";
    EXPECT_GT(colours.size(), 40u);
    EXPECT_LT(bare, count / 3) << "the City's geometry covers the map";
    // The player's yellow arrow near the middle of the map.
    int yellow = 0;
    // The map's centre is 24 + 236 / 2 = 142 px from the left and from the bottom, which is row
    // 720 - 142 = 578; the search covers 33 x 33 pixels around it.
    for (int y = 578 - 16; y <= 578 + 16; ++y)
        for (int x = 142 - 16; x <= 142 + 16; ++x) {
            const glm::vec3 c = img.At(x, y);
            if (c.r > 0.8f && c.g > 0.6f && c.b < 0.4f) ++yellow;
        }
    EXPECT_GT(yellow, 20) << "the player's arrow";
    // The dark frame around it.
    EXPECT_LT(glm::length(img.At(26, 578)), 0.25f);

    // With a character getting into the car the gauge cluster shows, its engine-speed arc lit.
    auto* enterable = gm->PlayerCar()->object().AddComponent<QHX_EnterExitVehicle>();
    rw::SceneObject* body = rw::SceneObject::Create("Character");
    body->transform().SetPosition(gm->PlayerCar()->transform().position() + glm::vec3(-2, 0, 0));
    // Inactive while the component is added, so canControl is already false when the character is
    // activated.
    body->SetActive(false);
    auto* character = body->AddComponent<QHX_EnterExitPlayer>();
    character->canControl = false;
    body->SetActive(true);
    engine.Frame(dt);
    character->GetIn(enterable);
    script = rw::InputScript();
    script.At(0.0, "<Keyboard>/w", 1).At(1.5, "<Keyboard>/w", 0);
    engine.GetSubsystem<rw::InputSystem>()->PlayScript(script);
    // W is held for 1.5 s but only 60 frames, 1 s, run here, so the throttle is still down in the
    // screenshot and the arc stays lit.
    for (int i = 0; i < 60; ++i) engine.Frame(dt);
    const std::string path2 =
        (std::filesystem::path(ROADWEND_ASSET_DIR).parent_path() / "build" / "city-gauges-window.png").string();
    ASSERT_TRUE(render->RequestScreenshot(path2));
    engine.Frame(dt);
    ASSERT_TRUE(img.Load(path2)) << "cannot read " << path2;
    int orange = 0, dark = 0;
    // A 224 px square, 24 px from the bottom-right corner: rows 472 to 695 and columns 1032 to
    // 1255. The 5000 dark pixels asked for are about a tenth of its 50176.
    for (int y = 720 - 24 - 224; y < 720 - 24; ++y)
        for (int x = 1280 - 24 - 224; x < 1280 - 24; ++x) {
            const glm::vec3 c = img.At(x, y);
            if (c.r > 0.8f && c.g > 0.3f && c.g < 0.7f && c.b < 0.35f) ++orange;
            if (glm::length(c) < 0.2f) ++dark;
        }
    EXPECT_GT(orange, 200) << "the engine-speed arc";
    EXPECT_GT(dark, 5000) << "the gauge's disc";
}
