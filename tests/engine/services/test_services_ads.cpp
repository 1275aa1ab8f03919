// The local advertisement provider: initialisation, loads, the full-screen
// test panel and each way a show ends.
#include <string>
#include <vector>

#include "tests/engine/services/ServicesTest.hpp"

namespace {

// Records every callback as one line.
struct Recorder : rw::IAdsInitializationListener, rw::IAdsLoadListener, rw::IAdsShowListener {
    // Tests compare the whole list, so it checks the order of callbacks and the absence of extra
    // ones as well as their content.
    std::vector<std::string> calls;
    void OnInitializationComplete() override { calls.push_back("init ok"); }
    // The message text is ignored here and in the other failure callbacks; only the error's name
    // is recorded, so rewording a message breaks no test.
    void OnInitializationFailed(rw::AdsInitializationError e, const std::string&) override {
        calls.push_back("init failed " + std::string(rw::ToString(e)));
    }
    void OnAdLoaded(const std::string& u) override { calls.push_back("loaded " + u); }
    void OnAdFailedToLoad(const std::string& u, rw::AdsLoadError e, const std::string&) override {
        calls.push_back("load failed " + u + " " + std::string(rw::ToString(e)));
    }
    void OnAdShowFailure(const std::string& u, rw::AdsShowError e, const std::string&) override {
        calls.push_back("show failed " + u + " " + std::string(rw::ToString(e)));
    }
    void OnAdShowStart(const std::string& u) override { calls.push_back("start " + u); }
    void OnAdShowClick(const std::string& u) override { calls.push_back("click " + u); }
    void OnAdShowComplete(const std::string& u, rw::AdsShowCompletionState s) override {
        calls.push_back("complete " + u + " " + std::string(rw::ToString(s)));
    }
};

// A listener that is an engine component.
class AdListenerComponent : public rw::Component, public rw::IAdsInitializationListener {
    RW_TYPE(AdListenerComponent, rw::Component)
public:
    // Static, because the test reads it after the component has been destroyed. It keeps its value
    // between tests and must be set to 0 before use.
    static inline int heard = 0;
    void OnInitializationComplete() override { ++heard; }
    void OnInitializationFailed(rw::AdsInitializationError, const std::string&) override { ++heard; }
};
RW_REGISTER(AdListenerComponent, t) {}

class AdsTest : public svctest::ServicesTest {
protected:
    // Passed to the provider by pointer. As a fixture member it outlives the base TearDown, which
    // resets the provider.
    Recorder rec;
    // Looked up at every call instead of being stored, because a test may reset the provider
    // halfway through.
    rw::LocalAdProvider& ads() { return *rw::Advertisement::Local(); }
    // Leaves "init ok" and the "loaded" line in rec.calls, so tests that check later events clear
    // the list afterwards.
    void InitAndLoad(const std::string& unit) {
        rw::Advertisement::Initialize("roadwend-local", true, &rec);
        rw::Advertisement::Load(unit, &rec);  // asked for during start-up: waits for it
        Frames(2);
    }
    // Needs an open panel, since panel() is dereferenced unchecked. Returns null if Backdrop has
    // no child of that name or the child has no Button.
    rw::Button* PanelButton(const std::string& name) {
        rw::Transform* t = ads().panel()->transform().Find("Backdrop/" + name);
        return t ? t->object().GetComponent<rw::Button>() : nullptr;
    }
};

TEST_F(AdsTest, InitialisationCompletesAtALaterFrameAndLoadsAskedForMeanwhileWait) {
    rw::Advertisement::Initialize("roadwend-local", true, &rec);
    rw::Advertisement::Load("Interstitial_Android", &rec);
    // Neither call reports back directly: before a frame has run, the provider is not initialised
    // and the listener has heard nothing.
    EXPECT_FALSE(rw::Advertisement::isInitialized());
    EXPECT_TRUE(rec.calls.empty());
    Frames(2);
    EXPECT_TRUE(rw::Advertisement::isInitialized());
    EXPECT_TRUE(ads().testMode());
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"init ok", "loaded Interstitial_Android"}));
}

TEST_F(AdsTest, FailuresAreReportedToTheListener) {
    rw::Advertisement::Load("Rewarded_Android", &rec);  // nothing started
    rw::Advertisement::Show("Rewarded_Android", &rec);
    rw::Advertisement::Initialize("", true, &rec);  // no game identifier
    Frames(1);
    // One frame delivers the three failures in the order of the calls that caused them.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"load failed Rewarded_Android INITIALIZE_FAILED",
                                                   "show failed Rewarded_Android NOT_INITIALIZED",
                                                   "init failed INVALID_ARGUMENT"}));
    rec.calls.clear();
    // A start-up rejected for its empty identifier does not block a later valid one.
    InitAndLoad("Interstitial_Android");
    rec.calls.clear();
    rw::Advertisement::Show("Rewarded_Android", &rec);  // never loaded
    rw::Advertisement::Load("", &rec);
    Frames(1);
    // The two spaces in "load failed  INVALID_ARGUMENT" are right: the empty unit name stands
    // between them.
    EXPECT_EQ(rec.calls,
              (std::vector<std::string>{"show failed Rewarded_Android NOT_READY", "load failed  INVALID_ARGUMENT"}));
    EXPECT_EQ(ads().panel(), nullptr);
}

TEST_F(AdsTest, AWatchedAdCompletesAndAnAdClosedEarlyIsSkipped) {
    struct Case {
        float watchedSeconds;
        const char* outcome;
    };
    // The two cases lie on either side of the 5 second mark: exactly 5 already counts as watched,
    // while 2 does not.
    for (const Case c : {Case{5.0f, "COMPLETED"}, Case{2.0f, "SKIPPED"}}) {
        SCOPED_TRACE(c.outcome);
        // Resetting the provider makes the second pass start from an uninitialised state, like the
        // first.
        rw::Advertisement::SetProvider(nullptr);
        rec.calls.clear();
        InitAndLoad("Rewarded_Android");
        rec.calls.clear();
        rw::Advertisement::Show("Rewarded_Android", &rec);
        ASSERT_NE(ads().panel(), nullptr);
        EXPECT_FALSE(ads().IsLoaded("Rewarded_Android")) << "a show uses up the load";
        // Ticking the provider directly advances the ad in one step, where 5 seconds would
        // otherwise take 250 frames.
        ads().Tick(c.watchedSeconds);
        rw::Button* body = PanelButton("Body");
        rw::Button* close = PanelButton("Close");
        ASSERT_TRUE(body && close);
        EXPECT_EQ(rw::panels::CaptionOf(close)->text, c.watchedSeconds >= 5 ? "Close" : "Skip");
        // Body goes first because it only reports a click and leaves the panel open; Close ends
        // the show, and the expected list has the click before the completion.
        body->Press();
        close->Press();
        Frames(2);
        EXPECT_EQ(ads().panel(), nullptr);
        EXPECT_EQ(rec.calls, (std::vector<std::string>{"start Rewarded_Android", "click Rewarded_Android",
                                                       std::string("complete Rewarded_Android ") + c.outcome}));
    }
}

TEST_F(AdsTest, ThePanelCountsDownInRealTimeAndRefusesASecondShow) {
    InitAndLoad("Interstitial_Android");
    rw::Advertisement::Load("Rewarded_Android", &rec);
    Frames(1);
    rec.calls.clear();
    rw::Advertisement::Show("Interstitial_Android", &rec);
    // This unit is loaded, so the refusal comes from the ad already on screen and not from a
    // missing load.
    rw::Advertisement::Show("Rewarded_Android", &rec);
    rw::Time::SetTimeScale(0.0f);
    Frames(300);  // 6 s of frames at time scale 0: the countdown runs in real time
    // The time scale is global, so it is put back before the checks and does not carry over into
    // later tests.
    rw::Time::SetTimeScale(1.0f);
    EXPECT_GE(ads().shownSeconds(), 5.0f);
    // More than 5 seconds have been shown by now, so closing counts as COMPLETED and not as
    // SKIPPED.
    ads().CloseAd();
    Frames(1);
    EXPECT_EQ(rec.calls,
              (std::vector<std::string>{"start Interstitial_Android", "show failed Rewarded_Android ALREADY_SHOWING",
                                        "complete Interstitial_Android COMPLETED"}));
}

TEST_F(AdsTest, AListenerDestroyedBeforeItsCallbackIsNotCalled) {
    rw::SceneObject* o = rw::SceneObject::Create("Listener");
    auto* l = o->AddComponent<AdListenerComponent>();
    rw::Advertisement::Initialize("roadwend-local", true, l);
    AdListenerComponent::heard = 0;
    rw::Object::Destroy(o);
    // Carries out the pending destruction now, before any frame can deliver the callback.
    engine.world().FlushDestroyed();
    Frames(3);  // the callback arrives after the destruction and is dropped
    // Shows that initialisation did finish, so a count of 0 means the callback was dropped and not
    // that it was never due.
    EXPECT_TRUE(rw::Advertisement::isInitialized());
    EXPECT_EQ(AdListenerComponent::heard, 0);
}

}  // namespace
