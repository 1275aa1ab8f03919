// The animator: keyed tracks writing fields, colours and transforms, default
// state restart, parameters and transitions, time modes.
#include "UiTestSupport.hpp"

namespace {

// Gives the animator a component with plain number fields to write to, and the tests read those
// fields back after running frames. One test loads its states from a JSON template, the others
// build them in code on objects that stay inactive until everything is set, because enabling is
// what starts the default state. The checks count on 60 frames per second, so 30 frames are half a
// second. Values are compared with a small tolerance wherever frame times add up.
struct UiGauge : rw::Component {
    RW_TYPE(UiGauge, rw::Component)
public:
    float level = 0;
    int count = 0;
};

}  // namespace

// These names are what tracks refer to: "UiGauge.level" is the type's name, a dot and the name
// registered here.
RW_REGISTER(UiGauge, t) {
    t.Field("level", &UiGauge::level);
    t.Field("count", &UiGauge::count);
}

namespace {

using uitest::UiTest;

// Each key is time, value, incoming slope and outgoing slope. The slopes equal the change per
// second, so the curves are straight lines. The last track names a property that doesn't exist, on
// purpose, to test the report.
constexpr const char* kFadePanel = R"({"type": "ObjectTemplate", "root": {
  "name": "Hud",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "Animator", "defaultState": "Fade", "states": [
      {"name": "Fade", "tracks": [
        {"path": "Panel", "property": "CanvasGroup.alpha", "curve": [[0, 0, 1, 1], [1, 1, 1, 1]]},
        {"path": "Panel/Bar", "property": "Image.color.g", "curve": [[0, 1, -1, -1], [1, 0, -1, -1]]},
        {"path": "Panel", "property": "localScale.x", "curve": [[0, 1.2, -0.2, -0.2], [1, 1, -0.2, -0.2]]},
        {"path": "Panel", "property": "Nothing.here", "curve": [[0, 0], [1, 1]]}]}]}],
  "children": [{"name": "Panel",
    "components": [{"type": "RectTransform", "sizeDelta": [300, 100]}, {"type": "CanvasGroup"}],
    "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 1, 1, 1]}]}]}]}})";

TEST_F(UiTest, AnimatorStateWritesFieldsColoursAndTransformsAndRestartsWhenEnabled) {
    rw::LogCapture log;
    // The cast gives null if the JSON yields another kind of asset or none, and the ASSERT then
    // stops the test before it is used.
    auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson("hud", kFadePanel));
    ASSERT_TRUE(tmpl);
    rw::SceneObject* hud = rw::Instantiate(*tmpl);
    auto* group = hud->transform().Find("Panel")->object().GetComponent<rw::CanvasGroup>();
    auto* bar = hud->transform().Find("Panel/Bar")->object().GetComponent<rw::Image>();
    auto* anim = hud->GetComponent<rw::Animator>();
    ASSERT_TRUE(group && bar && anim);
    EXPECT_EQ(anim->currentState(), "Fade");
    // The first frame of the default state is applied at once.
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(bar->color.g, 1.0f);
    EXPECT_EQ(log.Count("Nothing.here"), 1);

    // At 0.5 s the scale is 1.2 - 0.2 x 0.5 = 1.1, and alpha and green are both halfway.
    engine.RunFrames(30);  // half a second
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(bar->color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(group->transform().localScale().x, 1.1f, 1e-3f);
    engine.RunFrames(60);  // past the end: holds the last frame
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(group->transform().localScale().x, 1.0f);

    // No frame runs between these two calls and the check, so enabling alone has to write the
    // first values again.
    hud->SetActive(false);
    hud->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "enabling restarts the default state";
    engine.RunFrames(15);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-3f);
    EXPECT_EQ(log.Count("Nothing.here"), 1) << "a bad track is reported once";
}

TEST_F(UiTest, AnimatorOnAnyObjectSwitchesStatesOnBoolParameters) {
    auto* o = rw::SceneObject::Create("Needle");
    // Kept inactive while states, parameters and transitions are added, so the animator finds them
    // all when it is enabled below.
    o->SetActive(false);
    auto* gauge = o->AddComponent<UiGauge>();
    auto* anim = o->AddComponent<rw::Animator>();
    rw::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    // The empty path means the animator's own object.
    idle.tracks.push_back({"", "UiGauge.level", rw::AnimationCurve::Linear(0, 0, 1, 1)});
    rw::AnimatorState alarm;
    alarm.name = "Alarm";
    // Constant over 0 to 0.5 s, which together with the track below makes Alarm half a second
    // long.
    alarm.tracks.push_back({"", "UiGauge.level", rw::AnimationCurve::Constant(0, 0.5f, 9)});
    alarm.tracks.push_back({"", "localEulerAngles.z", rw::AnimationCurve::Linear(0, 0, 0.5f, 45)});
    alarm.next = "Idle";
    anim->states = {idle, alarm};
    anim->parameters.push_back({"alarm", rw::AnimatorParameterType::Bool, 0, false});
    anim->parameters.push_back({"speed", rw::AnimatorParameterType::Float, 2.5f, false});
    // Leaves Idle for Alarm while the bool "alarm" is true.
    anim->transitions.push_back({"Idle", "Alarm", "alarm", true});
    o->SetActive(true);

    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 2.5f);
    engine.RunFrames(90);  // looping: 1.5 s wraps to 0.5
    EXPECT_NEAR(gauge->level, 0.5f, 1e-3f);
    // Takes effect inside the call: the new state and its first value are checked before any frame
    // runs.
    anim->SetBool("alarm", true);
    EXPECT_EQ(anim->currentState(), "Alarm");
    EXPECT_FLOAT_EQ(gauge->level, 9.0f);
    engine.RunFrames(15);
    // 15 frames are 0.25 s, half of the turn to 45 degrees.
    EXPECT_NEAR(o->transform().localEulerAngles().z, 22.5f, 1e-2f);
    // Alarm ends after half a second and moves on to Idle; the bool still holds,
    // so the transition takes it straight back until the parameter clears.
    engine.RunFrames(16);
    // 15 + 16 = 31 frames, one more than the 30 that Alarm lasts, so its end has certainly been
    // passed.
    EXPECT_EQ(anim->currentState(), "Alarm");
    anim->SetBool("alarm", false);
    engine.RunFrames(31);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_GT(anim->stateTime(), 0.0f);
}

TEST_F(UiTest, AnimatorRunsOnScaledOrUnscaledTime) {
    auto make = [](bool unscaled) {
        auto* o = rw::SceneObject::Create(unscaled ? "Real" : "Game");
        o->SetActive(false);
        auto* g = o->AddComponent<UiGauge>();
        auto* a = o->AddComponent<rw::Animator>();
        a->unscaledTime = unscaled;
        // The line rises by 1 per second for 10 s, so `level` reads directly as the seconds that
        // the animator has run.
        a->states.push_back({"Run", {{"", "UiGauge.level", rw::AnimationCurve::Linear(0, 0, 10, 10)}}});
        o->SetActive(true);
        return g;
    };
    UiGauge* game = make(false);
    UiGauge* real = make(true);
    // The time scale is global, so it stops only the animator on scaled time, and it is set back
    // to 1 before the checks so that a failure can't leave it at 0.
    rw::Time::SetTimeScale(0);
    engine.RunFrames(60);
    rw::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(game->level, 0.0f);
    EXPECT_NEAR(real->level, 1.0f, 1e-3f);
}

}  // namespace
