// The gameplay HUD, its key invokers, the options panel and the soundtrack,
// driven through the UI toolkit in a headless gameplay scene.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_SceneManager.hpp"
#include "game/Managers/KAMO_SoundtrackManager.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/UI/KAMO_UI_KeyInvoker.hpp"
#include "game/UI/KAMO_UI_Manager.hpp"
#include "game/UI/KAMO_UI_Options.hpp"
#include "tests/game/GameTest.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace gametest {
namespace {

// Runs a gameplay scene without a window and checks that player, mission, pause and option state
// reaches the widgets, the renderer and the mixer. The fixture installs the render, UI and audio
// subsystems, then LoadScene adds the HUD and music templates and fills the gm and hud pointers
// that the tests and other helpers use, so it has to come first. Tests change game state or send
// input, advance frames with Steps or Seconds, and read the result back through Shown, TextOf and
// FillOf. Quality and listener settings are static and outlive a scene, so they are reset around
// every test.
class Hud : public GameTest {
protected:
    KAMO_GameplayManager* gm = nullptr;
    KAMO_UI_Manager* hud = nullptr;
    rw::InputDevice* keyboard = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        // Puts the static settings at known values before any subsystem exists. The options test
        // depends on this: shadows and image effects are on here, so finding them off after a
        // scene load proves that the profile was applied.
        ResetRendererAndMixer();
        // Widget rectangles are measured against this size, which gives Click real coordinates to
        // aim at without a window.
        rw::Draw2D::SetHeadlessScreenSize({1280, 720});
        engine.AddSubsystem(std::make_unique<rw::RenderSystem>());
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
        engine.AddSubsystem(std::make_unique<rw::AudioSystem>(rw::AudioOptions{.backend = rw::AudioBackendKind::Null}));
        keyboard = rw::Input::AddDevice("Keyboard");
    }
    void TearDown() override {
        // The event system and the settings are static, so pointer state or a paused listener
        // would otherwise carry over into the next test. They are reset before the base fixture
        // takes the engine down.
        rw::EventSystem::Reset();
        ResetRendererAndMixer();
        GameTest::TearDown();
    }
    static void ResetRendererAndMixer() {
        rw::QualitySettings::SetQualityLevel(2);
        rw::QualitySettings::SetShadows(true);
        rw::QualitySettings::SetImageEffects(true);
        rw::AudioListener::volume = 1.0f;
        rw::AudioListener::pause = false;
    }

    // The gameplay test scene with the City's HUD and music player, as the City places them.
    void LoadScene() {
        // ASSERT macros end a function with a plain return, which is why this helper, like the
        // fixture methods, returns void.
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("gameplay_test")));
        for (const char* name : {"KAMO_UI_Gameplay", "KAMO_SoundtrackManager"}) {
            auto tmpl = rw::Assets::Get<rw::ObjectTemplate>(name);
            ASSERT_TRUE(tmpl) << name;
            ASSERT_NE(rw::Instantiate(*tmpl), nullptr);
        }
        gm = KAMO_GameplayManager::Instance();
        hud = KAMO_UI_Manager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(hud, nullptr);
        Steps(1);
    }
    void UntilStarted() {
        // Bounded at 400 steps, so a scene that never reaches Started ends in failed expectations
        // and not in a hang. The extra step afterwards gives the HUD a frame in which to show the
        // new state.
        for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        Steps(1);
    }
    // A mission played from now on (inactive until started), with the default texts.
    KAMO_MissionObjective_Free* StartMission(bool instantly, bool timeLimited, float time) {
        rw::SceneObject* o = rw::SceneObject::Create("Test Mission");
        // Inactive while its fields are filled in, so nothing that runs on activation sees default
        // values. The manager also gets its currentMission before the object wakes up.
        o->SetActive(false);
        auto* m = o->AddComponent<KAMO_MissionObjective_Free>();
        m->startMissionInstantly = instantly;
        m->timeLimited = timeLimited;
        m->time = time;
        gm->currentMission = m;
        o->SetActive(true);
        // An instant mission passes 0 and so has no countdown; otherwise the mission's own
        // countDown is used.
        gm->StartMission(instantly ? 0.0f : static_cast<float>(m->countDown));
        return m;
    }
    // Presses and releases keys within one frame each way.
    void Press(std::initializer_list<const char*> keys) {
        // All keys go down before the step, so they count as pressed in the same frame. The second
        // step lets the release be seen; without it, pressing the same key again straight away
        // would not register as a new press.
        for (const char* k : keys) keyboard->SetControl(k, 1);
        Steps(1);
        for (const char* k : keys) keyboard->SetControl(k, 0);
        Steps(1);
    }
    static void Click(rw::SceneObject& o) {
        // The centre is taken from the laid-out rectangle, so layouts have to be current first.
        // Down and up land on the same point with no frame between them, and the button's handlers
        // run inside the call: callers may check the outcome without stepping.
        rw::UISystem::UpdateLayouts();
        const glm::vec2 p = o.GetComponent<rw::RectTransform>()->screenRect().center();
        rw::EventSystem::PointerDown(rw::EventSystem::kMouse, p);
        rw::EventSystem::PointerUp(rw::EventSystem::kMouse, p);
    }
    rw::SceneObject* Find(const std::string& path) {
        // The path is relative to the HUD's root object. A missing path gives null, which callers
        // assert on before clicking.
        rw::Transform* t = hud->transform().Find(path);
        return t ? &t->object() : nullptr;
    }
    static bool Shown(const rw::Ref<rw::SceneObject>& o) { return o && o->activeInHierarchy(); }
    // An unset reference must not look like an empty label, because many checks expect "". FillOf
    // does the same with -1, which lies outside the 0 to 1 range of a fill.
    static std::string TextOf(const rw::Ref<rw::Text>& t) { return t ? t->text : "<unset>"; }
    static float FillOf(const rw::Ref<rw::Image>& i) { return i ? i->fillAmount : -1.0f; }
    // The argument includes inactive objects: the options panel stays hidden until the game is
    // paused, and a search of active children alone would miss it.
    KAMO_UI_Options* Options() { return hud->object().GetComponentInChildren<KAMO_UI_Options>(true); }
};

TEST_F(Hud, EveryAuthoredWidgetIsWired) {
    LoadScene();
    for (auto* label : {&hud->optionsPanel, &hud->loadingPanel, &hud->damageLabel, &hud->timeLabel,
                        &hud->percentageLabel, &hud->countDownLabel, &hud->bustingLabel, &hud->bustedLabel,
                        &hud->wreckedLabel, &hud->garageLabel, &hud->sirenLightsImage})
        EXPECT_TRUE(*label);
    for (auto* text :
         {&hud->moneyText, &hud->timeText, &hud->percentageText, &hud->countDownText, &hud->ingamePointsDriftText,
          &hud->ingamePointsStuntText, &hud->ingamePointsSpeedText, &hud->policeFineText, &hud->garageTimeCounterText})
        EXPECT_TRUE(*text);
    for (auto* fill : {&hud->damageFillImage, &hud->felonyFillImage, &hud->timeFillImage, &hud->percentageFillImage})
        if (*fill) EXPECT_EQ((*fill)->type, rw::ImageType::Filled);
        else ADD_FAILURE() << "a fill image is not wired";
    EXPECT_EQ(hud->bustingFillImages.size(), 1u);
    EXPECT_EQ(hud->movablePanels.size(), 3u);
    EXPECT_EQ(hud->defaultPositionsOfMovingPanels.size(), 3u);
    EXPECT_TRUE(hud->fade);
    // Asserted, not expected, since the lines below index element 0.
    ASSERT_EQ(hud->canvasGroups.size(), 1u);
    KAMO_UI_Options* options = Options();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->settings && options->controls && options->lowQualityButton && options->medQualityButton &&
                options->highQualityButton && options->ultraQualityButton && options->controlsButton &&
                options->audioSlider && options->musicSlider && options->imageFXOn && options->shadowsOn);
    EXPECT_EQ(KAMO_Singleton<KAMO_SceneManager>::Instance()->KAMOUIManager(), hud);
    // The missions' finish sequence hides and shows the HUD.
    hud->EnableCanvases(false);
    EXPECT_EQ(hud->canvasGroups[0]->alpha, 0.0f);
    EXPECT_FALSE(hud->canvasGroups[0]->interactable);
    hud->EnableCanvases(true);
    EXPECT_EQ(hud->canvasGroups[0]->alpha, 1.0f);
    EXPECT_TRUE(hud->canvasGroups[0]->interactable);
}

TEST_F(Hud, MoneyScoresAndMeters) {
    LoadScene();
    UntilStarted();
    EXPECT_EQ(TextOf(hud->moneyText), "$ 10000");  // a fresh profile's money, read from the save every frame
    // 10000 - 10250 = -250: the balance may go below zero, and the minus sign is printed after the
    // dollar sign.
    KAMO::ChangeMoney(-10250);
    Steps(1);
    EXPECT_EQ(TextOf(hud->moneyText), "$ -250");

    KAMO_Player* player = gm->player.Get();
    ASSERT_NE(player, nullptr);
    player->SetEnabled(false);  // hold the player's meters where the test puts them
    EXPECT_TRUE(Shown(hud->damageLabel));
    struct Case {
        float damage, felony, busting, drift, stunt, speed;
        float damageBar, felonyBar, bustingBar;
        const char *driftText, *stuntText, *speedText;
        bool bustingShown;
    };
    // Meters are out of 100 and capped at a full bar: busting 30 gives 0.3 and 140 gives 1. Damage
    // and felony never drop below a sliver of 0.0001 while there is a player, so damage 0.005,
    // really 0.00005, shows 0.0001; busting has no such floor and shows 0. Scores round to the
    // nearest whole number with halves going up: 2.5 reads "3", 99.5 reads "100" and 0.4 reads
    // "0".
    const Case cases[] = {
        {0.005f, 0.0f, 0.0f, 0.4f, 2.5f, 12.6f, 0.0001f, 0.0001f, 0.0f, "0", "3", "13", false},
        {150.0f, 50.0f, 30.0f, 99.5f, 0.0f, 1000.2f, 1.0f, 0.5f, 0.3f, "100", "0", "1000", true},
        {40.0f, 100.0f, 140.0f, 0.0f, 0.0f, 0.0f, 0.4f, 1.0f, 1.0f, "0", "0", "0", true},
    };
    for (const Case& c : cases) {
        player->damage = c.damage;
        player->felony = c.felony;
        player->busting = c.busting;
        player->score_Drift = c.drift;
        player->score_Stunt = c.stunt;
        player->score_Speed = c.speed;
        Steps(1);
        EXPECT_NEAR(FillOf(hud->damageFillImage), c.damageBar, 1e-6f) << c.damage;
        EXPECT_NEAR(FillOf(hud->felonyFillImage), c.felonyBar, 1e-6f) << c.felony;
        EXPECT_NEAR(FillOf(hud->bustingFillImages[0]), c.bustingBar, 1e-6f) << c.busting;
        EXPECT_EQ(Shown(hud->bustingLabel), c.bustingShown) << c.busting;
        EXPECT_EQ(TextOf(hud->ingamePointsDriftText), c.driftText);
        EXPECT_EQ(TextOf(hud->ingamePointsStuntText), c.stuntText);
        EXPECT_EQ(TextOf(hud->ingamePointsSpeedText), c.speedText);
    }
    // The siren icon follows the pursuit.
    player->inPursue = true;
    Steps(1);
    EXPECT_TRUE(Shown(hud->sirenLightsImage));
    player->inPursue = false;
    Steps(1);
    EXPECT_FALSE(Shown(hud->sirenLightsImage));

    // Movable panels sway 3 reference pixels per m/s of sideways speed and rest again without a player.
    ZEVO_CarController* car = gm->PlayerCar();
    const glm::vec2 rest = hud->defaultPositionsOfMovingPanels[0];
    // 4 m/s to the right times 3 pixels gives the 12 expected below. The tolerance of 1.5 leaves
    // room for what the physics step does to the speed.
    car->Rigid()->SetVelocity(car->transform().right() * 4.0f);
    Steps(1);
    EXPECT_NEAR(hud->movablePanels[0]->anchoredPosition.x - rest.x, 12.0f, 1.5f);
    gm->player = nullptr;
    Steps(1);
    EXPECT_EQ(hud->movablePanels[0]->anchoredPosition, rest);
    EXPECT_FALSE(Shown(hud->damageLabel));
    // With no player the bar is truly empty, not the 0.0001 sliver of an undamaged car, and the
    // score texts are blank, not "0".
    EXPECT_EQ(FillOf(hud->damageFillImage), 0.0f);
    EXPECT_EQ(TextOf(hud->ingamePointsSpeedText), "");
}

TEST_F(Hud, StartCountdownShowsThreeTwoOneAndAnInstantMissionNone) {
    std::vector<std::string> seen;
    int fades = 0;
    LoadScene();
    ASSERT_NE(hud->fade.Get(), nullptr);
    EXPECT_EQ(hud->fade->currentState(), "Fade");  // replayed by the scene's start countdown
    for (int i = 0; i < 250; ++i) {
        // Read before each step, so the "3" already on screen after LoadScene is caught. A text is
        // stored only when it differs from the last one, which turns many frames of the same digit
        // into one entry.
        const std::string t = Shown(hud->countDownLabel) ? TextOf(hud->countDownText) : "";
        if (!t.empty() && (seen.empty() || seen.back() != t)) seen.push_back(t);
        Steps(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(Shown(hud->countDownLabel));
    EXPECT_EQ(TextOf(hud->countDownText), "");

    KAMO_Events::OnMissionCountdownStarted.Subscribe(this, [&] { ++fades; });
    // Moves the animator off "Fade", where the scene's own countdown left it, so that finding
    // "Fade" below can only come from the mission's start.
    hud->fade->Play("Idle");
    StartMission(true, false, 60);
    Steps(2);
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(hud->fade->currentState(), "Fade");
    EXPECT_FALSE(Shown(hud->countDownLabel));  // a mission started instantly counts nothing down
    EXPECT_EQ(hud->countDownTimer, 0.0f);
    // Ends the first mission before a second one takes its place as the current mission.
    gm->MissionCompleted(true);
    StartMission(false, false, 60);  // a mission's own countdown (3 s by default)
    Steps(1);
    EXPECT_TRUE(Shown(hud->countDownLabel));
    EXPECT_EQ(TextOf(hud->countDownText), "3");
    // The handler holds a reference to the local fades counter, so it has to be removed before the
    // test returns.
    KAMO_Events::OnMissionCountdownStarted.UnsubscribeOwner(this);
}

TEST_F(Hud, ARemainingDurationBelowZeroShowsZero) {
    LoadScene();
    UntilStarted();
    // The last frame of a countdown takes the timer below zero: the count ends, no 0 or negative number shows.
    hud->SetCountDownTimer(0.01f);
    Steps(1);
    EXPECT_FALSE(Shown(hud->countDownLabel));
    EXPECT_EQ(TextOf(hud->countDownText), "");
    EXPECT_EQ(hud->countDownTimer, 0.0f);
    // The shown number is rounded up: 1.5 less one step is still above 1 and reads "2".
    hud->SetCountDownTimer(1.5f);
    Steps(1);
    EXPECT_EQ(TextOf(hud->countDownText), "2");

    // A car kept in the garage marker past its 3 seconds.
    KAMO_Player* player = gm->player.Get();
    player->garaging = true;
    // 3 - 1.2 leaves about 1.8 seconds, rounded up to "2". After 2.6 more the player's timer is
    // near 3.8 and the difference about -0.8, which has to read "0"; the check on timeForGarage
    // confirms that the timer really ran past 3.
    Seconds(1.2f);
    EXPECT_TRUE(Shown(hud->garageLabel));
    EXPECT_EQ(TextOf(hud->garageTimeCounterText), "2");
    Seconds(2.6f);
    EXPECT_GT(player->timeForGarage, 3.5f);
    EXPECT_EQ(TextOf(hud->garageTimeCounterText), "0");
    player->garaging = false;
    Steps(1);
    EXPECT_FALSE(Shown(hud->garageLabel));
    EXPECT_EQ(TextOf(hud->garageTimeCounterText), "");

    // A negative time limit shows 00:00 and an empty bar.
    StartMission(true, true, 60);
    Steps(2);
    // Written straight into the manager to reach a negative limit without waiting out the 60
    // seconds.
    gm->timeLimit = -0.5f;
    Steps(1);
    EXPECT_EQ(TextOf(hud->timeText), "00:00");
    EXPECT_FALSE(Shown(hud->timeLabel));
    EXPECT_EQ(FillOf(hud->timeFillImage), 0.0f);
}

TEST_F(Hud, MissionTimeAndProgress) {
    LoadScene();
    UntilStarted();
    EXPECT_FALSE(Shown(hud->timeLabel));
    EXPECT_FALSE(Shown(hud->percentageLabel));

    AKAMO_Mission* m = StartMission(true, true, 135.5f);
    m->percentage = 25.0f;
    Steps(2);
    EXPECT_TRUE(Shown(hud->timeLabel));
    // The clock drops fractions of a second: just under 135.5 is 135 whole seconds, or 2 minutes
    // 15. lastTimer keeps the full 135.5 as the length that the bar is measured against.
    EXPECT_EQ(TextOf(hud->timeText), "02:15");
    EXPECT_FLOAT_EQ(hud->lastTimer, 135.5f);
    EXPECT_GT(FillOf(hud->timeFillImage), 0.99f);
    EXPECT_TRUE(Shown(hud->percentageLabel));
    EXPECT_EQ(TextOf(hud->percentageText), "25 / 100");
    EXPECT_FLOAT_EQ(FillOf(hud->percentageFillImage), 0.25f);

    // The bar drains; added seconds fill it again and stretch it.
    Seconds(30.0f);
    EXPECT_EQ(TextOf(hud->timeText), "01:45");
    EXPECT_NEAR(FillOf(hud->timeFillImage), 105.5f / 135.5f, 0.01f);
    // About 105.5 + 35 = 140.5, more than the 135.5 the bar stood for. lastTimer therefore grows
    // to the new value and the bar is exactly full, where the old length would have given a ratio
    // above 1.
    gm->AddTime(35);
    Steps(1);
    EXPECT_EQ(FillOf(hud->timeFillImage), 1.0f);
    EXPECT_NEAR(hud->lastTimer, 140.5f, 0.05f);

    struct Progress {
        float percentage, over;
        bool shown;
        const char* text;
        float bar;
    };
    // A negative percentage means that there is no progress to show and hides the label, while 0
    // still counts as progress and shows it. Only the text is rounded up: 24.2 reads "25", but its
    // bar stays at 0.242.
    const Progress cases[] = {
        {1.0f, 4.0f, true, "1 / 4", 0.25f},         // a race: first of four
        {24.2f, 100.0f, true, "25 / 100", 0.242f},  // rounded up
        {0.0f, 100.0f, true, "0 / 100", 0.0001f},   // a sliver at the start
        {2.0f, 0.0f, true, "2 / 0", 0.0f},          // no maximum: an empty bar, not a NaN
        {-1.0f, 100.0f, false, "", 0.0f},           // no progress
    };
    for (const Progress& c : cases) {
        m->percentage = c.percentage;
        m->percentageOver = c.over;
        Steps(1);
        EXPECT_EQ(Shown(hud->percentageLabel), c.shown) << c.percentage;
        EXPECT_EQ(TextOf(hud->percentageText), c.text) << c.percentage;
        EXPECT_FALSE(std::isnan(FillOf(hud->percentageFillImage)));
        EXPECT_NEAR(FillOf(hud->percentageFillImage), c.bar, 1e-4f) << c.percentage;
    }

    // Off the mission everything mission-related goes away.
    gm->MissionCompleted(false);
    Steps(2);
    EXPECT_FALSE(Shown(hud->timeLabel));
    EXPECT_FALSE(Shown(hud->percentageLabel));
    EXPECT_EQ(TextOf(hud->timeText), "00:00");
    // Back to 0 so that the next time limit sets its own length. If 140.5 were kept, a following
    // 60 second mission would open with its bar at about 0.43.
    EXPECT_EQ(hud->lastTimer, 0.0f);
}

TEST_F(Hud, BustedFineAndWreckedPanelsFollowThePlayersState) {
    LoadScene();
    UntilStarted();
    KAMO_Player* player = gm->player.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(Shown(hud->bustedLabel));
    EXPECT_FALSE(Shown(hud->wreckedLabel));

    // The fraction is dropped both in the text and in the payment: 1234.4 shows as $1234, and
    // 10000 - 1234 = 8766 is left after paying.
    player->policeFineMoney = 1234.4f;
    player->Busted();
    Steps(1);
    EXPECT_TRUE(Shown(hud->bustedLabel));
    EXPECT_EQ(TextOf(hud->policeFineText), "Pay $1234\nTo Be Free!");

    // The pay button, clicked with the pointer, takes the fine and frees the car.
    rw::SceneObject* pay = Find("Busted Label/Box/Pay Fine Button");
    ASSERT_NE(pay, nullptr);
    Click(*pay);
    Steps(1);
    EXPECT_EQ(KAMO::GetMoney(), 10000 - 1234);
    EXPECT_FALSE(player->busted);
    EXPECT_FALSE(Shown(hud->bustedLabel));
    EXPECT_EQ(TextOf(hud->policeFineText), "");

    player->damage = 100.0f;
    player->Wrecked();
    Seconds(1.0f);
    EXPECT_TRUE(Shown(hud->wreckedLabel));  // until the scene ends
}

TEST_F(Hud, KeysClickTheHudButtons) {
    LoadScene();
    UntilStarted();
    // Escape clicks the pause button; the pause menu opens and keeps the same press from resuming.
    Press({"escape"});
    EXPECT_EQ(rw::Time::timeScale(), 0.0f);
    EXPECT_TRUE(rw::AudioListener::pause);
    EXPECT_TRUE(Shown(hud->optionsPanel));
    // The click is heard in the pause menu.
    rw::AudioSource* click = nullptr;
    for (rw::AudioSource* s : rw::FindObjectsOfType<rw::AudioSource>())
        if (s->name() == "KAMO_UI_Click") click = s;
    ASSERT_NE(click, nullptr);
    // Pausing silences the listener, so the click has to ignore that pause to be heard at all. It
    // still obeys the listener's volume, which the audio slider sets.
    EXPECT_TRUE(click->ignoreListenerPause);
    EXPECT_FALSE(click->ignoreListenerVolume);
    EXPECT_FLOAT_EQ(click->volume, 0.35f);
    EXPECT_TRUE(click->isPlaying());

    // Escape again clicks the menu's resume button.
    Press({"escape"});
    EXPECT_EQ(rw::Time::timeScale(), 1.0f);
    EXPECT_FALSE(rw::AudioListener::pause);
    EXPECT_FALSE(Shown(hud->optionsPanel));
    Press({"pause"});  // the alternative key
    EXPECT_EQ(rw::Time::timeScale(), 0.0f);
    Press({"escape"});
    EXPECT_EQ(rw::Time::timeScale(), 1.0f);

    // Both keys of one invoker going down in one frame click twice, interactable or not.
    rw::SceneObject* o = rw::SceneObject::Create("Two Keys", &hud->transform());
    auto* button = o->AddComponent<rw::Button>();
    button->interactable = false;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* invoker = o->AddComponent<KAMO_UI_KeyInvoker>();
    invoker->invokerKey = rw::KeyCode::J;
    invoker->invokerKeyAlternative = rw::KeyCode::U;
    // Gives the new invoker a frame of its own before its keys go down.
    Steps(1);
    Press({"j", "u"});
    EXPECT_EQ(clicks, 2);
    Press({"j"});
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(invoker->UIButton(), button);
}

TEST_F(Hud, OpeningAMissingPageLogsAndKeepsThePages) {
    LoadScene();
    KAMO::PauseGame();
    Steps(1);
    KAMO_UI_Options* options = Options();
    ASSERT_TRUE(options->isActiveAndEnabled());
    EXPECT_TRUE(options->settings->activeSelf());
    EXPECT_FALSE(options->controls->activeSelf());
    {
        // The capture covers just this block, so the count of one line belongs to OpenPanel alone.
        rw::LogCapture log;
        options->OpenPanel(nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, rw::LogLevel::Error);
    }
    EXPECT_TRUE(options->settings->activeSelf());
    EXPECT_FALSE(options->controls->activeSelf());
    // The tab opens the controls page; hiding and showing the menu returns to the settings page.
    rw::SceneObject* tab = options->transform().Find("Tabs/Controls Tab")
                               ? &options->transform().Find("Tabs/Controls Tab")->object()
                               : nullptr;
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->activeInHierarchy());  // a desktop game offers the controls page
    Click(*tab);
    EXPECT_FALSE(options->settings->activeSelf());
    EXPECT_TRUE(options->controls->activeSelf());
    // No step between the two calls: the return to the settings page happens as the menu is shown
    // again, not in a later frame.
    KAMO::ResumeGame();
    KAMO::PauseGame();
    EXPECT_TRUE(options->settings->activeSelf());
    EXPECT_FALSE(options->controls->activeSelf());
    KAMO::ResumeGame();
}

TEST_F(Hud, EachOptionReachesTheRendererOrTheMixerAndSurvivesARestart) {
    LoadScene();
    UntilStarted();
    // A profile in play (an untouched one reads the settings' default volumes, whatever is saved).
    KAMO::ChangeMoney(0);
    // A fresh profile: shadows and image effects off, full audio, music at 0.65.
    EXPECT_FALSE(rw::QualitySettings::shadowsEnabled());
    EXPECT_FALSE(rw::QualitySettings::imageEffectsEnabled());
    KAMO::PauseGame();
    Steps(1);
    KAMO_UI_Options* options = Options();
    ASSERT_TRUE(options->isActiveAndEnabled());
    EXPECT_FALSE(options->shadowsOn->activeSelf());
    EXPECT_FLOAT_EQ(options->audioSlider->value, 1.0f);
    EXPECT_FLOAT_EQ(options->musicSlider->value, 0.65f);

    int quality = 0, audio = 0;
    // Both handlers count into locals by reference and are unsubscribed further down, before those
    // go out of scope. The totals expected are 4 quality changes (medium, high, shadows, image
    // effects) and 3 audio changes (0.4, 1.0 and 0.3).
    KAMO_Events::OnQualityChanged.Subscribe(this, [&] { ++quality; });
    KAMO_Events::OnAudioChanged.Subscribe(this, [&] { ++audio; });

    // Quality: the authored button calls reach the renderer; only the current button shows its normal colour.
    options->medQualityButton->onClick.Invoke();
    EXPECT_EQ(rw::QualitySettings::GetQualityLevel(), 1);
    auto colourOf = [](const rw::Ref<rw::Button>& b) { return b->graphic()->color; };
    EXPECT_EQ(colourOf(options->medQualityButton), options->medQualityButton->colors.normalColor);
    // The disabled colour only marks the levels that are not in force. Those buttons still work,
    // as the high quality one shows next.
    for (auto* b : {&options->lowQualityButton, &options->highQualityButton, &options->ultraQualityButton})
        EXPECT_EQ(colourOf(*b), (*b)->colors.disabledColor);
    options->highQualityButton->onClick.Invoke();
    EXPECT_EQ(rw::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(colourOf(options->highQualityButton), options->highQualityButton->colors.normalColor);
    EXPECT_EQ(colourOf(options->medQualityButton), options->medQualityButton->colors.disabledColor);

    // Shadows and image effects reach every camera and the renderer.
    Click(options->shadowsOn->transform().parent()->object());
    EXPECT_TRUE(KAMO::GetShadows());
    EXPECT_TRUE(rw::QualitySettings::shadowsEnabled());
    EXPECT_TRUE(options->shadowsOn->activeSelf());
    // Passing true takes in cameras on inactive objects, so one that is switched on later has the
    // setting too.
    for (rw::Camera* cam : rw::FindObjectsOfType<rw::Camera>(true)) EXPECT_TRUE(cam->renderShadows);
    Click(options->imageFXOn->transform().parent()->object());
    EXPECT_TRUE(KAMO::GetImageEffects());
    EXPECT_TRUE(rw::QualitySettings::imageEffectsEnabled());
    EXPECT_TRUE(options->imageFXOn->activeSelf());
    EXPECT_EQ(quality, 4);

    // Volumes: the listener at once, the music source capped at 0.65.
    KAMO_SoundtrackManager* music = KAMO_SoundtrackManager::Instance.Get();
    ASSERT_NE(music, nullptr);
    options->audioSlider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(rw::AudioListener::volume, 0.4f);
    options->musicSlider->SetValue(1.0f);
    // The listener's volume changes inside SetValue, but the music source picks up its new volume
    // on the next frame. Slider 1.0 comes out as 0.65, while 0.3 is under the cap and passes
    // unchanged.
    Steps(1);
    EXPECT_FLOAT_EQ(music->SoundtrackSource()->volume, 0.65f);
    options->musicSlider->SetValue(0.3f);
    Steps(1);
    EXPECT_FLOAT_EQ(music->SoundtrackSource()->volume, 0.3f);
    EXPECT_EQ(audio, 3);
    KAMO_Events::OnQualityChanged.UnsubscribeOwner(this);
    KAMO_Events::OnAudioChanged.UnsubscribeOwner(this);
    KAMO::ResumeGame();

    // A restart: the renderer and mixer back at the engine's defaults, the profile and preferences read
    // again from their files, the music player gone with the process.
    rw::Object::Destroy(&music->object());
    Steps(1);
    ResetRendererAndMixer();
    rw::Prefs::Reload();
    ResetGameStatics();
    // ResetRendererAndMixer leaves level 2, the very level saved above. Moving to 3 first means
    // that the 2 expected after loading can only have come from the saved preferences.
    rw::QualitySettings::SetQualityLevel(3);
    LoadScene();
    EXPECT_EQ(rw::QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(rw::QualitySettings::shadowsEnabled());
    EXPECT_TRUE(rw::QualitySettings::imageEffectsEnabled());
    EXPECT_FLOAT_EQ(rw::AudioListener::volume, 0.4f);
    KAMO_SoundtrackManager* again = KAMO_SoundtrackManager::Instance.Get();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, music);
    EXPECT_FLOAT_EQ(again->SoundtrackSource()->volume, 0.3f);
    KAMO::PauseGame();
    Steps(1);
    EXPECT_FLOAT_EQ(Options()->audioSlider->value, 0.4f);
    EXPECT_FLOAT_EQ(Options()->musicSlider->value, 0.3f);
    EXPECT_TRUE(Options()->shadowsOn->activeSelf());
    EXPECT_TRUE(Options()->imageFXOn->activeSelf());
    KAMO::ResumeGame();
}

TEST_F(Hud, TheMusicFollowsThePursuitAndOnePlayerSurvivesSceneLoads) {
    LoadScene();
    KAMO_SoundtrackManager* music = KAMO_SoundtrackManager::Instance.Get();
    ASSERT_NE(music, nullptr);
    // This pointer is used to the end of the test, even across the scene change, because the music
    // player and its source outlive the scene.
    rw::AudioSource* source = music->SoundtrackSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->name(), KAMO_SoundtrackManager::kSourceName);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->ignoreListenerPause);
    ASSERT_FALSE(music->casualSountracks.empty());
    ASSERT_FALSE(music->pursuitSoundtracks.empty());
    ASSERT_FALSE(music->garageSountracks.empty());
    for (const auto& clip : {music->casualSountracks[0], music->pursuitSoundtracks[0], music->garageSountracks[0]}) {
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->source(), "generated:music");
        EXPECT_GT(clip->length(), 10.0f);
    }
    Steps(2);
    EXPECT_EQ(source->clip, music->casualSountracks[0]);
    EXPECT_TRUE(source->isPlaying());

    KAMO_Player* player = gm->player.Get();
    player->SetEnabled(false);  // the test decides the pursuit
    player->inPursue = true;
    Steps(1);
    EXPECT_EQ(source->clip, music->pursuitSoundtracks[0]);
    player->inPursue = false;
    Steps(1);
    EXPECT_EQ(source->clip, music->casualSountracks[0]);

    // A second copy removes itself; the main menu keeps the same player, which switches to a garage clip.
    ASSERT_NE(rw::Instantiate(*rw::Assets::Get<rw::ObjectTemplate>("KAMO_SoundtrackManager")), nullptr);
    Steps(1);
    EXPECT_EQ(rw::FindObjectsOfType<KAMO_SoundtrackManager>().size(), 1u);
    EXPECT_EQ(KAMO_SoundtrackManager::Instance.Get(), music);
    ASSERT_TRUE(rw::SceneManager::LoadScene(KAMO_Settings::Instance()->mainMenuSceneIndex));
    Steps(2);
    EXPECT_EQ(KAMO_SoundtrackManager::Instance.Get(), music);
    EXPECT_EQ(source->clip, music->garageSountracks[0]);
    EXPECT_TRUE(source->isPlaying());
    // Scene loads do not remove the music player, so it is destroyed by hand to keep it from
    // living on into the next test.
    rw::Object::Destroy(&music->object());
    Steps(1);
}

}  // namespace
}  // namespace gametest
