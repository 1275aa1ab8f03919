// A real window under Xvfb: the City with its HUD. The screenshot must show
// the HUD's money panel, its accent line and the pause button over the
// street (with the HUD's canvases hidden those pixels are the street again)
// and, paused, the pause menu.
#include "tests/game/window/CityWindow.hpp"

#include "engine/core/Log.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_SoundtrackManager.hpp"
#include "game/UI/KAMO_UI_Manager.hpp"

TEST(HudWindow, TheCityShowsTheHudAndThePauseMenu) {
    citywindow::Rig rig("roadwend_hud_window", 1280, 720);
    ASSERT_TRUE(rig.hasWindow()) << "no GL window (this test runs under xvfb-run)";

    ASSERT_TRUE(rig.LoadCity());
    KAMO_UI_Manager* hud = KAMO_UI_Manager::Instance();
    ASSERT_NE(hud, nullptr) << "the City carries the HUD";
    ASSERT_NE(KAMO_SoundtrackManager::Instance.Get(), nullptr) << "and the music player";
    auto take = [&](const std::string& name) { return rig.Take(name); };
    const citywindow::Shot with = take("hud.png");
    ASSERT_TRUE(with.px) << "screenshot readable";
    ASSERT_EQ(with.w, 1280);
    ASSERT_EQ(with.h, 720);
    hud->EnableCanvases(false);
    const citywindow::Shot without = take("no_hud.png");
    ASSERT_TRUE(without.px);
    hud->EnableCanvases(true);
    KAMO::PauseGame();
    const citywindow::Shot paused = take("paused.png");
    ASSERT_TRUE(paused.px);

    auto green = [](glm::vec3 c) { return c.g > 0.7f && c.r < 0.65f && c.b < 0.65f; };
    auto orange = [](glm::vec3 c) { return c.r > 0.85f && c.g > 0.45f && c.g < 0.75f && c.b < 0.3f; };
    auto white = [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    auto dark = [](glm::vec3 c) { return c.r + c.g + c.b < 0.45f; };
    // The money ("$ 10000" in green) in the top-left panel, the panel's orange accent line and
    // the white "II" of the pause button top right; none of them without the HUD.
    EXPECT_GT(with.Count(30, 26, 260, 70, green), 150);
    EXPECT_EQ(without.Count(30, 26, 260, 70, green), 0);
    EXPECT_GT(with.Count(30, 20, 310, 23, orange), 600);
    EXPECT_LT(without.Count(30, 20, 310, 23, orange), 20);
    EXPECT_GT(with.Count(1215, 35, 1245, 65, white), 40);
    EXPECT_LT(without.Count(1215, 35, 1245, 65, white), 40);
    // Paused: the pause menu's "PAUSED" title in white on its dark box in the middle of the screen.
    EXPECT_GT(paused.Count(540, 90, 740, 150, white), 300);
    EXPECT_GT(paused.Count(300, 180, 980, 220, dark), 0.5 * 680 * 40);
    EXPECT_LT(with.Count(300, 180, 980, 220, dark), 0.5 * 680 * 40);
    KAMO::ResumeGame();
}
