// The gameplay test ground with the studio's popup hub: the player's car has
// spawned and the start countdown is over.
#pragma once

#include <string>

#include "engine/core/Assets.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "studio/UI/PopupManager.hpp"
#include "tests/game/GameTest.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace studiotest {

class StudioTest : public gametest::GameTest {
protected:
    KAMO_GameplayManager* gm = nullptr;
    PopupManager* popups = nullptr;

    // Loads the gameplay test ground, adds the popup hub and runs the start countdown.
    void LoadGround() {
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("gameplay_test")));
        Steps(1);
        gm = KAMO_GameplayManager::Instance();
        ASSERT_NE(gm, nullptr);
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("PopupManager");
        ASSERT_TRUE(tmpl);
        ASSERT_NE(rw::Instantiate(*tmpl), nullptr);
        popups = PopupManager::Instance();
        ASSERT_NE(popups, nullptr);
        for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        Steps(1);
        ASSERT_NE(Car(), nullptr);
    }
    ZEVO_CarController* Car() const { return gm ? gm->PlayerCar() : nullptr; }
    KAMO_Player* Player() const { return gm ? gm->player.Get() : nullptr; }
    // An object from a template, placed at the car (its volume overlaps the car from the next step).
    rw::SceneObject* PlaceAtCar(const char* templateName) {
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>(templateName);
        EXPECT_TRUE(tmpl) << templateName;
        if (!tmpl) return nullptr;
        return rw::Instantiate(*tmpl, Car()->transform().position() - glm::vec3(0, 0.4f, 0), glm::quat(1, 0, 0, 0));
    }
    static std::string ToastText() {
        KAMO_UI_Informer* informer = KAMO_UI_Informer::Instance();
        return informer && informer->infoText ? informer->infoText->text : std::string("<no informer>");
    }
    static bool Shown(rw::Component* popup) { return popup && popup->object().activeInHierarchy(); }
    // Clicks a button the way a pointer does: down and up over its centre.
    static void Click(rw::Button* button) {
        ASSERT_NE(button, nullptr);
        auto* rt = button->GetComponent<rw::RectTransform>();
        ASSERT_NE(rt, nullptr);
        rt->Refresh();
        const glm::vec2 at = rt->screenRect().center();
        rw::EventSystem::PointerDown(rw::EventSystem::kMouse, at);
        rw::EventSystem::PointerUp(rw::EventSystem::kMouse, at);
    }
};

}  // namespace studiotest
