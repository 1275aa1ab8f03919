// Resumable routines: every wait, time scale 0 and 1, stopping with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"

namespace {

// Has one routine for each kind of wait. They append a word to the log after resuming, so the log
// shows how far they got and in what order.
class Host : public rw::Component {
public:
    std::vector<std::string> log;
    rw::Routine Scaled() {
        co_await rw::WaitForSeconds(0.1f);
        log.push_back("scaled");
    }
    rw::Routine Unscaled() {
        co_await rw::WaitForSecondsRealtime(0.1f);
        log.push_back("unscaled");
    }
    rw::Routine Steps() {
        log.push_back("begin");
        co_await rw::NextFrame();
        log.push_back("frame");
        co_await rw::WaitForPhysicsStep();
        log.push_back("step");
        co_await rw::WaitForEndOfFrame();
        log.push_back("end");
    }
    bool flag = false;
    rw::Routine Until() {
        // The condition reads the flag through this, so a test can release the routine by setting
        // the member.
        co_await rw::WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    rw::Routine Forever() {
        while (true) {
            co_await rw::NextFrame();
            log.push_back("tick");
        }
    }
    // The handle is taken by value, so it stays valid in the routine after the call that started
    // it has returned.
    rw::Routine Outer(rw::RoutineHandle inner) {
        co_await rw::WaitForRoutine(inner);
        log.push_back("outer");
    }
};

struct RoutineTest : ::testing::Test {
    rw::EngineConfig Config() {
        rw::EngineConfig c;
        c.frameLength = 0.02f;
        return c;
    }
    // Declared before host because members are initialised in order, and the object can only be
    // created once the engine exists.
    rw::Engine engine{Config()};
    Host* host = rw::SceneObject::Create("H")->AddComponent<Host>();
};

TEST_F(RoutineTest, ScaledAndUnscaledWaitsAtTimeScaleOneAndZero) {
    struct Case {
        float scale;
        bool scaledDone;
        bool unscaledDone;
    };
    // At scale 0 scaled time stands still, so only the real-time wait can end.
    for (const Case c : {Case{1.0f, true, true}, Case{0.0f, false, true}}) {
        host->log.clear();
        rw::Time::SetTimeScale(c.scale);
        host->StartRoutine(host->Scaled());
        host->StartRoutine(host->Unscaled());
        // Seven frames rather than five, which would end right at the 0.1 s limit, where float
        // rounding could decide the result.
        engine.RunFrames(7);  // 0.14 s of frames
        auto has = [&](const char* s) { return std::find(host->log.begin(), host->log.end(), s) != host->log.end(); };
        EXPECT_EQ(has("scaled"), c.scaledDone) << "time scale " << c.scale;
        EXPECT_EQ(has("unscaled"), c.unscaledDone) << "time scale " << c.scale;
        // At scale 0 the scaled routine is still waiting and has to be ended here.
        host->StopAllRoutines();
    }
    // The time scale is set through a static call, so it is put back for later tests.
    rw::Time::SetTimeScale(1);
}

TEST_F(RoutineTest, FrameStepAndEndOfFrameWaitsResumeInTheirPhases) {
    host->StartRoutine(host->Steps());
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    engine.Frame();
    // The routine asks for a physics step after this frame's step has already run, so it waits for
    // the next frame.
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "frame"}));
    engine.Frame();  // physics step comes first in the frame, end of frame last
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "frame", "step", "end"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitForRoutine) {
    auto inner = host->StartRoutine(host->Until());
    host->StartRoutine(host->Outer(inner));
    engine.RunFrames(3);
    // Three frames pass with the flag still false, so neither routine may have moved.
    EXPECT_TRUE(host->log.empty());
    host->flag = true;
    engine.RunFrames(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"until", "outer"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirObject) {
    auto h = host->StartRoutine(host->Forever());
    engine.RunFrames(2);
    // Starting adds nothing, because the loop waits before its first tick; two frames then give
    // two ticks.
    EXPECT_EQ(host->log.size(), 2u);
    host->SetEnabled(false);  // disabling the component alone does not stop it
    engine.Frame();
    EXPECT_EQ(host->log.size(), 3u);
    // Deactivating the object ends the routine for good, so the handle reports it as not running
    // even after reactivation.
    host->objectPtr()->SetActive(false);
    EXPECT_FALSE(host->IsRoutineRunning(h));
    host->objectPtr()->SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(host->log.size(), 3u) << "a stopped routine stays stopped";

    host->SetEnabled(true);
    auto* other = rw::SceneObject::Create("O")->AddComponent<Host>();
    other->StartRoutine(other->Forever());
    rw::Object::Destroy(other->objectPtr());
    engine.RunFrames(3);  // destroyed at the end of the first frame: no crash, no more ticks
    EXPECT_EQ(engine.world().FindObjectsOfType<Host>().size(), 1u);
}

}  // namespace
