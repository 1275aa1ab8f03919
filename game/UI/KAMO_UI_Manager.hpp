// The gameplay scene's heads-up display: money, the mission time with a
// draining bar, the mission progress, the start and mission countdowns, the
// player car's damage, felony and busting bars with the siren icon, the
// drift, stunt and speed scores and the garage counter; the busted (with the
// fine to pay), wrecked and pause panels, the fade at every countdown start,
// and the pause, resume, restart, main-menu, garage and pay-fine buttons.
// Panels listed as movable sway sideways with the car's sideways speed.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Animator;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace rw

class KAMO_Player;

class KAMO_UI_Manager : public AKAMO_Manager {
    RW_TYPE(KAMO_UI_Manager, AKAMO_Manager)
public:
    // Panels.
    rw::Ref<rw::SceneObject> optionsPanel;  // shown while paused (optional)
    rw::Ref<rw::SceneObject> loadingPanel;  // shown before the main menu loads (optional)

    // Labels, switched on and off.
    rw::Ref<rw::SceneObject> damageLabel;
    rw::Ref<rw::SceneObject> timeLabel;
    rw::Ref<rw::SceneObject> percentageLabel;
    rw::Ref<rw::SceneObject> countDownLabel;
    rw::Ref<rw::SceneObject> bustingLabel;
    rw::Ref<rw::SceneObject> bustedLabel;
    rw::Ref<rw::SceneObject> wreckedLabel;
    rw::Ref<rw::SceneObject> garageLabel;
    rw::Ref<rw::SceneObject> sirenLightsImage;  // optional

    // Panels that sway with the car's sideways speed.
    std::vector<rw::Ref<rw::RectTransform>> movablePanels;

    // Texts.
    rw::Ref<rw::Text> moneyText;
    rw::Ref<rw::Text> timeText;
    rw::Ref<rw::Text> percentageText;
    rw::Ref<rw::Text> countDownText;
    rw::Ref<rw::Text> ingamePointsDriftText;
    rw::Ref<rw::Text> ingamePointsStuntText;
    rw::Ref<rw::Text> ingamePointsSpeedText;
    rw::Ref<rw::Text> policeFineText;
    rw::Ref<rw::Text> garageTimeCounterText;

    // Fill images, 0..1.
    rw::Ref<rw::Image> damageFillImage;
    rw::Ref<rw::Image> felonyFillImage;
    rw::Ref<rw::Image> timeFillImage;
    rw::Ref<rw::Image> percentageFillImage;
    std::vector<rw::Ref<rw::Image>> bustingFillImages;

    rw::Ref<rw::Animator> fade;  // default state: the fade (optional)
    // The HUD's canvas groups, hidden and shown together by EnableCanvases.
    std::vector<rw::Ref<rw::CanvasGroup>> canvasGroups;

    float countDownTimer = 0.0f;  // s still to count
    float lastTimer = 0.0f;       // s, the highest time limit since the limit was last off (the time bar's length)
    std::vector<glm::vec2> defaultPositionsOfMovingPanels;  // rest positions, reference pixels

    // How far a movable panel sways per m/s of the car's sideways speed, reference pixels.
    static constexpr float kSwayPerMetrePerSecond = 3.0f;
    // Seconds the car must stay in the garage marker before the game returns to the garage.
    static constexpr float kGarageSeconds = 3.0f;

    // The scene's HUD (cached); none when the scene has none.
    static KAMO_UI_Manager* Instance();

    // Replays the fade from its default state (when set).
    void Fade();
    // Sets the countdown, seconds.
    void SetCountDownTimer(float seconds);
    // Shows the busted label with the fine to pay.
    void PlayerBusted(KAMO_Player* player);
    // Hides the busted label and empties the fine.
    void PlayerReleased(KAMO_Player* player);
    // Shows the wrecked label (until the next scene load).
    void PlayerWrecked(KAMO_Player* player);
    // Every listed canvas group visible and interactable, or invisible and locked.
    void EnableCanvases(bool enable);

    // Buttons.
    void PauseGameButton();
    void ResumeGameButton();
    void RestartGameButton();
    // Shows the loading panel, then returns to the main menu.
    void MainMenuButton();
    // Returns to the main menu without the loading panel.
    void Garage();
    // Pays the police fine to be free.
    void PayFine();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void KAMO_Events_OnMissionCountdownStarted();
    void KAMO_Events_OnPaused();
    void KAMO_Events_OnResumed();
    void ResetMovablePanels();
    void SetBusting(float fill);

    static inline rw::Ref<KAMO_UI_Manager> instance;
};
