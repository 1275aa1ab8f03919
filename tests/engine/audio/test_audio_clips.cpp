// Clips (generated, from files, from asset JSON) and the sound arithmetic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

#include <sndfile.h>

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioTestUtil.hpp"

using namespace rw;
using namespace rw::audiotest;

namespace {

// Tests audio clips by measuring their samples: peak, level, pitch, single spectral lines and
// brightness are compared with tolerances or as ratios between two clips. Generated clips come
// first, in a parameterised suite for length, level and loop seam and then in tests of each
// sound's character. The file tests write their input into a temporary folder, load it back and
// remove the folder at the end. The asset tests register JSON under a name, fetch the clip by that
// name and read the warnings from a log capture that must exist before the load. The last group
// checks the gain, Doppler and filter formulas on plain numbers.
std::filesystem::path TempDir() {
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the folder, so each has to finish with its files before it removes it.
    auto dir = std::filesystem::temp_directory_path() / ("roadwend-audio-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Write interleaved float samples with libsndfile in the given major format.
void WriteSound(const std::filesystem::path& path, const std::vector<float>& data, int channels, int rate, int format) {
    // For writing, libsndfile needs rate, channels and format filled in before sf_open; the rest
    // stays zero.
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // A fatal assertion in a helper only returns from the helper: the calling test goes on and
    // then fails at its own load.
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // The count is in frames, not samples: 22050 interleaved stereo samples are 11025 frames.
    sf_writef_float(f, data.data(), static_cast<sf_count_t>(data.size() / static_cast<size_t>(channels)));
    // Closing completes the header and flushes the data, so it must come before the file is read
    // back.
    sf_close(f);
}

// How much of the signal is high up: the level of its first difference (a crude high-pass) over its own.
double Brightness(const std::vector<float>& x) {
    // d[0] has no predecessor and stays 0. A constant signal gives a brightness of 0, and one
    // alternating between +1 and -1 comes close to 2, since each step is twice the level.
    std::vector<float> d(x.size());
    for (size_t i = 1; i < x.size(); ++i) d[i] = x[i] - x[i - 1];
    // Dividing by the signal's own level makes clips of different loudness comparable. The input
    // must not be silent, as 0/0 is NaN and fails every comparison.
    return Rms(d) / Rms(x);
}

}  // namespace

// ---------------------------------------------------------------------------
// Generated clips

struct GeneratedCase {
    // Becomes the suffix of the test's name, so it must be unique in the list and made of letters,
    // digits and underscores.
    const char* name;
    // Called in the test body, so listing the cases generates no audio.
    std::function<std::shared_ptr<AudioClip>()> make;
    float length;     // s
    float amplitude;  // peak
    bool loops;       // the seam must be as smooth as the inside
};

// Holds no state; it only ties GeneratedCase to the TEST_P below.
class GeneratedClip : public testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedClip, HasItsLengthLevelAndSeam) {
    const auto& c = GetParam();
    auto clip = c.make();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), AudioClip::kDefaultRate);
    EXPECT_NEAR(clip->length(), c.length, 1e-3);
    EXPECT_NEAR(Peak(clip->data()), c.amplitude, 0.01);
    if (c.loops) {
        // When the clip loops, its last sample is followed by its first. That jump may exceed the
        // largest one inside by 1%: with an inner maximum of 0.05, a seam of 0.0505 still passes,
        // while a larger one could be heard as a click.
        EXPECT_LE(SeamStep(clip->data()), LargestStep(clip->data()) * 1.01f);
    }
}

// The last two numbers of a case are the expected length and peak, not always what was asked for:
// the siren is asked for 3.2 s but has a 1.5 s period, so it is expected to be two whole periods,
// 3.0 s. The one-shot sounds (clicks, impact, starter, horn) pass false, as they need no smooth
// seam.
INSTANTIATE_TEST_SUITE_P(
    Recipes, GeneratedClip,
    testing::Values(
        GeneratedCase{"tone", [] { return AudioClip::Tone("t", 440, 1.0f, 0.5f); }, 1.0f, 0.5f, true},
        // 437.3 Hz does not fit 0.5 s evenly: the tone is rounded to whole cycles.
        GeneratedCase{"tone_rounded", [] { return AudioClip::Tone("t", 437.3f, 0.5f, 1.0f); }, 0.5f, 1.0f, true},
        GeneratedCase{"noise", [] { return AudioClip::Noise("n", 0.5f, 0.7f, 3); }, 0.5f, 0.7f, true},
        GeneratedCase{"engine", [] { return AudioClip::EngineLoop("e", 47.0f, 0.7f); }, 0.7f, 0.8f, true},
        GeneratedCase{"siren", [] { return AudioClip::Siren("s", 650, 1400, 1.5f, 3.2f); }, 3.0f, 0.8f, true},
        GeneratedCase{"clicks", [] { return AudioClip::Clicks("c", 4, 1.0f); }, 1.0f, 0.9f, false},
        GeneratedCase{"combustion", [] { return AudioClip::Combustion("e", 61.3f, 0.8f); }, 0.8f, 0.8f, true},
        GeneratedCase{"combustion_diesel",
                      [] { return AudioClip::Combustion("d", 27, 1.0f, 4, 0.9f, 0.3f, 0.2f, 0.7f); }, 1.0f, 0.8f, true},
        GeneratedCase{"tyre", [] { return AudioClip::Tyre("t", 950, 1.0f); }, 1.0f, 0.8f, true},
        GeneratedCase{"tyre_grass", [] { return AudioClip::Tyre("g", 180, 1.0f, 0.05f, 0.9f, 30); }, 1.0f, 0.8f, true},
        GeneratedCase{"whine", [] { return AudioClip::Whine("w", 620, 1.0f); }, 1.0f, 0.8f, true},
        GeneratedCase{"crackle", [] { return AudioClip::Crackle("p", 9, 1.5f); }, 1.5f, 0.9f, true},
        GeneratedCase{"beeper", [] { return AudioClip::Beeper("b", 1250, 1.0f, 0.5f, 2.0f); }, 2.0f, 0.7f, true},
        GeneratedCase{"impact", [] { return AudioClip::Impact("i", 65, 0.35f, 1.4f, 18); }, 1.4f, 0.9f, false},
        GeneratedCase{"starter", [] { return AudioClip::Starter("s", 27, 0.75f, 1.5f); }, 1.5f, 0.9f, false},
        GeneratedCase{"horn", [] { return AudioClip::Horn("h", 420, 525, 1.0f); }, 1.0f, 0.8f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedClips, ToneAndSirenHaveTheirPitch) {
    auto tone = AudioClip::Tone("t", 440, 1.0f);
    // Over one second each zero crossing counts for 0.5 Hz, so the tolerance allows for two lost
    // at the ends.
    EXPECT_NEAR(ZeroCrossingFrequency(tone->data(), tone->frequency()), 440.0, 1.0);

    // The sweep starts at the low frequency and peaks half a period in.
    auto siren = AudioClip::Siren("s", 600, 1500, 2.0f, 2.0f);
    // One second of samples is half of the siren's 2 s period, so the sample at index rate is
    // where the sweep peaks.
    const int rate = siren->frequency();
    const auto& d = siren->data();
    // Both windows last 50 ms, short enough that the sweep hardly moves inside them. One crossing
    // then counts for 10 Hz, so the tolerance of 40 is four crossings.
    const std::vector<float> start(d.begin(), d.begin() + rate / 20);
    const std::vector<float> top(d.begin() + rate - rate / 40, d.begin() + rate + rate / 40);
    EXPECT_NEAR(ZeroCrossingFrequency(start, rate), 600, 40);
    EXPECT_NEAR(ZeroCrossingFrequency(top, rate), 1500, 40);
}

TEST(GeneratedClips, EngineLoopIsHarmonicOfItsFiringFrequency) {
    // 50 Hz over one second is a whole number of cycles, as are the 100 and 73 Hz probes, so a
    // strong line does not leak into the reading at 73.
    auto e = AudioClip::EngineLoop("e", 50.0f, 1.0f);
    const int rate = e->frequency();
    const double fundamental = ToneLevel(e->data(), 50, rate);
    const double second = ToneLevel(e->data(), 100, rate);
    const double between = ToneLevel(e->data(), 73, rate);  // not a multiple of the half order
    EXPECT_GT(fundamental, 10 * between);
    EXPECT_GT(second, 10 * between);
}

// An engine note is the firing frequency and its multiples; the uneven
// cylinders add the orders between (a four-cylinder's quarter orders), load
// brightens the sound and knock adds clatter high up.
TEST(GeneratedClips, CombustionLoopHasTheFiringCharacterOfItsEngine) {
    const int rate = AudioClip::kDefaultRate;
    // A single cylinder with no jitter and no noise: lines at the firing frequency's multiples only.
    auto clean = AudioClip::Combustion("c", 50, 2.0f, 1, 1.0f, 0.0f, 0.0f);
    EXPECT_GT(ToneLevel(clean->data(), 50, rate), 0.05);
    // One cylinder repeats exactly at every firing, so nothing lies between the multiples of 50
    // Hz. In 2 s, 37.5 Hz makes 75 whole cycles and 75 Hz makes 150, which keeps leakage out and
    // allows so tight a limit.
    EXPECT_LT(ToneLevel(clean->data(), 37.5, rate), 1e-6);
    EXPECT_LT(ToneLevel(clean->data(), 75, rate), 1e-6);
    // Four cylinders firing unevenly: the quarter orders (37.5 Hz here) are there too.
    auto four = AudioClip::Combustion("f", 50, 2.0f, 4, 1.0f, 0.0f, 0.2f);
    // The pattern now repeats every fourth firing, so lines may appear every 50 / 4 = 12.5 Hz;
    // 37.5 Hz is the third of them.
    EXPECT_GT(ToneLevel(four->data(), 37.5, rate), 0.005);

    // The other two clips each differ from this one in a single argument: overrun lowers the load
    // from 1.0 to 0.1, and diesel adds knock of 0.8. The ratios below therefore measure that
    // argument alone.
    auto onLoad = AudioClip::Combustion("on", 60, 1.0f, 4, 1.0f, 0.3f, 0.1f);
    auto overrun = AudioClip::Combustion("off", 60, 1.0f, 4, 0.1f, 0.3f, 0.1f);
    auto diesel = AudioClip::Combustion("dsl", 60, 1.0f, 4, 1.0f, 0.3f, 0.1f, 0.8f);
    EXPECT_GT(Brightness(onLoad->data()), 2 * Brightness(overrun->data()));
    EXPECT_GT(Brightness(diesel->data()), 1.15 * Brightness(onLoad->data()));
}

// Asphalt squeals at its pitch; grass rumbles low; sand hisses brighter than grass.
TEST(GeneratedClips, TyreSoundsDifferBySurface) {
    const int rate = AudioClip::kDefaultRate;
    auto asphalt = AudioClip::Tyre("a", 950, 1.0f, 0.75f, 0.3f, 0);
    auto grass = AudioClip::Tyre("g", 180, 1.0f, 0.05f, 0.9f, 30);
    auto sand = AudioClip::Tyre("s", 300, 1.0f, 0.0f, 0.55f, 140);
    double squeal = 0, rumble = 0;  // strongest line near the squeal's pitch (it wanders)
    // Probes 29 frequencies, 880 to 1020 Hz in steps of 5, and keeps the strongest. The grass clip
    // is measured over the same band as the reference.
    for (double f = 880; f <= 1020; f += 5) {
        squeal = std::max(squeal, ToneLevel(asphalt->data(), f, rate));
        rumble = std::max(rumble, ToneLevel(grass->data(), f, rate));
    }
    EXPECT_GT(squeal, 4 * rumble);
    EXPECT_GT(Brightness(sand->data()), 2 * Brightness(grass->data()));
}

TEST(GeneratedClips, NoiseIsRepeatableAndShapedBySmoothingAndDecay) {
    auto a = AudioClip::Noise("a", 0.2f, 1.0f, 11);
    // Exact equality: the seed alone decides the samples here, and the clip's name has no part in
    // it.
    EXPECT_EQ(a->data(), AudioClip::Noise("b", 0.2f, 1.0f, 11)->data());
    EXPECT_NE(a->data(), AudioClip::Noise("c", 0.2f, 1.0f, 12)->data());

    // Smoothing takes away the highs: neighbouring samples move much less.
    auto dark = AudioClip::Noise("d", 0.2f, 1.0f, 11, 0.95f);
    auto meanStep = [](const std::vector<float>& x) {
        double s = 0;
        for (size_t i = 1; i < x.size(); ++i) s += std::abs(x[i] - x[i - 1]);
        return s / static_cast<double>(x.size());
    };
    // Both clips use seed 11, so the smoothing is the only difference between them.
    EXPECT_LT(meanStep(dark->data()), 0.25 * meanStep(a->data()));

    // Decay fades it out: the last tenth is far quieter than the first.
    auto hit = AudioClip::Noise("h", 1.0f, 1.0f, 5, 0.0f, 0.1f);
    const auto& h = hit->data();
    const size_t tenth = h.size() / 10;
    const double head = Rms({h.begin(), h.begin() + static_cast<std::ptrdiff_t>(tenth)});
    const double tail = Rms({h.end() - static_cast<std::ptrdiff_t>(tenth), h.end()});
    // A hundredth of the level is a drop of 40 dB.
    EXPECT_LT(tail, head * 0.01);
}

TEST(GeneratedClips, ClicksComeAtTheirRate) {
    // Counts bursts, not loud samples. A click swings through zero many times, so a loud sample
    // starts a new onset only after more than 10 ms (frequency / 100 samples) without one.
    auto count = [](const AudioClip& c) {
        int onsets = 0;
        // Starts at a full second of quiet, so a click on the very first sample is counted too.
        int quiet = c.frequency();  // samples since the last loud one
        for (float v : c.data()) {
            if (std::abs(v) > 0.1f) {
                if (quiet > c.frequency() / 100) ++onsets;
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        return onsets;
    };
    EXPECT_EQ(count(*AudioClip::Clicks("c", 4, 1.0f)), 4);
    // A rate of zero still gives one click, not silence or a division by zero.
    EXPECT_EQ(count(*AudioClip::Clicks("c", 0, 0.5f)), 1);
    EXPECT_GT(std::abs(AudioClip::Clicks("c", 4, 1.0f)->data()[5]), 0.1f);  // the first click is at the start
}

// ---------------------------------------------------------------------------
// Files

TEST(GeneratedClips, MusicLoopsFollowTheirRecipe) {
    struct Chord {
        const char* name;
        bool ok;
        // Semitones above C, 0 to 11; the intervals are semitones above this root.
        int root;
        std::vector<int> intervals;
    };
    // F# is 5 + 1 = 6, and Cb wraps round from 0 to 11. A lower-case root such as dm7 is accepted
    // as well, while H, the dim suffix and the empty name must be refused.
    const Chord chords[] = {
        {"C", true, 0, {0, 4, 7}},        {"F#m", true, 6, {0, 3, 7}},       {"Bb7", true, 10, {0, 4, 7, 10}},
        {"Emaj7", true, 4, {0, 4, 7, 11}}, {"dm7", true, 2, {0, 3, 7, 10}},  {"Gsus4", true, 7, {0, 5, 7}},
        {"Cb", true, 11, {0, 4, 7}},      {"H", false, 0, {}},               {"Cdim", false, 0, {}},
        {"", false, 0, {}},
    };
    for (const Chord& c : chords) {
        int root = -1;
        std::vector<int> intervals;
        EXPECT_EQ(AudioClip::ParseChord(c.name, root, intervals), c.ok) << c.name;
        // For a refused name only the return value is checked; what is left in root and intervals
        // is not part of the contract.
        if (c.ok) {
            EXPECT_EQ(root, c.root) << c.name;
            EXPECT_EQ(intervals, c.intervals) << c.name;
        }
    }

    // Four chords of one bar each, played twice, make the eight bars counted below.
    MusicRecipe calm{.tempo = 120, .chords = {"C", "G", "Am", "F"}, .barsPerChord = 1, .repeats = 2, .energy = 0.2f};
    auto a = AudioClip::Music("calm", calm, 16000);
    EXPECT_NEAR(a->length(), 16.0f, 1e-3f);  // 8 bars of 4 beats at 2 beats per second
    EXPECT_EQ(a->source(), "generated:music");
    float peak = 0;
    for (float v : a->data()) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.7f, 1e-3f);
    EXPECT_EQ(AudioClip::Music("again", calm, 16000)->data(), a->data());  // the same recipe, the same samples
    MusicRecipe unknown = calm;
    // Put between C and G. The samples must still match exactly, so a skipped chord may not take
    // up a bar or shift the ones after it.
    unknown.chords.insert(unknown.chords.begin() + 1, "X");  // skipped
    EXPECT_EQ(AudioClip::Music("skip", unknown, 16000)->data(), a->data());
    MusicRecipe driving = calm;
    driving.energy = 1.0f;
    EXPECT_GT(Brightness(AudioClip::Music("driving", driving, 16000)->data()), 1.3 * Brightness(a->data()))
        << "sixteenth hats and a driving bass are brighter than a calm pad";
    MusicRecipe none{.chords = {}};
    EXPECT_GT(AudioClip::Music("minor", none, 16000)->length(), 1.0f);  // no chord at all plays A minor
}

TEST(ClipFiles, WavAndOggLoadWithTheirLayout) {
    const auto dir = TempDir();
    const int rate = 22050;
    // Half a second: 11025 frames of two samples each.
    std::vector<float> stereo(static_cast<size_t>(rate / 2) * 2);
    for (size_t i = 0; i < stereo.size() / 2; ++i) {
        stereo[2 * i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 300 * static_cast<float>(i) / rate);
        // A constant on the right against a sine on the left, so swapped or mixed channels would
        // show in the comparison.
        stereo[2 * i + 1] = -0.25f;
    }
    WriteSound(dir / "st.wav", stereo, 2, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const auto mono = AudioClip::Tone("m", 660, 0.4f, 0.6f, 44100)->data();
    WriteSound(dir / "mono.ogg", mono, 1, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS);

    std::string error;
    auto wav = AudioClip::FromFile((dir / "st.wav").string(), &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->channels(), 2);
    EXPECT_EQ(wav->frequency(), rate);
    // samples() counts frames per channel, so 11025 and not 22050.
    EXPECT_EQ(wav->samples(), rate / 2);
    EXPECT_EQ(wav->name(), "st");
    // The odd stride lands on left and right samples in turn. 1/16384 is two steps of 16-bit PCM,
    // enough for the rounding.
    for (size_t i = 0; i < stereo.size(); i += 97) EXPECT_NEAR(wav->data()[i], stereo[i], 1.0 / 16384);

    auto ogg = AudioClip::FromFile((dir / "mono.ogg").string(), &error);
    ASSERT_TRUE(ogg) << error;
    EXPECT_EQ(ogg->channels(), 1);
    EXPECT_EQ(ogg->frequency(), 44100);
    // Vorbis is lossy, so the decoded clip is compared by length, pitch and level and not sample
    // by sample.
    EXPECT_NEAR(ogg->length(), 0.4f, 0.01f);
    EXPECT_NEAR(ZeroCrossingFrequency(ogg->data(), 44100), 660, 10);
    EXPECT_NEAR(Rms(ogg->data()), Rms(mono), 0.05 * Rms(mono));
    std::filesystem::remove_all(dir);
}

TEST(ClipFiles, UnreadableFilesGiveAnErrorNamingThePath) {
    const auto dir = TempDir();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(dir / "not_sound.wav") << "this is text, not a RIFF file";
    // One path fails on opening, the other on its contents; both errors must name the path.
    for (const auto& p : {dir / "missing.wav", dir / "not_sound.wav"}) {
        // New for each path, so the first message cannot satisfy the second check.
        std::string error;
        EXPECT_FALSE(AudioClip::FromFile(p.string(), &error));
        EXPECT_NE(error.find(p.string()), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------------------
// Asset JSON

TEST(ClipAssets, RecipesAndFilesLoadByName) {
    LogCapture log;
    Assets::AddFromJson("test_clip_tone",
                        R"({"type": "AudioClip", "generate": "tone", "frequency": 880, "seconds": 0.25})");
    auto tone = Assets::Get<AudioClip>("test_clip_tone");
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->length(), 0.25f, 1e-4);
    // In 0.25 s one crossing counts for 2 Hz, so 4 allows for two.
    EXPECT_NEAR(ZeroCrossingFrequency(tone->data(), tone->frequency()), 880, 4);
    EXPECT_EQ(tone->source(), "generated:tone");

    const auto dir = TempDir();
    // The file is labelled 48000 Hz whatever rate Tone used, so the length below only comes out at
    // 0.1 s while Tone's default rate is 48000.
    WriteSound(dir / "horn.wav", AudioClip::Tone("x", 400, 0.1f)->data(), 1, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // The first raw string ends inside the JSON value, just after its opening quote, and the last
    // one supplies the closing quote and brace.
    Assets::AddFromJson("test_clip_file", R"({"type": "AudioClip", "file": ")" + (dir / "horn.wav").string() + R"("})");
    auto file = Assets::Get<AudioClip>("test_clip_file");
    ASSERT_TRUE(file);
    EXPECT_NEAR(file->length(), 0.1f, 1e-4);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    std::filesystem::remove_all(dir);
}

TEST(ClipAssets, BadRecipesWarnWithTheKey) {
    struct Case {
        const char* json;
        // Text the warning must contain. The key names end in a quote mark but have none in front,
        // so a longer path before the key still matches.
        const char* mention;
    };
    const Case cases[] = {
        {R"({"type": "AudioClip", "generate": "tone", "frequency": -3})", "frequency'"},
        {R"({"type": "AudioClip", "generate": "tone", "seconds": "long"})", "seconds'"},
        {R"({"type": "AudioClip", "generate": "engine", "harmonics": [1, "x"]})", "harmonics'"},
        {R"({"type": "AudioClip", "generate": "whistle"})", "generate'"},
        {R"({"type": "AudioClip", "generate": "combustion", "cylinders": 40})", "cylinders'"},
        {R"({"type": "AudioClip", "generate": "tyre", "tonal": 2})", "tonal'"},
        {R"({"type": "AudioClip", "generate": "tone", "volume": 1})", "volume'"},
        {R"({"type": "AudioClip", "generate": "music", "chords": ["C", "Xm"], "seconds": 1})", "chords'"},
        {R"({"type": "AudioClip", "generate": "music", "tempo": 900})", "tempo'"},
        {R"({"type": "AudioClip", "file": "no/such/file.ogg"})", "no/such/file.ogg"},
        {R"({"type": "AudioClip"})", "\"file\" or \"generate\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture per case keeps an earlier case's warning from matching.
        LogCapture log;
        // All cases reuse one name, so adding an asset again has to replace the old entry. The
        // warning is looked for before Get, so it must come from this call.
        Assets::AddFromJson("test_clip_bad", c.json);
        EXPECT_TRUE(log.Contains(c.mention, LogLevel::Warning));
        auto clip = Assets::Get<AudioClip>("test_clip_bad");
        ASSERT_TRUE(clip);  // a broken clip still loads (silent or with defaults)
    }
}

TEST(ClipAssets, ARecipeLoadedAgainGivesTheSameSamplesAndABadOneWarnsEveryTime) {
    LogCapture log;
    const std::string recipe = R"({"type": "AudioClip", "generate": "combustion", "frequency": 41, "seconds": 0.3})";
    Assets::AddFromJson("test_clip_first", recipe);
    Assets::AddFromJson("test_clip_again", recipe);
    Assets::AddFromJson("test_clip_other",
                        R"({"type": "AudioClip", "generate": "combustion", "frequency": 60, "seconds": 0.3})");
    auto first = Assets::Get<AudioClip>("test_clip_first");
    auto again = Assets::Get<AudioClip>("test_clip_again");
    auto other = Assets::Get<AudioClip>("test_clip_other");
    ASSERT_TRUE(first && again && other);
    EXPECT_EQ(first->data(), again->data());
    // The recipe gives only frequency and seconds, so the JSON defaults for everything else must
    // equal the default arguments of Combustion.
    EXPECT_EQ(first->data(), AudioClip::Combustion("direct", 41, 0.3f)->data());
    EXPECT_EQ(other->data(), AudioClip::Combustion("direct", 60, 0.3f)->data());
    // Guards against a recipe getting the samples of another that differs only in frequency.
    EXPECT_NE(first->data(), other->data());
    EXPECT_EQ(again->source(), "generated:combustion");
    // Checked before the bad recipes below, whose warnings are expected.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // The same bad recipe under two names: the second load must warn again, even if the result of
    // the first is reused.
    for (int i = 0; i < 2; ++i) {
        LogCapture bad;
        Assets::AddFromJson("test_clip_bad_" + std::to_string(i),
                            R"({"type": "AudioClip", "generate": "tone", "frequency": -3})");
        ASSERT_TRUE(Assets::Get<AudioClip>("test_clip_bad_" + std::to_string(i)));
        EXPECT_TRUE(bad.Contains("frequency'", LogLevel::Warning)) << "load " << i;
    }
}

// ---------------------------------------------------------------------------
// Sound arithmetic

TEST(AudioMath, RolloffCurves) {
    using M = AudioRolloffMode;
    struct Case {
        M mode;
        float minD, maxD, d, gain;
    };
    // The middle linear case is 1 - (55 - 10) / (100 - 10) = 0.5.
    const Case cases[] = {
        {M::Logarithmic, 10, 100, 5, 1.0f},                                          // inside min: full
        {M::Logarithmic, 10, 100, 20, 0.5f},                                         // min / d
        {M::Logarithmic, 10, 100, 100, 0.1f}, {M::Logarithmic, 10, 100, 400, 0.1f},  // held beyond max
        {M::Linear, 10, 100, 10, 1.0f},       {M::Linear, 10, 100, 55, 0.5f},       {M::Linear, 10, 100, 100, 0.0f},
        {M::Linear, 10, 100, 150, 0.0f},      {M::Linear, 10, 10, 10.5f, 0.0f},  // max = min: a hard edge
        {M::Logarithmic, 10, 5, 20, 1.0f},   // max below min is taken as min: held at full
        {M::Logarithmic, 0, 100, 50, 0.0f},  // no min distance: silent away from the listener
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " min " << c.minD << " max " << c.maxD << " d "
                                        << c.d);
        EXPECT_NEAR(AudioMath::RolloffGain(c.mode, c.minD, c.maxD, c.d), c.gain, 1e-5);
    }
}

TEST(AudioMath, DopplerShiftsAlongTheLineOfSight) {
    // Velocities are given as fractions of the speed of sound, so the expected factors do not
    // depend on its value.
    const float c = AudioMath::kSpeedOfSound;
    const glm::vec3 listener(0, 0, 0), source(0, 0, 50), still(0);
    const glm::vec3 approaching(0, 0, -0.1f * c), across(0.1f * c, 0, 0);
    // Approaching at 0.1 c gives 1 / (1 - 0.1), about 1.11; moving away gives 1 / (1 + 0.1), about
    // 0.91.
    EXPECT_NEAR(AudioMath::DopplerFactor(1, source, approaching, listener, still), 1 / 0.9f, 1e-4);
    EXPECT_NEAR(AudioMath::DopplerFactor(1, source, -approaching, listener, still), 1 / 1.1f, 1e-4);
    EXPECT_NEAR(AudioMath::DopplerFactor(1, source, across, listener, still), 1.0f, 1e-4);
    // The listener running toward the source hears it higher too.
    EXPECT_NEAR(AudioMath::DopplerFactor(1, source, still, listener, glm::vec3(0, 0, 0.1f * c)), 1.1f, 1e-4);
    // A level of 0.5 halves the speed that counts: 1 / (1 - 0.05), about 1.05. Level 0 turns the
    // effect off.
    EXPECT_NEAR(AudioMath::DopplerFactor(0.5f, source, approaching, listener, still), 1 / 0.95f, 1e-4);
    EXPECT_FLOAT_EQ(AudioMath::DopplerFactor(0, source, approaching, listener, still), 1.0f);
    // Faster than sound is capped, never negative or infinite.
    const float f = AudioMath::DopplerFactor(1, source, glm::vec3(0, 0, -2 * c), listener, still);
    // At twice the speed of sound the plain formula would give 1 / (1 - 2) = -1; the cap of 2 is
    // expected instead.
    EXPECT_NEAR(f, 2.0f, 1e-4);
}

TEST(AudioMath, FilterResponses) {
    EXPECT_NEAR(AudioMath::LowPassResponse(5000, 5000), std::sqrt(0.5f), 1e-5);  // -3 dB at the cut-off
    // The root of 101 is that of 1 + 10², so the gain is taken at 5000 Hz, ten times this cut-off.
    // At a cut-off of 22000 the same formula gives about 0.975, just over the limit below.
    EXPECT_NEAR(AudioMath::LowPassGainHF(500), 1 / std::sqrt(101.0f), 1e-5);
    EXPECT_GT(AudioMath::LowPassGainHF(22000), 0.97f);  // wide open
    EXPECT_NEAR(AudioMath::HighPassResponse(250, 250), std::sqrt(0.5f), 1e-5);
    // The mirror image: the gain is taken at 250 Hz, a tenth of this cut-off.
    EXPECT_NEAR(AudioMath::HighPassGainLF(2500), 1 / std::sqrt(101.0f), 1e-5);
    EXPECT_GT(AudioMath::HighPassGainLF(10), 0.99f);
}
