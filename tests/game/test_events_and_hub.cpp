// The game events, the find-or-create singleton and scene hub, the informer,
// and lazy getters during a scene's tear-down.
#include "engine/core/Log.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_SceneManager.hpp"
#include "game/Managers/KAMO_SpawnPoint.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "tests/game/GameTest.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"

// Asks the lazy getters while its scene is torn down.
class TearDownProbe : public AKAMO_Component {
    RW_TYPE(TearDownProbe, AKAMO_Component)
public:
    // The result is dropped in both overrides because the call itself is the test: a
    // find-or-create getter asked at this moment could add a new object to a scene that is going
    // away.
    void OnDisabled() override { SceneManager(); }
    void OnDestroyed() override { ZEVO_Singleton<ZEVO_SceneManager>::Instance(); }
};
RW_REGISTER(TearDownProbe, t) {}

namespace gametest {
namespace {

using Spine = GameTest;

// Every raiser runs once with no subscriber and must write exactly one Info line. Those with a
// plain event run a second time with a handler that notes how many lines existed when it was
// called.
TEST_F(Spine, EveryRaiserLogsItsLineAfterTheHandlers) {
    rw::SceneObject* o = rw::SceneObject::Create("Ayla's car");
    auto* player = o->AddComponent<KAMO_Player>();
    struct Case {
        // All rows share this signature, so raisers that take a player are stored directly and the
        // others are wrapped in a lambda that ignores the argument.
        void (*raise)(KAMO_Player*);
        // Null for events that carry an argument, since their type does not fit this pointer; such
        // rows get only the first check.
        rw::Event<>* plain;
        const char* line;
    };
    const Case cases[] = {
        {[](KAMO_Player*) { KAMO_Events::Event_OnMoneyChanged(); }, &KAMO_Events::OnMoneyChanged,
         "Player money changed."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnVehicleChangedMM(); }, &KAMO_Events::OnVehicleChangedMM,
         "Player vehicle changed in the main menu."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnMissionStarted(); }, &KAMO_Events::OnMissionStarted,
         "Mission has been started."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnMissionCountdownStarted(); }, &KAMO_Events::OnMissionCountdownStarted,
         "Mission has been countdowned."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnMissionChanged(); }, &KAMO_Events::OnMissionChanged,
         "Mission has been changed."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnMissionCompleted(); }, &KAMO_Events::OnMissionCompleted,
         "Mission has been completed."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnQualityChanged(); }, &KAMO_Events::OnQualityChanged,
         "Quality has been changed."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnAudioChanged(); }, &KAMO_Events::OnAudioChanged,
         "Audio has been changed."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnPaused(); }, &KAMO_Events::OnPaused, "Paused the game."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnResumed(); }, &KAMO_Events::OnResumed, "Resumed the game."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnMainMenu(); }, &KAMO_Events::OnMainMenu, "Returned to the main menu."},
        {[](KAMO_Player*) { KAMO_Events::Event_GameStateChanged(KAMO_GameStates::GameState::Started); }, nullptr,
         "Game state has been changed to: Started."},
        {[](KAMO_Player*) { KAMO_Events::Event_OnCollision(12.0f); }, nullptr, "Player collided."},
        {&KAMO_Events::Event_OnLocalPlayerSpawned, nullptr, "Player named Ayla's car spawned."},
        {&KAMO_Events::Event_OnLocalPlayerWrecked, nullptr, "Player named Ayla's car wrecked."},
        {&KAMO_Events::Event_OnLocalPlayerBusted, nullptr, "Player named Ayla's car busted."},
        {&KAMO_Events::Event_OnLocalPlayerReleased, nullptr, "Player named Ayla's car released."},
    };
    for (const Case& c : cases) {
        {  // nothing subscribed: only the line
            // The inner block ends this capture before the second one starts, so the lines of the
            // two runs are counted apart.
            rw::LogCapture log;
            c.raise(player);
            ASSERT_EQ(log.Lines().size(), 1u) << c.line;
            EXPECT_EQ(log.Lines()[0].level, rw::LogLevel::Info);
            EXPECT_EQ(log.Lines()[0].text, c.line);
        }
        if (!c.plain) continue;
        rw::LogCapture log;
        // 99 stands for "handler not called". The later check expects 0, so it also fails if the
        // handler never ran.
        size_t linesSeenByHandler = 99;
        c.plain->Subscribe(this, [&] { linesSeenByHandler = log.Lines().size(); });
        c.raise(player);
        // The handler captures two locals of this loop pass by reference, so it has to be removed
        // before they go out of scope.
        c.plain->UnsubscribeOwner(this);
        EXPECT_EQ(linesSeenByHandler, 0u) << c.line;  // the handler ran before the line was written
    }
}

TEST_F(Spine, TheHubIsCreatedOnceAndFoundAgainInTheNextScene) {
    rw::SceneObject* o = rw::SceneObject::Create("Component");
    auto* component = o->AddComponent<KAMO_SpawnPoint>();
    // The test has made no hub so far, so this first call creates one. The checks below reach it
    // by the singleton and by a second call, and the count of 1 shows that neither made another.
    KAMO_SceneManager* hub = component->SceneManager();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->name(), "KAMO_SceneManager");
    EXPECT_EQ(hub->levelType, KAMO_SceneManager::LevelType::Gameplay);
    EXPECT_EQ(KAMO_Singleton<KAMO_SceneManager>::Instance(), hub);
    EXPECT_EQ(component->SceneManager(), hub);
    EXPECT_EQ(rw::FindObjectsOfType<KAMO_SceneManager>().size(), 1u);
    // A main-menu hub looks up no gameplay manager, and asking for one finds none.
    hub->levelType = KAMO_SceneManager::LevelType::MainMenu;
    EXPECT_EQ(hub->GameplayManager(), nullptr);

    // The next scene brings its own hub; the cached one of the old scene is not handed out.
    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("gameplay_test")));
    Steps(1);
    rw::SceneObject* o2 = rw::SceneObject::Create("Component 2");
    KAMO_SceneManager* next = o2->AddComponent<KAMO_SpawnPoint>()->SceneManager();
    ASSERT_NE(next, nullptr);
    // The parent's name shows that this hub belongs to the rig of the loaded scene and was not
    // made by the getter. Together with the count of 1 below, it also shows that the old hub is
    // gone.
    EXPECT_EQ(next->object().parent()->name(), "KAMO_GameplayRig");
    EXPECT_EQ(rw::FindObjectsOfType<KAMO_SceneManager>().size(), 1u);
    EXPECT_NE(next->GameplayManager(), nullptr);
}

TEST_F(Spine, LazyGettersCreateNothingWhileASceneIsTornDown) {
    // The probe lives in the scene that the next line replaces, so the load itself triggers its
    // two callbacks. The counts are taken right after the load, before any further step could hide
    // or add an object.
    rw::SceneObject::Create("Probe")->AddComponent<TearDownProbe>();
    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("test_track")));
    EXPECT_EQ(rw::FindObjectsOfType<KAMO_SceneManager>(true).size(), 0u);
    EXPECT_EQ(rw::FindObjectsOfType<ZEVO_SceneManager>(true).size(), 1u);  // the test track's own
}

TEST_F(Spine, AToastStaysOneAndAHalfSecondsFromItsLastMessage) {
    rw::SceneObject* canvas = rw::SceneObject::Create("Informer");
    rw::SceneObject* panel = rw::SceneObject::Create("Toast", &canvas->transform());
    auto* text = panel->AddComponent<rw::Text>();
    auto* informer = canvas->AddComponent<KAMO_UI_Informer>();
    informer->content = panel;
    informer->infoText = text;
    // With no message shown yet, one step is enough for the informer to hide its panel.
    Steps(1);
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_EQ(KAMO_UI_Informer::Instance(), informer);

    KAMO_UI_Informer::Show("First");
    Seconds(1.0f);
    EXPECT_TRUE(panel->activeSelf());
    KAMO_UI_Informer::Show("Second");
    EXPECT_EQ(text->text, "Second");
    // This reaches 2.4 seconds after "First" but only 1.4 after "Second". The panel would be
    // hidden by now if the second message had not restarted the time.
    Seconds(1.4f);
    EXPECT_TRUE(panel->activeSelf());
    // Paused, the toast stays.
    rw::Time::SetTimeScale(0.0f);
    Seconds(5.0f);
    EXPECT_TRUE(panel->activeSelf());
    rw::Time::SetTimeScale(1.0f);
    // Paused time does not count, so 1.4 + 0.2 = 1.6 seconds of game time have passed since
    // "Second", just over the limit of 1.5.
    Seconds(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(text->text, "Second");  // the last message stays readable
}

TEST_F(Spine, InfoWithoutAnInformerIsSkippedWithOneWarning) {
    rw::LogCapture log;
    KAMO_UI_Informer::Show("Success!");
    // The second message is dropped as well but adds no warning, so the count below stays at 1 for
    // two calls.
    KAMO_UI_Informer::Show("Failed!");
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("No KAMO_UI_Informer in the scene"));
}

}  // namespace
}  // namespace gametest
