// What OpenAL actually renders: through the wave-file writer (real time) and
// through the loopback device (in step with the frame clock).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sndfile.h>
#include <unistd.h>

#include "engine/audio/Audio.hpp"
#include "engine/audio/OpenALBackend.hpp"
#include "tests/engine/audio/AudioTestUtil.hpp"

using namespace rw;
using namespace rw::audiotest;

namespace {

// At 48000 Hz, the rate these tests measure with, one frame is 800 samples per channel, so
// Listen(30) yields half a second, or 24000 samples a side.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kSineRms = 0.5 / std::numbers::sqrt2;  // a sine at 0.5 amplitude

// OpenAL Soft reads its configuration once, at the first call into it, so the
// wave-file driver is chosen here, before any test runs: ALSOFT_DRIVERS picks
// the driver and a generated config file (ALSOFT_CONF) names the output file.
// It also keeps every test in this binary off real sound hardware.
struct WaveDriverSetup {
    // The process id in the directory name keeps two test processes running at the same time from
    // writing into one wave file.
    std::filesystem::path dir, conf, wav;
    WaveDriverSetup() {
        dir = std::filesystem::temp_directory_path() / ("roadwend-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        conf = dir / "alsoft.conf";
        wav = dir / "out.wav";
        // The stream is a temporary, so the config is flushed and closed at the end of this
        // statement, before OpenAL can look for it. The wave test asserts the stereo layout and
        // the 48000 rate set here, so change both places together.
        std::ofstream(conf) << "[general]\nchannels = stereo\nfrequency = 48000\nsample-type = float32\n"
                            << "[wave]\nfile = " << wav.string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    // Runs at program exit. The error_code overload keeps a failed removal from throwing out of a
    // destructor, which would terminate the process.
    ~WaveDriverSetup() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
const WaveDriverSetup g_waveDriver;

// Zero channels and a zero rate mean that the file could not be opened. Otherwise samples holds
// frames times channels values.
struct Recording {
    std::vector<float> samples;  // interleaved
    int channels = 0;
    int rate = 0;
};

// Reports a failed open by returning an empty Recording instead of failing the test itself. The
// caller has to check channels before it divides or indexes by them.
Recording ReadWave(const std::filesystem::path& path) {
    Recording r;
    // libsndfile expects the info struct to be zeroed before a file is opened for reading, hence
    // the braces.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return r;
    r.channels = info.channels;
    r.rate = info.samplerate;
    r.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // This call counts frames, not single samples, which is why the buffer was sized as frames
    // times channels.
    sf_readf_float(f, r.samples.data(), info.frames);
    sf_close(f);
    return r;
}

// A headless engine whose audio goes to the loopback device.
struct LoopbackWorld {
    // Volume and pause are static and outlive any one engine, so they are set before the audio
    // system exists and put back in the destructor. A test that returns early from a failed
    // assertion then leaves no pause behind for the next.
    LoopbackWorld() : engine(EngineConfig{.headless = true, .frameLength = kFrame}) {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        auto sys = std::make_unique<AudioSystem>(AudioOptions{.backend = AudioBackendKind::Loopback});
        // Taken before the system is moved into the engine. Moving the unique_ptr does not move
        // the AudioSystem, so the pointer stays good for as long as the engine lives. The cast
        // gives null when another backend was chosen, and REQUIRE_LOOPBACK tests for that.
        al = dynamic_cast<OpenALAudioBackend*>(&sys->backend());
        engine.AddSubsystem(std::move(sys));
        listener = SceneObject::Create("Listener")->AddComponent<AudioListener>();
    }
    ~LoopbackWorld() {
        AudioListener::pause = false;
        AudioListener::volume = 1.0f;
    }

    // Returns a looping source that has not been started, so the test can set volume, pitch or
    // distances before it calls Play. With the default blend of 0 the sound is 2D and the position
    // does not affect its level.
    AudioSource* AddSource(std::shared_ptr<AudioClip> clip, glm::vec3 at = glm::vec3(0), float blend = 0) {
        auto* s = SceneObject::Create("Source")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->loop = true;
        s->spatialBlend = blend;
        s->transform().SetPosition(at);
        return s;
    }
    // Render `frames` engine frames and return what was heard (left, right).
    std::pair<std::vector<float>, std::vector<float>> Listen(int frames) {
        // Dropping the earlier capture first means the result covers just these frames. Tests use
        // this to throw away a transition: they call Listen(3), ignore the result, then measure
        // with a second call.
        al->ClearCapture();
        engine.RunFrames(static_cast<uint64_t>(frames));
        const auto& c = al->captured();
        return {Channel(c, 2, 0), Channel(c, 2, 1)};
    }

    Engine engine;
    // Both pointers are borrowed from objects the engine owns and must not be used once it is
    // gone.
    OpenALAudioBackend* al = nullptr;
    AudioListener* listener = nullptr;
};

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the test running with a null pointer. Used in a loop over cases, it ends the whole
// test, not just that case.
#define REQUIRE_LOOPBACK(w)                                                  \
    do {                                                                     \
        if (!(w).al) {                                                       \
            GTEST_SKIP() << "no OpenAL loopback device (ALC_SOFT_loopback)"; \
        }                                                                    \
    } while (0)

// The min keeps the start iterator inside the vector: asking for more than x holds returns all of
// x.
std::vector<float> Tail(const std::vector<float>& x, size_t n) {
    return {x.end() - static_cast<std::ptrdiff_t>(std::min(n, x.size())), x.end()};
}

}  // namespace

// ---------------------------------------------------------------------------
// The wave-file writer: real time, so the test measures inside the tone and
// inside the pause rather than at exact sample positions.

TEST(WaveOutput, ToneAtHalfGainIsWrittenAndSilencedByTheListenerPause) {
    {
        Engine engine(EngineConfig{.headless = true, .frameLength = kFrame});
        AudioListener::pause = false;
        AudioListener::volume = 1.0f;
        auto sys = std::make_unique<AudioSystem>(AudioOptions{.backend = AudioBackendKind::OpenAL});
        AudioSystem* audio = sys.get();
        engine.AddSubsystem(std::move(sys));
        ASSERT_TRUE(audio->soundOn()) << "OpenAL's wave-file driver did not open";
        EXPECT_STREQ(audio->backend().Name(), "OpenAL");

        auto* src = SceneObject::Create("Tone")->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->clip = AudioClip::Tone("a440", 440, 1.0f);
        src->loop = true;
        src->volume = 0.5f;
        src->Play();
        // Keeps the engine going for a span of wall-clock time, as the wave writer works in real
        // time. A pass may sleep little more than 5 ms yet advances the engine by a 60th of a
        // second, so engine time can run ahead; the looping source keeps the one-second clip from
        // running out.
        auto runFor = [&](std::chrono::milliseconds span) {
            const auto end = std::chrono::steady_clock::now() + span;
            while (std::chrono::steady_clock::now() < end) {
                engine.Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        };
        runFor(std::chrono::milliseconds(500));
        AudioListener::pause = true;
        runFor(std::chrono::milliseconds(500));
        // A listener pause holds the sound but does not change the state of the source, so it
        // still counts as playing.
        EXPECT_TRUE(src->isPlaying());
        AudioListener::pause = false;
    }  // closing the device finishes the file

    const Recording r = ReadWave(g_waveDriver.wav);
    ASSERT_EQ(r.channels, 2);
    ASSERT_EQ(r.rate, 48000);
    const auto left = Channel(r.samples, 2, 0), right = Channel(r.samples, 2, 1);
    // Brackets the tone by its first and last sample above 0.05. A first of 0 doubles as "nothing
    // found", which the assertion below relies on.
    size_t first = 0, last = 0;
    for (size_t i = 0; i < left.size(); ++i)
        if (std::abs(left[i]) > 0.05f) {
            if (!first) first = i;
            last = i;
        }
    ASSERT_GT(first, 0u) << "nothing was heard";
    // At 48000 Hz this is 48 samples. The 300 ms minimum leaves at least 200 ms to measure after
    // 50 ms are cut from both ends.
    const size_t ms = static_cast<size_t>(r.rate / 1000);
    ASSERT_GT(last - first, 300 * ms) << "the tone is too short to measure";
    // Inside the tone: level and pitch.
    for (const auto* ch : {&left, &right}) {
        // The cuts drop the fade at the start and at the pause, which would pull the RMS down.
        const std::vector<float> tone(ch->begin() + static_cast<std::ptrdiff_t>(first + 50 * ms),
                                      ch->begin() + static_cast<std::ptrdiff_t>(last - 50 * ms));
        EXPECT_NEAR(Rms(tone), kSineRms, 0.1 * kSineRms);
        EXPECT_NEAR(ZeroCrossingFrequency(tone, r.rate), 440, 5);
    }
    // The pause: a long stretch of silence after the tone, up to the end of the file.
    ASSERT_GT(left.size() - last, 250 * ms) << "the pause was not written";
    // Starts 20 ms after the last loud sample, to let the rest of the fade drop below the limit.
    // The right channel has the same length, so a tail of equal size covers the same moments.
    const std::vector<float> pause(left.begin() + static_cast<std::ptrdiff_t>(last + 20 * ms), left.end());
    EXPECT_LT(Peak(pause), 1e-3f);
    EXPECT_LT(Peak(Tail(right, pause.size())), 1e-3f);
}

// ---------------------------------------------------------------------------
// Loopback: exact, frame by frame.

TEST(LoopbackOutput, TonesArriveAtTheirLevelAndPitch) {
    struct Case {
        const char* name;
        float volume, pitch, groupGain;
        double rms, frequency;
    };
    // The clip peaks at 1, so a volume of 0.5 gives kSineRms, about 0.354. In the group case 1.0 *
    // 0.25 gives a peak of 0.25 and an RMS of about 0.177. Pitch 2 doubles 440 Hz to 880 without
    // touching the level.
    const Case cases[] = {
        {"half_gain", 0.5f, 1.0f, 1.0f, kSineRms, 440},
        {"pitch_two", 0.5f, 2.0f, 1.0f, kSineRms, 880},
        {"group_quarter", 1.0f, 1.0f, 0.25f, 2 * kSineRms * 0.25, 440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackWorld w;
        REQUIRE_LOOPBACK(w);
        auto* s = w.AddSource(AudioClip::Tone("a440", 440, 1.0f));
        s->volume = c.volume;
        s->pitch = c.pitch;
        s->outputAudioMixerGroup = AudioMixerGroup::Create("g", c.groupGain);
        s->Play();
        w.Listen(3);  // past the start-up ramp
        const auto [l, r] = w.Listen(30);
        EXPECT_NEAR(Rms(l), c.rms, 0.02 * c.rms);
        EXPECT_NEAR(Rms(r), c.rms, 0.02 * c.rms);
        EXPECT_NEAR(ZeroCrossingFrequency(l, 48000), c.frequency, 0.01 * c.frequency);
    }
}

TEST(LoopbackOutput, ListenerPauseSilencesAllButSourcesThatIgnoreIt) {
    LoopbackWorld w;
    REQUIRE_LOOPBACK(w);
    auto* music = w.AddSource(AudioClip::Tone("menu", 300, 1.0f));
    auto* engineHum = w.AddSource(AudioClip::Tone("hum", 440, 1.0f));
    music->ignoreListenerPause = true;
    // Started silent, so the first measurement hears the hum alone, and the silence check after
    // the pause is not spoiled by the source that plays on.
    music->volume = 0.0f;
    engineHum->volume = 0.5f;
    music->Play();
    engineHum->Play();
    w.Listen(3);
    EXPECT_NEAR(Rms(w.Listen(10).first), kSineRms, 0.02 * kSineRms);

    AudioListener::pause = true;
    w.Listen(2);  // the stop ramp
    EXPECT_LT(Peak(w.Listen(20).first), 1e-5f);

    music->volume = 0.5f;  // the ignoring source still plays (and is still updated)
    w.Listen(2);
    const auto heard = w.Listen(20).first;
    EXPECT_NEAR(Rms(heard), kSineRms, 0.02 * kSineRms);
    // The pitch tells the two sources apart: 300 Hz is the ignoring one, whereas a hum that had
    // wrongly resumed would pull the reading towards 440.
    EXPECT_NEAR(ZeroCrossingFrequency(heard, 48000), 300, 3);
}

TEST(LoopbackOutput, SoundsArePannedInTheWorldsHandedness) {
    struct Case {
        const char* name;
        glm::vec3 source;
        float listenerYaw;  // degrees
        bool louderRight;
    };
    // Unturned, the listener looks along +Z with +X on its right. OpenAL derives right as forward
    // cross up, which for +Z and +Y is -X, so passing these coordinates on unconverted would swap
    // the ears. The turned cases catch a conversion that mirrors positions but not the
    // orientation.
    const Case cases[] = {
        {"right_of_listener", {5, 0, 0}, 0, true},
        {"left_of_listener", {-5, 0, 0}, 0, false},
        {"ahead_turned_right", {0, 0, 5}, 90, false},  // facing +X, +Z is on the left
        {"behind_turned_around_right", {-5, 0, 0}, 180, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackWorld w;
        REQUIRE_LOOPBACK(w);
        w.listener->transform().SetEulerAngles({0, c.listenerYaw, 0});
        auto* s = w.AddSource(AudioClip::Tone("t", 440, 1.0f), c.source, 1.0f);
        s->minDistance = 10;  // inside min: panned but not attenuated
        s->Play();
        w.Listen(3);
        const auto [l, r] = w.Listen(10);
        if (c.louderRight) {
            EXPECT_GT(Rms(r), 4 * Rms(l));
        } else {
            EXPECT_GT(Rms(l), 4 * Rms(r));
        }
    }
}

TEST(LoopbackOutput, LinearRolloffHalvesTheLevelHalfwayOut) {
    LoopbackWorld w;
    REQUIRE_LOOPBACK(w);
    auto* s = w.AddSource(AudioClip::Tone("t", 440, 1.0f), {0, 0, 10}, 1.0f);
    // Linear gain is (max - d) / (max - min). At 10 it is 1, at 30 it is 20 / 40 = 0.5, and at 60,
    // past the maximum, it is held at 0.
    s->rolloffMode = AudioRolloffMode::Linear;
    s->minDistance = 10;
    s->maxDistance = 50;
    // The source jumps 20 units or more between measurements. With doppler on, that would read as
    // a huge speed and bend the pitch.
    s->dopplerLevel = 0;
    s->Play();
    w.Listen(3);
    const double near = Rms(w.Listen(10).first);
    s->transform().SetPosition({0, 0, 30});
    w.Listen(3);
    const double half = Rms(w.Listen(10).first);
    s->transform().SetPosition({0, 0, 60});
    w.Listen(3);
    const double beyond = Rms(w.Listen(10).first);
    // Guards the ratio below, which would mean nothing if the near level were close to zero.
    EXPECT_GT(near, 0.1);
    EXPECT_NEAR(half / near, 0.5, 0.02);
    EXPECT_LT(beyond, 1e-5);
}

TEST(LoopbackOutput, LowAndHighPassFiltersShapeTheSpectrum) {
    struct Case {
        const char* name;
        bool lowPass;
        float cutoff, tone;
        double minRatio, maxRatio;  // filtered level over unfiltered
    };
    const Case cases[] = {
        {"low_pass_cuts_highs", true, 500, 8000, 0.0, 0.2},
        {"low_pass_keeps_lows", true, 500, 150, 0.85, 1.05},
        {"high_pass_cuts_lows", false, 2500, 60, 0.0, 0.2},
        {"high_pass_keeps_highs", false, 2500, 9000, 0.85, 1.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackWorld w;
        REQUIRE_LOOPBACK(w);
        if (!w.al->hasEfx()) {
            GTEST_SKIP() << "no EFX filters on this OpenAL";
        }
        auto* s = w.AddSource(AudioClip::Tone("t", c.tone, 1.0f), glm::vec3(0), 0.0f);
        s->volume = 0.5f;
        s->Play();
        w.Listen(3);
        // Measured on the same source before the filter is added, so the ratio shows the filter
        // alone and the volume cancels out. Adding the filter to a playing source also checks that
        // it takes effect without a restart.
        const double open = Rms(w.Listen(10).first);
        if (c.lowPass) s->object().AddComponent<AudioLowPassFilter>()->cutoffFrequency = c.cutoff;
        else s->object().AddComponent<AudioHighPassFilter>()->cutoffFrequency = c.cutoff;
        w.Listen(3);
        const double filtered = Rms(w.Listen(10).first);
        EXPECT_GE(filtered / open, c.minRatio);
        EXPECT_LE(filtered / open, c.maxRatio);
    }
}

TEST(LoopbackOutput, OneShotsMixOverTheClip) {
    LoopbackWorld w;
    REQUIRE_LOOPBACK(w);
    auto* s = w.AddSource(AudioClip::Tone("t", 440, 1.0f));
    s->volume = 0.5f;
    s->Play();
    w.Listen(3);
    // The blip lasts 0.25 s, or 15 frames. One frame is skipped and the next six are measured,
    // well inside it; after 15 more, 22 frames have passed and it must be gone.
    s->PlayOneShot(AudioClip::Tone("blip", 1500, 0.25f), 0.5f);  // at 0.25 of full level
    w.Listen(1);
    // Six frames are 0.1 s, which holds 44 whole cycles of 440 Hz and 150 of 1500 Hz, so neither
    // tone disturbs the reading of the other.
    const auto during = w.Listen(6).first;
    EXPECT_NEAR(ToneLevel(during, 440, 48000), 0.5, 0.03);
    EXPECT_NEAR(ToneLevel(during, 1500, 48000), 0.25, 0.03);
    w.Listen(15);  // the blip is over
    EXPECT_LT(ToneLevel(w.Listen(6).first, 1500, 48000), 0.01);
    EXPECT_EQ(s->oneShotCount(), 0u);
}
