// Source state, listener and gain paths, on the null backend and (where the
// state must agree) on OpenAL's loopback device.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/Audio.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/audio/OpenALBackend.hpp"
#include "engine/core/Log.hpp"

using namespace rw;

namespace {

// Sixty frames make one second, so an expected time in the tables below is the number of frames
// played, times pitch, over 60.
constexpr float kFrame = 1.0f / 60.0f;

// A headless engine with an audio system, a listener at the origin looking
// along +Z and one source with a one-second 440 Hz tone.
struct AudioWorld {
    // The static listener settings are reset first, so the new system never sees what an earlier
    // test left. With Loopback the device may fail to open, so the caller has to check soundOn().
    explicit AudioWorld(AudioBackendKind kind = AudioBackendKind::Null)
        : engine(EngineConfig{.headless = true, .frameLength = kFrame}) {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        auto sys = std::make_unique<AudioSystem>(AudioOptions{.backend = kind});
        audio = sys.get();
        engine.AddSubsystem(std::move(sys));
        listener = SceneObject::Create("Listener")->AddComponent<AudioListener>();
        source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = tone;
    }
    ~AudioWorld() {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
    }
    // Gives null when the world runs on another backend. The tests that dereference it all build
    // their world with the default kind.
    NullAudioBackend* null() { return dynamic_cast<NullAudioBackend*>(&audio->backend()); }

    // Declared ahead of the engine: members are built in order, so the clip exists when the
    // constructor body assigns it, and it is released after the engine is torn down.
    std::shared_ptr<AudioClip> tone = AudioClip::Tone("tone", 440, 1.0f, 0.5f);
    Engine engine;
    AudioSystem* audio = nullptr;
    AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------
// The state table: each step acts, runs frames, then checks isPlaying and time.

struct Step {
    // The action runs before the frames, and the checks come after them. Steps share one world, so
    // a step starts from whatever the previous one left.
    std::function<void(AudioWorld&)> act;
    int frames;
    bool playing;
    float time;  // s; negative: not checked
    // Negative means the count is not checked, so most rows can leave it out.
    int oneShots = -1;
};

struct StateCase {
    const char* name;
    std::vector<Step> steps;
};

const auto kPlay = [](AudioWorld& w) { w.source->Play(); };
// For steps that just let time pass, such as the two frames that carry a clip over its end.
const auto kNothing = [](AudioWorld&) {};

// Times add up across steps: play 30 frames (0.5 s), pause for 10, resume for 6, and the time is
// 0.6, not 0.77. The clip is one second long, so after 59 frames it still plays at 59/60, and two
// more take it past the end, where it stops and rewinds to 0.
const StateCase kStateCases[] = {
    {"play_advances", {{kPlay, 30, true, 0.5f}}},
    {"pause_holds_unpause_resumes",
     {{kPlay, 30, true, 0.5f},
      {[](AudioWorld& w) { w.source->Pause(); }, 10, false, 0.5f},
      {[](AudioWorld& w) { w.source->UnPause(); }, 6, true, 0.6f}}},
    {"stop_rewinds", {{kPlay, 10, true, 1 / 6.0f}, {[](AudioWorld& w) { w.source->Stop(); }, 5, false, 0.0f}}},
    {"non_looping_clip_ends", {{kPlay, 59, true, 59 / 60.0f}, {kNothing, 2, false, 0.0f}}},
    {"looping_clip_wraps",
     {{[](AudioWorld& w) {
           // 75 frames are 1.25 s, which wraps around the one-second clip to 0.25.
           w.source->loop = true;
           w.source->Play();
       },
       75, true, 0.25f}}},
    {"play_while_playing_restarts", {{kPlay, 30, true, 0.5f}, {kPlay, 6, true, 0.1f}}},
    {"set_time_seeks",
     {{kPlay, 6, true, 0.1f},
      {[](AudioWorld& w) { w.source->SetTime(0.5f); }, 6, true, 0.6f},
      {[](AudioWorld& w) {
           // The order matters: Stop rewinds to 0, so the seek has to follow it. Play on a stopped
           // source then starts from the sought position, and three frames later the time is 0.25
           // + 0.05 = 0.3.
           w.source->Stop();
           w.source->SetTime(0.25f);
           w.source->Play();
       },
       3, true, 0.3f}}},
    {"pitch_speeds_time",
     {{[](AudioWorld& w) {
           // Time is counted in the clip, not on the clock: 15 frames are 0.25 s, and at pitch 2
           // that covers 0.5 s of the clip.
           w.source->pitch = 2;
           w.source->Play();
       },
       15, true, 0.5f}}},
    {"listener_pause_holds_but_keeps_playing",
     {{kPlay, 30, true, 0.5f},
      {[](AudioWorld&) { AudioListener::pause = true; }, 30, true, 0.5f},
      {[](AudioWorld&) { AudioListener::pause = false; }, 6, true, 0.6f}}},
    {"ignore_listener_pause_plays_on",
     {{[](AudioWorld& w) {
           // The flag lets time run on through the pause in the next step: 30 + 12 frames give
           // 0.7.
           w.source->ignoreListenerPause = true;
           w.source->Play();
       },
       30, true, 0.5f},
      {[](AudioWorld&) { AudioListener::pause = true; }, 12, true, 0.7f}}},
    {"play_during_listener_pause_waits",
     {{[](AudioWorld& w) {
           // Play is accepted during the pause and the source reports playing at once, but its
           // time stays at 0 until the pause is lifted. Then 12 frames give 0.2.
           AudioListener::pause = true;
           w.source->Play();
       },
       20, true, 0.0f},
      {[](AudioWorld&) { AudioListener::pause = false; }, 12, true, 0.2f}}},
    {"one_shot_plays_beside_and_ends",
     {{[](AudioWorld& w) { w.source->PlayOneShot(AudioClip::Tone("blip", 880, 0.25f)); }, 14, false, 0.0f, 1},
      {kNothing, 2, false, 0.0f, 0}}},
    {"stop_ends_one_shots",
     {{[](AudioWorld& w) {
           // The one-shot uses the same one-second clip, so after six frames it cannot have ended
           // by itself: a count of 0 has to come from Stop. It is counted apart from the main
           // clip, whose time goes on as usual.
           w.source->Play();
           w.source->PlayOneShot(w.tone);
       },
       5, true, 5 / 60.0f, 1},
      {[](AudioWorld& w) { w.source->Stop(); }, 1, false, 0.0f, 0}}},
    {"new_clip_stops_the_old",
     {{kPlay, 5, true, 5 / 60.0f},
      {[](AudioWorld& w) { w.source->clip = AudioClip::Tone("other", 300, 1.0f); }, 1, false, 0.0f}}},
    {"disabling_stops",
     {{kPlay, 5, true, 5 / 60.0f},
      {[](AudioWorld& w) { w.source->SetEnabled(false); }, 1, false, 0.0f},
      {[](AudioWorld& w) { w.source->SetEnabled(true); }, 3, false, 0.0f}}},
    {"play_on_awake_plays_when_enabled",
     {{[](AudioWorld& w) {
           // The object is switched off and on again because play on awake acts when the source
           // becomes enabled, and this one was enabled before the flag was set.
           w.source->playOnAwake = true;
           w.source->object().SetActive(false);
           w.source->object().SetActive(true);
       },
       6, true, 0.1f}}},
    {"switching_2d_to_3d_keeps_the_position",
     {{kPlay, 12, true, 0.2f},
      {[](AudioWorld& w) {
           // Both settings change while the clip plays. The time must go on from 0.2 to 0.4, which
           // a restart of the voice from the beginning would break.
           w.source->spatialBlend = 1;
           w.source->transform().SetPosition({3, 0, 4});
       },
       12, true, 0.4f}}},
};

// The parameter pairs a backend with a script. Running the same scripts on both holds the two
// backends to the same timing.
class SourceStates : public testing::TestWithParam<std::tuple<AudioBackendKind, StateCase>> {};

TEST_P(SourceStates, FollowTheScript) {
    const auto& [kind, c] = GetParam();
    AudioWorld w(kind);
    // A world whose loopback did not open has no sound on it, so its run would not test OpenAL at
    // all. The null runs never skip.
    if (kind == AudioBackendKind::Loopback && !w.audio->soundOn()) GTEST_SKIP() << "no OpenAL loopback device";
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        s.act(w);
        w.engine.RunFrames(static_cast<uint64_t>(s.frames));
        EXPECT_EQ(w.source->isPlaying(), s.playing);
        if (s.time >= 0) {
            EXPECT_NEAR(w.source->time(), s.time, 2e-3);
        }
        if (s.oneShots >= 0) {
            EXPECT_EQ(w.source->oneShotCount(), static_cast<size_t>(s.oneShots));
        }
    }
    // A source with nothing left to play must have given its voice back. A script that ended on a
    // paused source would also get here, since paused does not count as playing; none of the
    // present ones does.
    if (!w.source->isPlaying() && w.source->oneShotCount() == 0) {
        EXPECT_EQ(w.audio->backend().voiceCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SourceStates,
                         testing::Combine(testing::Values(AudioBackendKind::Null, AudioBackendKind::Loopback),
                                          testing::ValuesIn(kStateCases)),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so a new row in the table must have a
                             // name that keeps to this.
                             return std::string(std::get<0>(info.param) == AudioBackendKind::Null ? "null_"
                                                                                                  : "loopback_") +
                                    std::get<1>(info.param).name;
                         });

// ---------------------------------------------------------------------------
// Gains and pitch

TEST(SourceLevels, VolumeGroupsAndListenerVolumeMultiply) {
    AudioWorld w;
    auto master = AudioMixerGroup::Create("Master", 0.5f);
    // Groups multiply up through the parent: 0.5 * 0.5 = 0.25 for a source routed to this one.
    auto sfx = AudioMixerGroup::Create("SFX", 0.5f, master);
    w.source->volume = 0.8f;
    w.source->outputAudioMixerGroup = sfx;
    w.source->Play();
    struct Case {
        std::function<void()> set;
        float gain;
    };
    // The cases build on each other, so their order matters. It starts at 0.8 * 0.25 = 0.2; a
    // listener volume of 0.5 halves that to 0.1, and ignoring it brings back 0.2. Muting the
    // master silences the source through its child group.
    const Case cases[] = {
        {[] {}, 0.2f},
        {[] { AudioListener::volume = 0.5f; }, 0.1f},
        {[&] { w.source->ignoreListenerVolume = true; }, 0.2f},
        {[&] { master->mute = true; }, 0.0f},
        {[&] {
             // The master is unmuted first, so that the zero can come from nothing but the mute on
             // the source itself.
             master->mute = false;
             w.source->mute = true;
         },
         0.0f},
        {[&] {
             // With no group left the gain is the volume alone, and 3 is held to 1. The listener
             // volume is still 0.5 here but remains ignored.
             w.source->mute = false;
             w.source->outputAudioMixerGroup = nullptr;
             w.source->volume = 3;
         },
         1.0f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        cases[i].set();
        // Gains are worked out and handed to the backend during a frame, so one has to run between
        // a change and its check.
        w.engine.Frame();
        EXPECT_NEAR(w.source->effectiveVolume(), cases[i].gain, 1e-5);
        // Voice 1 is the one opened by the first Play in this world. Starting another sound before
        // it would make this look at the wrong voice.
        EXPECT_NEAR(w.null()->Settings(1)->gain, cases[i].gain, 1e-5);
    }
}

TEST(SourceLevels, DistanceRolloffBlendsWithSpatialBlend) {
    struct Case {
        AudioRolloffMode mode;
        float blend;
        glm::vec3 at;
        float gain;
        bool spatial;
    };
    // With min 10 and max 100, the logarithmic gain is min / d: 10 / 20 = 0.5, and beyond the
    // maximum it stays at 10 / 100 = 0.1. The linear gain at 55 is 45 / 90 = 0.5. A blend of 0.5
    // mixes full level with the rolled-off one: 0.5 * 1 + 0.5 * 0.5 = 0.75.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 1.0f, {0, 0, 20}, 0.5f, true},
        {AudioRolloffMode::Logarithmic, 1.0f, {0, 0, 300}, 0.1f, true},
        {AudioRolloffMode::Linear, 1.0f, {0, 0, 55}, 0.5f, true},
        {AudioRolloffMode::Linear, 1.0f, {0, 0, 300}, 0.0f, true},
        {AudioRolloffMode::Logarithmic, 0.5f, {0, 0, 20}, 0.75f, true},
        {AudioRolloffMode::Linear, 0.0f, {0, 0, 300}, 1.0f, false},  // 2D ignores distance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "blend " << c.blend << " at z " << c.at.z);
        AudioWorld w;
        w.listener->transform().SetPosition({5, 2, -1});  // distances are from the listener
        w.source->transform().SetPosition(c.at + glm::vec3(5, 2, -1));
        w.source->minDistance = 10;
        w.source->maxDistance = 100;
        w.source->rolloffMode = c.mode;
        w.source->spatialBlend = c.blend;
        w.source->Play();
        w.engine.RunFrames(2);
        EXPECT_NEAR(w.source->effectiveVolume(), c.gain, 1e-4);
        EXPECT_EQ(w.null()->Settings(1)->spatial, c.spatial);
    }
}

TEST(SourceLevels, DopplerFollowsTheObjectsMotion) {
    struct Case {
        float dopplerLevel, blend, speedTowardListener, pitch;
    };
    const float c = AudioMath::kSpeedOfSound;
    // With the listener at rest, the factor is c / (c - v): moving closer at 0.1 c gives 1 / 0.9,
    // moving away 1 / 1.1. It multiplies the source's own pitch of 1.5, so the first case ends
    // near 1.667.
    const Case cases[] = {
        {1.0f, 1.0f, 0.1f * c, 1 / 0.9f},
        {1.0f, 1.0f, -0.1f * c, 1 / 1.1f},
        {0.0f, 1.0f, 0.1f * c, 1.0f},
        {1.0f, 0.0f, 0.1f * c, 1.0f},  // a 2D sound has no doppler
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "level " << k.dopplerLevel << " blend " << k.blend << " v "
                                        << k.speedTowardListener);
        AudioWorld w;
        w.source->dopplerLevel = k.dopplerLevel;
        w.source->spatialBlend = k.blend;
        w.source->pitch = 1.5f;
        w.source->loop = true;
        w.source->transform().SetPosition({0, 0, 100});
        w.source->Play();
        for (int i = 0; i < 5; ++i) {
            // The velocity comes from how far the object moved over a frame, so the source is
            // moved in steps of speed times frame length instead of being given a speed. It
            // approaches the origin from +Z, hence the minus sign.
            w.source->transform().Translate({0, 0, -k.speedTowardListener * kFrame}, Space::World);
            w.engine.Frame();
        }
        EXPECT_NEAR(w.source->velocity().z, -k.speedTowardListener, 1e-2);
        EXPECT_NEAR(w.source->effectivePitch(), 1.5f * k.pitch, 1e-3);
    }
}

TEST(SourceLevels, FiltersOnTheObjectReachTheVoice) {
    AudioWorld w;
    w.source->Play();
    // Added after Play on purpose: the filter has to reach a voice that is already running, at the
    // next frame.
    auto* lp = w.source->object().AddComponent<AudioLowPassFilter>();
    lp->cutoffFrequency = 1200;
    w.engine.Frame();
    VoiceFilter f = w.null()->Settings(1)->filter;
    EXPECT_TRUE(f.lowPass);
    EXPECT_FLOAT_EQ(f.lowPassCutoff, 1200);
    EXPECT_FALSE(f.highPass);

    auto* hp = w.source->object().AddComponent<AudioHighPassFilter>();
    hp->cutoffFrequency = 300;
    lp->SetEnabled(false);
    w.engine.Frame();
    // The earlier value is a copy, so the settings have to be fetched again after the frame. The
    // low-pass component is still attached but disabled, and that alone must take it out of the
    // voice.
    f = w.null()->Settings(1)->filter;
    EXPECT_FALSE(f.lowPass);
    EXPECT_TRUE(f.highPass);
    EXPECT_FLOAT_EQ(f.highPassCutoff, 300);
}

// ---------------------------------------------------------------------------
// Listener

TEST(Listener, TheLastEnabledListenerIsHeard) {
    AudioWorld w;
    w.listener->transform().SetPosition({1, 0, 0});
    auto* second = SceneObject::Create("Camera")->AddComponent<AudioListener>();
    second->transform().SetPosition({0, 0, 7});
    // The turn makes the forward direction tell the listeners apart as well as the position: a yaw
    // of 90 takes +Z to +X.
    second->transform().SetEulerAngles({0, 90, 0});  // looking along +X
    w.engine.Frame();
    EXPECT_EQ(AudioListener::active(), second);
    EXPECT_NEAR(w.null()->listener().position.z, 7, 1e-5);
    EXPECT_NEAR(w.null()->listener().forward.x, 1, 1e-5);

    // The first listener was enabled all along, so it takes over again without being touched.
    second->SetEnabled(false);
    w.engine.Frame();
    EXPECT_EQ(AudioListener::active(), w.listener);
    EXPECT_NEAR(w.null()->listener().position.x, 1, 1e-5);

    // Switching off the object counts as disabling its listener. With none left, the backend gets
    // a listener at the origin instead of keeping the last position.
    w.listener->object().SetActive(false);
    w.engine.Frame();
    EXPECT_EQ(AudioListener::active(), nullptr);
    EXPECT_EQ(w.null()->listener().position, glm::vec3(0));

    // Enabled again first, so that the listener being destroyed is one that could be active. The
    // first is still switched off, so there is nothing to fall back on and the result must be
    // null, not a pointer to the destroyed one.
    second->SetEnabled(true);
    Object::Destroy(&second->object());
    w.engine.Frame();
    EXPECT_EQ(AudioListener::active(), nullptr);
}

// ---------------------------------------------------------------------------
// Backend choice and fallback

TEST(AudioBackendChoice, HeadlessIsSilentAndNeedsNoDevice) {
    // Messages logged once per process are remembered between tests. Forgetting them here means
    // that one already shown by another test cannot go missing from this capture.
    Log::ResetOnce();
    LogCapture log;
    // In a headless engine Auto settles on the null backend by choice. That is not a failure, so
    // nothing about audio may be logged, unlike in the next test, which asks for a device it
    // cannot get.
    AudioWorld w(AudioBackendKind::Auto);
    EXPECT_FALSE(w.audio->soundOn());
    EXPECT_STREQ(w.audio->backend().Name(), "null");
    EXPECT_FALSE(log.Contains("Audio:"));
}

TEST(AudioBackendChoice, NoDeviceFallsBackToNullAndSaysSoOnce) {
    Log::ResetOnce();
    LogCapture log;
    // Two engines in a row, with the log capture outside the loop: a message given once per audio
    // system would be counted twice, and the count below would fail.
    for (int run = 0; run < 2; ++run) {
        Engine engine(EngineConfig{.headless = true, .frameLength = kFrame});
        auto sys = std::make_unique<AudioSystem>(
            AudioOptions{.backend = AudioBackendKind::OpenAL, .device = "No Such Device"});
        AudioSystem* audio = sys.get();
        engine.AddSubsystem(std::move(sys));
        EXPECT_FALSE(audio->soundOn());
        // The game keeps going and its sources keep time.
        auto* src = SceneObject::Create("Horn")->AddComponent<AudioSource>();
        // Without a device the time still has to advance by frames: 30 of them at pitch 1 give 0.5
        // s.
        src->clip = AudioClip::Tone("horn", 400, 1.0f);
        src->Play();
        engine.RunFrames(30);
        EXPECT_TRUE(src->isPlaying());
        EXPECT_NEAR(src->time(), 0.5f, 1e-4);
    }
    EXPECT_EQ(log.Count(AudioSystem::kSoundOffMessage), 1);
    EXPECT_TRUE(log.Contains(AudioSystem::kSoundOffMessage, LogLevel::Warning));
}

TEST(AudioBackendChoice, SourcesWithoutAnAudioSystemKeepTheirState) {
    Engine engine(EngineConfig{.headless = true, .frameLength = kFrame});
    auto* src = SceneObject::Create("Horn")->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = AudioClip::Tone("horn", 400, 1.0f);
    // With no audio system in the engine, Play and Stop still switch the state, but nothing moves
    // the time, so it stays at 0 after ten frames.
    src->Play();
    engine.RunFrames(10);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.0f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

// ---------------------------------------------------------------------------
// Authored sources

TEST(AuthoredSources, LoadFromTemplatesAndCloneWithTheirClip) {
    // Capturing starts before the world and the assets are made, so a warning from any stage of
    // loading is included in the count of zero below.
    LogCapture log;
    AudioWorld w;
    Assets::AddFromJson("test_src_clip", R"({"type": "AudioClip", "generate": "siren", "seconds": 2})");
    Assets::AddFromJson("test_src_group", R"({"type": "AudioMixerGroup", "volume": 0.25})");
    // The clip and the group are named by the keys they were added under just above, and the
    // remaining fields differ from one another so that a mix-up would show.
    Assets::AddFromJson("test_src_template", R"({"type": "ObjectTemplate", "root": {"name": "Siren", "components": [
        {"type": "AudioSource", "clip": "test_src_clip", "outputAudioMixerGroup": "test_src_group",
         "volume": 0.65, "loop": true, "spatialBlend": 1, "minDistance": 10, "maxDistance": 100,
         "rolloffMode": "Linear", "playOnAwake": false},
        {"type": "AudioLowPassFilter", "cutoffFrequency": 900}]}})");
    auto tmpl = Assets::Get<ObjectTemplate>("test_src_template");
    ASSERT_TRUE(tmpl);
    SceneObject* siren = Instantiate(*tmpl);
    ASSERT_TRUE(siren);
    auto* src = siren->GetComponent<AudioSource>();
    ASSERT_TRUE(src);
    // Compares pointers: the source must share the clip held by the asset store, not have one
    // generated for itself.
    EXPECT_EQ(src->clip, Assets::Get<AudioClip>("test_src_clip"));
    EXPECT_NEAR(src->clip->length(), 2.0f, 1e-3);
    EXPECT_FLOAT_EQ(src->outputAudioMixerGroup->volume, 0.25f);
    EXPECT_EQ(src->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(siren->GetComponent<AudioLowPassFilter>()->cutoffFrequency, 900);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // A clone keeps a clip made in code (it has no asset file to be found by).
    w.source->clip = AudioClip::Noise("code_noise", 0.3f);
    w.source->dopplerLevel = 0.5f;
    // The clone is made from the live object, not from a template. It must end up with the same
    // clip pointer and with the doppler level set in code.
    SceneObject* copy = Instantiate(w.source->object());
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_EQ(copied->clip, w.source->clip);
    EXPECT_FLOAT_EQ(copied->dopplerLevel, 0.5f);
}

TEST(AuthoredSources, UnknownClipNamesWarnWithTheKey) {
    LogCapture log;
    AudioWorld w;
    // Two faults in one component, an unknown clip and an unknown rolloff mode, show that the
    // first does not stop the second from being reported.
    Assets::AddFromJson("test_src_bad", R"({"type": "ObjectTemplate", "root": {"name": "Bad", "components": [
        {"type": "AudioSource", "clip": "no_such_clip_anywhere", "rolloffMode": "Exponential"}]}})");
    // Loading goes on despite the bad values: the object and its source are created, and the clip
    // is left null.
    SceneObject* o = Instantiate(*Assets::Get<ObjectTemplate>("test_src_bad"));
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->GetComponent<AudioSource>()->clip);
    // The closing quote in the search text makes it match a quoted name that ends in clip, so the
    // warning has to name the field as well as the value that was not found.
    EXPECT_TRUE(log.Contains("clip'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("no_such_clip_anywhere", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("rolloffMode'", LogLevel::Warning));
}
