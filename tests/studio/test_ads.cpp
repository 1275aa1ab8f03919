// The studio's advertisements: the manager that survives scene loads, the
// interstitial unit and the rewarded unit behind its button.
#include "engine/core/Log.hpp"
#include "studio/ADS/AdManager.hpp"
#include "studio/ADS/AdsInitializer.hpp"
#include "studio/ADS/QorvaInterstitial.hpp"
#include "studio/ADS/QorvaRewarded.hpp"
#include "tests/studio/ServicesStudioTest.hpp"

namespace {

using studiotest::ServicesStudioTest;

class AdsStudioTest : public ServicesStudioTest {
protected:
    // Closes the shown ad after it ran its length (completed) or at once (skipped).
    void CloseAd(bool watched) {
        ASSERT_NE(Ads().panel(), nullptr);
        // Ticking the provider by the ad's whole length makes the close count as completed;
        // without it the same close counts as skipped.
        if (watched) Ads().Tick(Ads().adSeconds);
        Ads().CloseAd();
        // Lets the provider's answers arrive, including the reload that the interstitial asks for
        // when it closes.
        Steps(2);
    }
};

TEST_F(AdsStudioTest, OneManagerSurvivesSceneLoadsAndADuplicateStillAsksForTheInitialisation) {
    rw::LogCapture log;
    rw::SceneObject* first = Build("Studio_AdManager");
    ASSERT_NE(first, nullptr);
    // A Ref reads as empty once its object is destroyed, so survival can be checked below before
    // the raw pointer is used again.
    const rw::Ref<rw::SceneObject> firstRef = first;
    Steps(3);
    EXPECT_TRUE(log.Contains("Qorva Ads initialization complete.", rw::LogLevel::Info));
    EXPECT_EQ(AdManager::Instance(), first->GetComponent<AdManager>());
    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("placeholder")));
    rw::Ref<rw::SceneObject> second = Build("Studio_AdManager");  // the next scene's own manager
    Steps(3);
    ASSERT_TRUE(firstRef) << "the first manager survives the scene load";
    EXPECT_EQ(second.Get(), nullptr) << "the later one destroys its own object";
    EXPECT_EQ(AdManager::Instance(), first->GetComponent<AdManager>());
    // One request from each manager: the duplicate asks before its object is destroyed, and both
    // requests are answered in the log.
    EXPECT_EQ(Ads().initializeRequests(), 2);
    EXPECT_EQ(log.Count("Qorva Ads initialization complete."), 2);
}

TEST_F(AdsStudioTest, AMissingManagerIsReportedAndAMissingInitializerIsLoggedOnceAndSkipped) {
    rw::LogCapture log;
    EXPECT_EQ(AdManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("Cant Find AdManager instance", rw::LogLevel::Error));
    for (int i = 0; i < 2; ++i) rw::SceneObject::Create("Bare manager")->AddComponent<AdManager>();
    Steps(2);
    // Two managers were added without an initializer, yet the message appears once and no request
    // reaches the provider.
    EXPECT_EQ(log.Count("no AdsInitializer"), 1);
    EXPECT_EQ(Ads().initializeRequests(), 0);
    AdManager::Instance()->ShowInterstitial();  // no interstitial either: nothing happens
    EXPECT_EQ(Ads().showRequests(), 0);
}

TEST_F(AdsStudioTest, OnlyTheInterstitialChoosesItsUnitByPlatform) {
    // Must come before the components are added: the interstitial has its unit id as soon as
    // AddComponent returns. SetUp and TearDown put the platform back to Linux, so the choice does
    // not leak into other tests.
    rw::Application::SetPlatformForTests(rw::RuntimePlatform::IPhonePlayer);
    rw::SceneObject* o = rw::SceneObject::Create("Units");
    auto* inter = o->AddComponent<QorvaInterstitial>();
    auto* rewarded = o->AddComponent<QorvaRewarded>();
    auto* init = o->AddComponent<AdsInitializer>();
    init->_androidGameId = "android-id";
    init->_iOSGameId = "ios-id";
    init->InitializeAds();
    EXPECT_EQ(inter->_adUnitId, "Interstitial_iOS");
    EXPECT_EQ(rewarded->_adUnitId, "Rewarded_Android");
    EXPECT_EQ(init->_gameId, "android-id");
    EXPECT_EQ(Ads().gameId(), "android-id");
    EXPECT_TRUE(Ads().testMode());
    rw::Application::SetPlatformForTests(rw::RuntimePlatform::LinuxPlayer);
    // Read with no step in between; a desktop platform gets the Android unit.
    EXPECT_EQ(rw::SceneObject::Create("Desktop")->AddComponent<QorvaInterstitial>()->_adUnitId, "Interstitial_Android");
}

TEST_F(AdsStudioTest, TheInterstitialLoadsAfterTheFirstFrameAndAgainAfterEveryShow) {
    rw::LogCapture log;
    rw::SceneObject* m = Build("Studio_AdManager");
    Steps(3);
    EXPECT_TRUE(log.Contains("Loading Ad: Interstitial_Android", rw::LogLevel::Info));
    EXPECT_TRUE(log.Contains("Loaded Ad: Interstitial_Android", rw::LogLevel::Info));
    // What the mission finish does after a mission.
    if (AdManager* ads = AdManager::Instance()) ads->_qorvaInterstitial->ShowAd();
    EXPECT_TRUE(log.Contains("Showing Ad: Interstitial_Android", rw::LogLevel::Info));
    for (bool watched : {false, true}) {
        CloseAd(watched);  // skipped or completed: either way the next one loads
        EXPECT_TRUE(Ads().IsLoaded("Interstitial_Android"));
        m->GetComponent<AdManager>()->ShowInterstitial();
    }
    CloseAd(true);
    // One load at the start and one after each of the three closes, two in the loop and one just
    // above, make 4.
    EXPECT_EQ(log.Count("Loading Ad: Interstitial_Android"), 4);
    // Shown again before the reload arrived: the failure is logged and nothing reloads.
    m->GetComponent<AdManager>()->ShowInterstitial();
    // Ticked and closed by hand because the CloseAd helper would step twice and let the reload
    // arrive. Here the next show must come while the unit is still unloaded.
    Ads().Tick(Ads().adSeconds);
    Ads().CloseAd();
    m->GetComponent<AdManager>()->ShowInterstitial();
    Steps(2);
    EXPECT_EQ(Ads().panel(), nullptr);
    EXPECT_TRUE(log.Contains("Error showing Ad Unit Interstitial_Android: NOT_READY - ", rw::LogLevel::Info));
    // The fifth load belongs to the ad closed by hand; the failed show adds none, otherwise this
    // would be 6.
    EXPECT_EQ(log.Count("Loading Ad: Interstitial_Android"), 5);
}

TEST_F(AdsStudioTest, TheRewardedButtonWorksOncePerLoadAndGrantsNothing) {
    rw::LogCapture log;
    Build("Studio_AdManager");
    rw::SceneObject* services = Build("Studio_Services");
    ASSERT_NE(services, nullptr);
    auto* rewarded = services->GetComponentInChildren<QorvaRewarded>();
    ASSERT_TRUE(rewarded && rewarded->_showAdButton);
    rw::Button* button = rewarded->_showAdButton.Get();
    // Checked before any step, since the load finishes only during the steps that follow.
    EXPECT_FALSE(button->interactable) << "disabled until the unit has loaded";
    Steps(3);  // the button's canvas asked for the load when it was enabled
    EXPECT_TRUE(log.Contains("Ad Loaded: Rewarded_Android", rw::LogLevel::Info));
    EXPECT_TRUE(button->interactable);
    rewarded->LoadAd();  // a second load
    Steps(2);
    // With a listener added on every load, one press after the second load would ask for two ads.
    EXPECT_EQ(button->onClick.listenerCount(), 1) << "one listener however often the unit loads";
    const int money = KAMO::GetMoney();

    struct Case {
        bool watched;
        // Counted over the whole log, not per round: the watched ad brings it to 1 and the skipped
        // one must leave it there.
        int completedLines;
    };
    for (const Case c : {Case{true, 1}, Case{false, 1}}) {
        const int shows = Ads().showRequests();
        button->Press();
        EXPECT_EQ(Ads().showRequests(), shows + 1) << "one press shows one ad";
        EXPECT_FALSE(button->interactable);
        CloseAd(c.watched);
        EXPECT_EQ(log.Count("Qorva Ads Rewarded Ad Completed"), c.completedLines) << "a skipped ad logs nothing";
        EXPECT_FALSE(button->interactable) << "nothing loads the unit again";
        // Nothing else reloads this unit, so each round loads it for the next press; the last
        // round leaves it loaded for the direct ShowAd after the loop.
        rewarded->LoadAd();
        Steps(2);
    }
    EXPECT_EQ(KAMO::GetMoney(), money) << "the rewarded ad pays nothing";

    rewarded->ShowAd();
    CloseAd(true);
    // The show just before used up the loaded ad and closing it started no reload, so this one is
    // refused and opens no panel.
    rewarded->ShowAd();  // not loaded: a failed show is only logged
    Steps(2);
    EXPECT_EQ(Ads().panel(), nullptr);
    EXPECT_TRUE(log.Contains("Error showing Ad Unit Rewarded_Android: NOT_READY - ", rw::LogLevel::Info));

    // Only the component is destroyed, not its object, so the button can still be read afterwards;
    // the step lets the destruction take effect.
    rw::Object::Destroy(rewarded);
    Steps(1);
    EXPECT_EQ(button->onClick.listenerCount(), 0) << "its destruction removes the button's listeners";
}

}  // namespace
