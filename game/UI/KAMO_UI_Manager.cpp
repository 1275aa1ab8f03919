/*
 * Draws the gameplay HUD by polling: OnFrame writes the countdown, the mission progress and the
 * time bar, while OnLateFrame writes the money, the time text and the values read from the player.
 * The two share lastTimer, which OnLateFrame raises and OnFrame divides by, so the bar is drawn
 * against the maximum left by the previous late frame. Events only start a countdown with its fade
 * and switch the pause panel; the busted and wrecked labels change through direct calls. The small
 * helpers below skip unset references, so a scene may leave a label, text or bar out.
 */
#include "game/UI/KAMO_UI_Manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

// Each string is independent of the C++ identifier, so renaming a member leaves its registered
// name as it was. defaultPositionsOfMovingPanels has no entry because OnCreated measures it.
RW_REGISTER(KAMO_UI_Manager, t) {
    t.Field("optionsPanel", &KAMO_UI_Manager::optionsPanel);
    t.Field("loadingPanel", &KAMO_UI_Manager::loadingPanel);
    t.Field("damageLabel", &KAMO_UI_Manager::damageLabel);
    t.Field("timeLabel", &KAMO_UI_Manager::timeLabel);
    t.Field("percentageLabel", &KAMO_UI_Manager::percentageLabel);
    t.Field("countDownLabel", &KAMO_UI_Manager::countDownLabel);
    t.Field("bustingLabel", &KAMO_UI_Manager::bustingLabel);
    t.Field("bustedLabel", &KAMO_UI_Manager::bustedLabel);
    t.Field("wreckedLabel", &KAMO_UI_Manager::wreckedLabel);
    t.Field("garageLabel", &KAMO_UI_Manager::garageLabel);
    t.Field("sirenLightsImage", &KAMO_UI_Manager::sirenLightsImage);
    t.Field("movablePanels", &KAMO_UI_Manager::movablePanels);
    t.Field("moneyText", &KAMO_UI_Manager::moneyText);
    t.Field("timeText", &KAMO_UI_Manager::timeText);
    t.Field("percentageText", &KAMO_UI_Manager::percentageText);
    t.Field("countDownText", &KAMO_UI_Manager::countDownText);
    t.Field("ingamePointsDriftText", &KAMO_UI_Manager::ingamePointsDriftText);
    t.Field("ingamePointsStuntText", &KAMO_UI_Manager::ingamePointsStuntText);
    t.Field("ingamePointsSpeedText", &KAMO_UI_Manager::ingamePointsSpeedText);
    t.Field("policeFineText", &KAMO_UI_Manager::policeFineText);
    t.Field("garageTimeCounterText", &KAMO_UI_Manager::garageTimeCounterText);
    t.Field("damageFillImage", &KAMO_UI_Manager::damageFillImage);
    t.Field("felonyFillImage", &KAMO_UI_Manager::felonyFillImage);
    t.Field("timeFillImage", &KAMO_UI_Manager::timeFillImage);
    t.Field("percentageFillImage", &KAMO_UI_Manager::percentageFillImage);
    t.Field("bustingFillImages", &KAMO_UI_Manager::bustingFillImages);
    t.Field("fade", &KAMO_UI_Manager::fade);
    t.Field("canvasGroups", &KAMO_UI_Manager::canvasGroups);
    t.Field("countDownTimer", &KAMO_UI_Manager::countDownTimer);
    t.Field("lastTimer", &KAMO_UI_Manager::lastTimer);
    t.Method("Fade", &KAMO_UI_Manager::Fade);
    t.Method("SetCountDownTimer", &KAMO_UI_Manager::SetCountDownTimer);
    t.Method("EnableCanvases", &KAMO_UI_Manager::EnableCanvases);
    t.Method("PauseGameButton", &KAMO_UI_Manager::PauseGameButton);
    t.Method("ResumeGameButton", &KAMO_UI_Manager::ResumeGameButton);
    t.Method("RestartGameButton", &KAMO_UI_Manager::RestartGameButton);
    t.Method("MainMenuButton", &KAMO_UI_Manager::MainMenuButton);
    t.Method("Garage", &KAMO_UI_Manager::Garage);
    t.Method("PayFine", &KAMO_UI_Manager::PayFine);
}

namespace {

// Compares the object's own flag first, so the calls made every frame reach SetActive only when
// the state really changes.
void Show(const rw::Ref<rw::SceneObject>& label, bool on) {
    if (rw::SceneObject* o = label.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

void SetText(const rw::Ref<rw::Text>& text, const std::string& value) {
    if (rw::Text* t = text.Get()) t->text = value;
}

void SetFill(const rw::Ref<rw::Image>& image, float fill) {
    if (rw::Image* i = image.Get()) i->fillAmount = fill;
}

// A whole number of a float, as digits ("-0" never shows).
std::string Whole(double v) {
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -0.4 gives 0. The
    // value must be finite and fit a long long, since llround promises no particular result
    // otherwise.
    const long long n = std::llround(v);
    return std::to_string(n == 0 ? 0 : n);
}

// A number without trailing zeros: 100, 4, 2.5.
std::string Plain(float v) {
    // The 1e15 limit keeps the value well inside the range Whole can convert. Everything else goes
    // through %g with six significant digits, so 33.333332 becomes 33.3333.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15f) return Whole(v);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string TwoDigits(int v) {
    char buf[16];
    // Two is the least width, not the greatest: 7 gives 07, but 125 stays 125.
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// The bar of a damage or felony meter: a sliver below 0.01 (visible but empty), else the share of 100.
float MeterFill(float value) { return value < 0.01f ? 0.0001f : std::min(value, 100.0f) / 100.0f; }

}  // namespace

// The cached object is used until it is about to be destroyed, then the scene is searched again. A
// search that finds nothing stores null, so the next call searches once more.
KAMO_UI_Manager* KAMO_UI_Manager::Instance() {
    if (KAMO_UI_Manager* m = instance.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists()) return nullptr;
    KAMO_UI_Manager* found = rw::FindObjectOfType<KAMO_UI_Manager>();
    instance = found;
    return found;
}

// The rest positions are matched to movablePanels by index, so an unset entry gets a zero
// placeholder to keep the later ones aligned. They must be read before OnLateFrame moves a panel,
// or a swayed position would become the rest position.
void KAMO_UI_Manager::OnCreated() {
    if (movablePanels.empty()) return;
    defaultPositionsOfMovingPanels.clear();
    for (const auto& panel : movablePanels)
        defaultPositionsOfMovingPanels.push_back(panel ? panel->anchoredPosition : glm::vec2(0.0f));
}

// The lambdas hold a plain pointer to this object, so each subscription is made under this as
// owner and OnDisabled must drop all three. An event added here needs its counterpart there.
void KAMO_UI_Manager::OnEnabled() {
    KAMO_Events::OnMissionCountdownStarted.Subscribe(this, [this] { KAMO_Events_OnMissionCountdownStarted(); });
    KAMO_Events::OnPaused.Subscribe(this, [this] { KAMO_Events_OnPaused(); });
    KAMO_Events::OnResumed.Subscribe(this, [this] { KAMO_Events_OnResumed(); });
}

void KAMO_UI_Manager::OnDisabled() {
    KAMO_Events::OnMissionCountdownStarted.UnsubscribeOwner(this);
    KAMO_Events::OnPaused.UnsubscribeOwner(this);
    KAMO_Events::OnResumed.UnsubscribeOwner(this);
}

// The fade comes before the manager check, so it plays even when no gameplay manager is found; the
// timer then keeps its value. Otherwise the timer is overwritten, so a second start begins the
// count anew instead of adding to it.
void KAMO_UI_Manager::KAMO_Events_OnMissionCountdownStarted() {
    Fade();
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    if (!gm) return;
    // The same countdown the gameplay manager runs.
    if (gm->OnMission()) {
        AKAMO_Mission* mission = gm->currentMission.Get();
        countDownTimer = mission->startMissionInstantly ? 0.0f : static_cast<float>(mission->countDown);
    } else {
        countDownTimer = static_cast<float>(gm->countdownToStart);
    }
}

void KAMO_UI_Manager::KAMO_Events_OnPaused() { Show(optionsPanel, true); }
void KAMO_UI_Manager::KAMO_Events_OnResumed() { Show(optionsPanel, false); }

void KAMO_UI_Manager::Fade() {
    if (rw::Animator* a = fade.Get()) a->Restart();
}

// Takes effect in the next OnFrame, which subtracts that frame's time before showing a digit. Zero
// or less hides the label.
void KAMO_UI_Manager::SetCountDownTimer(float seconds) { countDownTimer = seconds; }

void KAMO_UI_Manager::OnFrame() {
    // Countdown: with the default 3 the player sees 3, 2, 1. The frame that
    // takes the timer to zero or below ends the count at once, so neither a
    // 0 nor a negative number is ever shown.
    if (countDownTimer > 0.0f) countDownTimer -= rw::Time::deltaTime();
    if (countDownTimer > 0.0f) {
        Show(countDownLabel, true);
        // Rounding up keeps a digit on screen until its second is over: 2.98 and 2.01 both show 3,
        // and exactly 2 shows 2.
        SetText(countDownText, Whole(std::ceil(static_cast<double>(countDownTimer))));
    } else {
        countDownTimer = 0.0f;
        Show(countDownLabel, false);
        SetText(countDownText, "");
    }

    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    // Only the progress label and its text are cleared here; OnLateFrame empties the bars and
    // hides the time label in the same situation.
    if (!gm) {
        Show(percentageLabel, false);
        SetText(percentageText, "");
        return;
    }

    AKAMO_Mission* mission = gm->currentMission.Get();
    if (gm->OnMission() && mission) {
        // A negative percentage switches the progress display off, while 0 still shows it. The
        // current value is rounded up and the maximum is printed as it is, so 41.2 of 100 reads
        // "42 / 100".
        if (mission->percentage >= 0.0f) {
            Show(percentageLabel, true);
            SetText(percentageText, Whole(std::ceil(static_cast<double>(mission->percentage))) + " / " +
                                        Plain(mission->percentageOver));
            // A maximum of 0 (or less) gives an empty bar, not a division by zero.
            const float over = mission->percentageOver;
            // The floor of 0.01 leaves a sliver at the start: 0 of 100 fills 0.0001. 25 of 50
            // fills 0.5, and progress past the maximum stops at 1.
            SetFill(percentageFillImage,
                    over > 0.0f ? std::clamp(std::max(0.01f, mission->percentage) / over, 0.0f, 1.0f) : 0.0f);
        } else {
            Show(percentageLabel, false);
            SetText(percentageText, "");
            SetFill(percentageFillImage, 0.0f);
        }
        const float limit = gm->timeLimit;
        Show(timeLabel, limit > 0.0f);
        float bar = 0.0f;
        // With 90 s left and a lastTimer of 120 the bar fills 0.75. In the first frame of a time
        // limit lastTimer is still 0, because OnLateFrame has not seen the limit yet, and the bar
        // is simply full.
        if (limit > 0.0f) bar = lastTimer > 0.0f ? std::clamp(limit / lastTimer, 0.0f, 1.0f) : 1.0f;
        SetFill(timeFillImage, bar);
    } else {
        Show(percentageLabel, false);
        SetFill(percentageFillImage, 0.0f);
        Show(timeLabel, false);
        SetText(timeText, "");
        SetFill(timeFillImage, 0.0f);
    }
}

// Brings the panels back to rest when there is no car to sway them, so they do not freeze at their
// last offset. A panel added after OnCreated has no recorded position and goes to zero.
void KAMO_UI_Manager::ResetMovablePanels() {
    for (size_t i = 0; i < movablePanels.size(); ++i)
        if (rw::RectTransform* rt = movablePanels[i].Get())
            rt->anchoredPosition =
                i < defaultPositionsOfMovingPanels.size() ? defaultPositionsOfMovingPanels[i] : glm::vec2(0.0f);
}

void KAMO_UI_Manager::SetBusting(float fill) {
    for (const auto& bar : bustingFillImages) SetFill(bar, fill);
}

// Damage, felony, busting and panel sway are written on each path through this method. Without a
// manager or a player they are reset, so values of an earlier car do not linger; a new meter needs
// the same treatment in all three branches.
void KAMO_UI_Manager::OnLateFrame() {
    SetText(moneyText, "$ " + std::to_string(KAMO::GetMoney()));

    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    if (!gm) {
        Show(timeLabel, false);
        Show(damageLabel, false);
        SetText(timeText, "");
        SetFill(damageFillImage, 0.0f);
        SetFill(felonyFillImage, 0.0f);
        SetFill(percentageFillImage, 0.0f);
        SetFill(timeFillImage, 0.0f);
        Show(bustingLabel, false);
        SetBusting(0.0f);
        Show(garageLabel, false);
        Show(sirenLightsImage, false);
        ResetMovablePanels();
        return;
    }

    // Time text; added seconds stretch the bar.
    const float limit = gm->timeLimit;
    int minutes = 0, seconds = 0;
    if (limit > 0.0f) {
        // Both parts are rounded down: 125.7 s gives 2 and 5, shown as 02:05, and the last
        // fraction of a second already reads 00:00.
        minutes = static_cast<int>(std::floor(limit / 60.0f));
        seconds = static_cast<int>(std::floor(std::fmod(limit, 60.0f)));
        // With a maximum of 120, raising the limit from 100 to 130 makes 130 the new full length;
        // raising it to 110 leaves 120 in place.
        lastTimer = std::max(lastTimer, limit);
    } else {
        // Forgetting the maximum lets the next limit start with a full bar. Otherwise a 60 s limit
        // after one of 120 s would start half empty.
        lastTimer = 0.0f;
    }
    SetText(timeText, TwoDigits(minutes) + ":" + TwoDigits(seconds));

    KAMO_Player* player = gm->player.Get();
    if (player) {
        Show(damageLabel, true);
        SetFill(damageFillImage, MeterFill(player->damage));
        SetFill(felonyFillImage, MeterFill(player->felony));
        Show(sirenLightsImage, player->inPursue);
        // The player's busting value runs on a scale of 100, so 40 fills the bars to 0.4. The
        // label follows the clamped value and disappears at zero.
        const float busting = std::clamp(player->busting / 100.0f, 0.0f, 1.0f);
        SetBusting(busting);
        Show(bustingLabel, busting > 0.0f);

        float sideways = 0.0f;  // m/s, the car body's velocity along its own right
        // The world velocity is turned into the car's own axes, so plain forward speed adds
        // nothing. Without a car or a rigid body the value stays 0 and the panels rest.
        if (ZEVO_CarController* car = player->CarController())
            if (rw::Rigidbody* body = car->Rigid())
                sideways = car->transform().InverseTransformDirection(body->velocity()).x;
        for (size_t i = 0; i < movablePanels.size(); ++i)
            if (rw::RectTransform* rt = movablePanels[i].Get()) {
                const glm::vec2 rest =
                    i < defaultPositionsOfMovingPanels.size() ? defaultPositionsOfMovingPanels[i] : glm::vec2(0.0f);
                // The offset is added to the rest position, not the current one, so it cannot
                // build up from frame to frame. At 4 m/s sideways x is rest plus 12, at -2 m/s
                // rest minus 6.
                rt->anchoredPosition = rest + glm::vec2(kSwayPerMetrePerSecond * sideways, 0.0f);
            }

        // Unlike the start countdown, this one rounds to the nearest second: 0.4 s in the marker
        // shows 3, 1 s shows 2, and with less than half a second left it shows 0.
        if (player->timeForGarage > 0.0f) {
            Show(garageLabel, true);
            // The seconds left; a car kept in the marker past the time shows 0, never a negative count.
            SetText(garageTimeCounterText, Whole(std::max(0.0f, kGarageSeconds - player->timeForGarage)));
        } else {
            Show(garageLabel, false);
            SetText(garageTimeCounterText, "");
        }

        SetText(ingamePointsDriftText, Whole(player->score_Drift));
        SetText(ingamePointsStuntText, Whole(player->score_Stunt));
        SetText(ingamePointsSpeedText, Whole(player->score_Speed));
    } else {
        Show(damageLabel, false);
        SetFill(damageFillImage, 0.0f);
        SetFill(felonyFillImage, 0.0f);
        Show(sirenLightsImage, false);
        Show(bustingLabel, false);
        SetBusting(0.0f);
        ResetMovablePanels();

        SetText(ingamePointsDriftText, "");
        SetText(ingamePointsStuntText, "");
        SetText(ingamePointsSpeedText, "");
        SetText(policeFineText, "");
    }
}

// The fine is written once, not polled, so a later change of policeFineMoney shows only after
// another call. Without a player the text asks for $0.
void KAMO_UI_Manager::PlayerBusted(KAMO_Player* player) {
    Show(bustedLabel, true);
    SetText(policeFineText, "Pay $" + Whole(player ? player->policeFineMoney : 0.0f) + "\nTo Be Free!");
}

void KAMO_UI_Manager::PlayerReleased(KAMO_Player*) {
    SetText(policeFineText, "");
    Show(bustedLabel, false);
}

void KAMO_UI_Manager::PlayerWrecked(KAMO_Player*) { Show(wreckedLabel, true); }

// Works through the group's flags and leaves the objects active, so the HUD goes on being written
// while hidden and needs no refresh when it returns. Raycast blocking must go off with the alpha,
// or the invisible group would still catch clicks.
void KAMO_UI_Manager::EnableCanvases(bool enable) {
    for (const auto& ref : canvasGroups)
        if (rw::CanvasGroup* g = ref.Get()) {
            g->alpha = enable ? 1.0f : 0.0f;
            g->interactable = enable;
            g->blocksRaycasts = enable;
        }
}

void KAMO_UI_Manager::PauseGameButton() { KAMO::PauseGame(); }
void KAMO_UI_Manager::ResumeGameButton() { KAMO::ResumeGame(); }
void KAMO_UI_Manager::RestartGameButton() { KAMO::RestartGame(); }

void KAMO_UI_Manager::MainMenuButton() {
    Show(loadingPanel, true);
    KAMO::MainMenu();
}

void KAMO_UI_Manager::Garage() { KAMO::MainMenu(); }

// Only passes the request on; the busted label stays until PlayerReleased is called.
void KAMO_UI_Manager::PayFine() {
    if (KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance()) gm->PayFineToBeFree();
}
