/*
 * Holds mono or stereo float samples and obtains them by decoding a file or by synthesis from a
 * JSON recipe. Load picks the source, reads the parameters through RecipeReader, calls one
 * generator and takes over the samples of the clip it made; results are shared through a cache
 * guarded by a mutex. The generators fill a mono buffer, scale it with Normalise and end in
 * FromSamples, which bounds the values. Those meant to loop fit whole cycles into the clip, so the
 * last sample leads into the first. Two functions at the end turn asset references into JSON and
 * back.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <numbers>
#include <set>
#include <unordered_map>

#include <sndfile.h>

#include "engine/core/Log.hpp"

namespace rw {

RW_REGISTER(AudioClip, t) {}

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Small deterministic generator (xorshift32), the same on every platform.
struct Rng {
    uint32_t s;
    // The state must not be 0, because xorshift turns 0 into 0 for ever; seed 0 therefore gets a
    // substitute.
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // The upper 24 bits fit a float exactly, so 0 gives -1 and the largest value, 16777215, gives
    // just under 1.
    float Signed() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }  // [-1, 1)
};

// Half a second at 48000 Hz gives 24000 frames. The result is at least 1, so the generators can
// divide by it.
int FrameCount(float seconds, int rate) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(seconds) * rate)));
}

// Scale so the largest magnitude equals `amplitude`.
void Normalise(std::vector<float>& x, float amplitude) {
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::abs(v));
    // Silence has no peak to scale by; dividing by 0 would turn the samples into NaN.
    if (peak <= 0) return;
    const float k = amplitude / peak;
    for (float& v : x) v *= k;
}

std::shared_ptr<AudioClip> Make(std::string name, std::vector<float> data, int rate) {
    return AudioClip::FromSamples(std::move(name), std::move(data), 1, rate);
}

// Generated clips by their recipe (the asset's whole JSON text): a generator
// is a pure function of its recipe, so a scene reloaded or a second asset
// library sharing a recipe reuses the samples instead of synthesising them
// again. Only recipes that loaded without a warning are kept, so a bad recipe
// reports itself on every load; the cache stops growing at kRecipeCacheBytes.
struct RecipeResult {
    std::shared_ptr<const std::vector<float>> data;
    int channels = 1;
    int rate = AudioClip::kDefaultRate;
    std::string source;
};
// 256 MiB, counted in sample bytes without the keys or the map's own memory.
constexpr size_t kRecipeCacheBytes = size_t{256} << 20;
std::mutex recipeMutex;
// Guarded by recipeMutex, as is the byte count. An entry shares its sample vector with the clips,
// so a hit copies a pointer and not the samples.
std::unordered_map<std::string, RecipeResult> recipeCache;
size_t recipeCacheBytes = 0;

}  // namespace

// Without samples this refers to one static empty vector, so callers need no null check and the
// reference stays valid.
const std::vector<float>& AudioClip::data() const {
    static const std::vector<float> empty;
    return data_ ? *data_ : empty;
}

float AudioClip::length() const { return rate_ > 0 ? static_cast<float>(samples()) / static_cast<float>(rate_) : 0.0f; }

// Counts frames, not floats: 96000 floats in stereo are 48000 samples.
int AudioClip::samples() const {
    return channels_ > 0 ? static_cast<int>(data().size() / static_cast<size_t>(channels_)) : 0;
}

// FromFile and the generators end here, so its rules hold for their clips: one or two channels, a
// rate of at least 1, whole frames, and finite values from -1 to 1. The vector is const once
// stored, which is what lets several clips and the cache share it.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->assetName = std::move(name);
    clip->channels_ = std::clamp(channels, 1, 2);
    clip->rate_ = std::max(1, rate);
    // Drops an incomplete last frame: 7 floats in stereo become 6.
    interleaved.resize(interleaved.size() - interleaved.size() % static_cast<size_t>(clip->channels_));
    // NaN has to be replaced first, since a clamp compares and would let it through.
    for (float& v : interleaved) v = std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f);
    clip->data_ = std::make_shared<const std::vector<float>>(std::move(interleaved));
    clip->source_ = "samples";
    return clip;
}

// Returns null on failure and, if error is given, writes the path and the reason into it.
std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        if (error) *error = path + ": " + why;
        return nullptr;
    };
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return fail(std::string("cannot read the sound file (") + sf_strerror(nullptr) + ")");
    // Tested before the counts are converted to size_t, where a negative one would become huge.
    if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0) {
        sf_close(f);
        return fail("the sound file holds no samples");
    }
    std::vector<float> raw(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(f, raw.data(), info.frames);
    sf_close(f);
    if (got <= 0) return fail("the sound file holds no samples");
    // A damaged file can deliver fewer frames than its header promises; the buffer is cut to what
    // was read.
    raw.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));

    int channels = info.channels;
    if (channels > 2) {  // more than stereo: mix down to mono
        std::vector<float> mono(static_cast<size_t>(got));
        for (sf_count_t i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += raw[static_cast<size_t>(i * channels + c)];
            // The average, not the sum, keeps the mix in range: six channels at 1 give 1 rather
            // than 6.
            mono[static_cast<size_t>(i)] = sum / static_cast<float>(channels);
        }
        raw = std::move(mono);
        channels = 1;
    }
    // The clip is named after the file without folder or extension, so sounds/door.wav becomes
    // door.
    auto clip = FromSamples(std::filesystem::path(path).stem().string(), std::move(raw), channels, info.samplerate);
    clip->source_ = path;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float frequency, float seconds, float amplitude,
                                           int rate) {
    const int n = FrameCount(seconds, rate);
    // Rounds to whole cycles so the clip loops without a step, which shifts the pitch a little.
    // For 440 Hz and 0.01 s at 48000 Hz, 480 frames hold 4.4 cycles; 4 are played, which is 400
    // Hz. In a clip of one second the shift is at most half a hertz.
    const double cycles = std::max(1.0, std::round(static_cast<double>(frequency) * n / rate));
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * cycles * i / n));
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:tone";
    return clip;
}

// A decay of 0 or less makes a loop; a positive one makes a one-shot that falls by the factor e
// every decay seconds. The noise runs through a one-pole low-pass: smoothing 0 leaves it white,
// higher values make it duller.
std::shared_ptr<AudioClip> AudioClip::Noise(std::string name, float seconds, float amplitude, uint32_t seed,
                                            float smoothing, float decay, int rate) {
    const int n = FrameCount(seconds, rate);
    const bool loops = decay <= 0;
    // At 48000 Hz the fade is 960 frames, or a quarter of the clip if that is less. Clips under
    // four frames get none; the fade loop then does not run and nothing is divided by 0.
    const int fade = loops ? std::min(n / 4, rate / 50) : 0;  // up to 20 ms of cross-fade
    // At 1 the filter would take in no new noise and stay at 0, hence the limit below it.
    const float s = std::clamp(smoothing, 0.0f, 0.99f);
    Rng rng(seed);
    std::vector<float> raw(static_cast<size_t>(n + fade));
    float y = 0;
    for (int i = 0; i < 64; ++i) y = s * y + (1 - s) * rng.Signed();  // settle the filter
    for (auto& v : raw) {
        y = s * y + (1 - s) * rng.Signed();
        v = y;
    }
    std::vector<float> x(raw.begin(), raw.begin() + n);
    // The head blends in from the material just after the tail, so the loop seam is continuous.
    for (int i = 0; i < fade; ++i) {
        // At i = 0 the weight is 0, so the first sample is raw[n], the direct successor of the
        // last one, raw[n - 1].
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        x[static_cast<size_t>(i)] = w * raw[static_cast<size_t>(i)] + (1 - w) * raw[static_cast<size_t>(n + i)];
    }
    // Scaled before the decay is applied, so for a one-shot the amplitude is that of the noise
    // before it dies away.
    Normalise(x, amplitude);
    if (!loops)
        for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] *= std::exp(-static_cast<float>(i) / (decay * rate));
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:noise";
    return clip;
}

// Adds up sine harmonics of the firing frequency, each with a random phase, and varies the
// strength from firing to firing. The generator's seed is fixed, so equal arguments give equal
// samples.
std::shared_ptr<AudioClip> AudioClip::EngineLoop(std::string name, float frequency, float seconds,
                                                 std::vector<float> harmonics, float roughness, float amplitude,
                                                 int rate) {
    if (harmonics.empty()) harmonics = {1.0f, 0.7f, 0.45f, 0.35f, 0.22f, 0.15f, 0.1f, 0.06f};
    const int n = FrameCount(seconds, rate);
    // An even number of firing cycles, so the half-order rumble repeats too.
    int cycles = static_cast<int>(std::lround(static_cast<double>(frequency) * n / rate / 2.0)) * 2;
    // At 51 Hz and 1 s, 25.5 pairs round to 26, which gives 52 cycles. The least is 2, one full
    // turn of the half-order sine.
    cycles = std::max(cycles, 2);
    const float r = std::clamp(roughness, 0.0f, 1.0f);
    Rng rng(0xE6E1u);
    std::vector<float> phase(harmonics.size());
    // Signed() + 1 runs from 0 to 2, so the phases cover a full turn.
    for (auto& p : phase) p = (rng.Signed() + 1.0f) * std::numbers::pi_v<float>;
    std::vector<float> unevenness(static_cast<size_t>(cycles));
    for (auto& u : unevenness) u = rng.Signed();

    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double c = static_cast<double>(cycles) * i / n;  // position in firing cycles
        // Harmonics are whole multiples, so whole cycles can be dropped from the angle; it stays
        // small and keeps its float precision in long clips.
        const float theta = kTwoPi * static_cast<float>(c - std::floor(c));
        float v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(theta * static_cast<float>(h + 1) + phase[h]);
        // Each firing is a little stronger or weaker than the last (smoothly, wrapping at the seam).
        const int k = static_cast<int>(c);
        const float frac = static_cast<float>(c - k);
        // The raised cosine goes from 0 to 1 with no slope at either end, so the strength has no
        // kink where one firing hands over to the next.
        const float w = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * frac);
        const float a = unevenness[static_cast<size_t>(k % cycles)];
        const float b = unevenness[static_cast<size_t>((k + 1) % cycles)];
        v *= 1.0f + r * ((1 - w) * a + w * b);
        v += 0.5f * r * std::sin(0.5f * kTwoPi * static_cast<float>(std::fmod(c, 2.0)));  // half-order rumble
        x[static_cast<size_t>(i)] = v;
    }
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:engine";
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Siren(std::string name, float lowFrequency, float highFrequency, float period,
                                            float seconds, float amplitude, int rate) {
    period = std::max(period, 0.05f);
    // Whole sweeps change the length: 5 s at a period of 2 s gives 2.5, rounded to 3 sweeps, and
    // so a clip of 6 s.
    const int sweeps = std::max(1, static_cast<int>(std::lround(seconds / period)));
    const int n = FrameCount(sweeps * period, rate);
    // The frequency moves, so the phase has to be summed step by step. The first pass finds the
    // total; the second plays the same steps scaled by k.
    std::vector<double> step(static_cast<size_t>(n));
    double total = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n * sweeps;  // in sweeps
        // Each sweep starts and ends at lowFrequency and reaches highFrequency in its middle, so
        // sweeps join without a jump in pitch.
        const double f =
            lowFrequency + (highFrequency - lowFrequency) * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * t));
        step[static_cast<size_t>(i)] = 2.0 * std::numbers::pi * f / rate;
        total += step[static_cast<size_t>(i)];
    }
    // Stretch the sweep slightly so the clip ends on a whole cycle.
    const double wholeCycles = std::max(1.0, std::round(total / (2.0 * std::numbers::pi)));
    // If the steps add up to 1000.4 cycles, k is about 0.9996 and the clip ends after exactly
    // 1000.
    const double k = wholeCycles * 2.0 * std::numbers::pi / total;
    std::vector<float> x(static_cast<size_t>(n));
    double phi = 0;
    for (int i = 0; i < n; ++i) {
        const float p = static_cast<float>(phi);
        x[static_cast<size_t>(i)] = std::sin(p) + 0.3f * std::sin(3 * p) + 0.12f * std::sin(5 * p);
        phi += step[static_cast<size_t>(i)] * k;
    }
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:siren";
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Clicks(std::string name, float ratePerSecond, float seconds, float clickLength,
                                             float amplitude, int rate) {
    const int n = FrameCount(seconds, rate);
    const int clickFrames = std::clamp(FrameCount(clickLength, rate), 1, n);
    // The small addend keeps a product that should be whole from falling just below it and losing
    // a click to floor. A rate of 0 or less gives one click at the start.
    const int count =
        ratePerSecond > 0 ? std::max(1, static_cast<int>(std::floor(seconds * ratePerSecond + 1e-4f))) : 1;
    // In frames: 10 clicks per second at 48000 Hz lie 4800 apart. Each start is rounded from the
    // exact product, so errors do not add up.
    const double spacing = ratePerSecond > 0 ? rate / static_cast<double>(ratePerSecond) : 0.0;
    std::vector<float> x(static_cast<size_t>(n), 0.0f);
    Rng rng(0xC11Cu);
    for (int c = 0; c < count; ++c) {
        const int start = static_cast<int>(std::lround(c * spacing));
        // A click that reaches the end of the clip is cut there. Clicks that overlap replace each
        // other's samples and are not added.
        for (int i = 0; i < clickFrames && start + i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(clickFrames);
            // Falls to about 0.7 percent by the end of the click, so stopping there leaves hardly
            // a step.
            const float env = std::exp(-5.0f * t);
            const float body = std::sin(kTwoPi * 2000.0f * static_cast<float>(i) / rate);
            x[static_cast<size_t>(start + i)] = env * (0.7f * body + 0.3f * rng.Signed());
        }
    }
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:clicks";
    return clip;
}

// ---------------------------------------------------------------------------
// Car sounds

namespace {

// One-pole low-pass with the cut-off `hz`, run round the clip twice so the
// filter state at the seam matches (the clip loops without a click).
void LoopLowPass(std::vector<float>& x, float hz, int rate) {
    if (x.empty()) return;
    // The share of the distance to the input covered in one sample: 120 Hz at 48000 Hz gives about
    // 0.0156. The first pass below changes y alone; the second writes the samples.
    const float a = 1.0f - std::exp(-kTwoPi * std::max(hz, 1.0f) / static_cast<float>(rate));
    float y = 0;
    for (float v : x) y += a * (v - y);
    for (float& v : x) {
        y += a * (v - y);
        v = y;
    }
}

// Draws from the caller's generator, so the order of calls is part of the sound: moving one
// changes all draws after it.
std::vector<float> WhiteNoise(size_t n, Rng& rng) {
    std::vector<float> x(n);
    for (float& v : x) v = rng.Signed();
    return x;
}

// An offset would use up part of the range that Normalise scales to, so this runs just before it.
// The sum is kept in double so that long clips do not lose small values.
void RemoveMean(std::vector<float>& x) {
    if (x.empty()) return;
    double sum = 0;
    for (float v : x) sum += v;
    const float m = static_cast<float>(sum / static_cast<double>(x.size()));
    for (float& v : x) v -= m;
}

float RmsOf(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return x.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
}

// Scale to unit RMS (silence stays silence).
void UnitRms(std::vector<float>& x) {
    // Parts brought to the same RMS can be mixed by plain weights, however much level their
    // filters took away.
    const float r = RmsOf(x);
    if (r > 0)
        for (float& v : x) v /= r;
}

// A slow random wander that repeats exactly over the clip: a few sines with a
// whole number of periods per clip, summing to about ±1.
struct LoopWander {
    float phase[3];
    // Whole periods make the value at u = 1 equal to that at u = 0. The weights below add up to 1,
    // which bounds the sum.
    static constexpr float kPeriods[3] = {3, 7, 13};
    static constexpr float kWeights[3] = {0.55f, 0.3f, 0.15f};
    explicit LoopWander(Rng& rng) {
        for (float& p : phase) p = (rng.Signed() + 1.0f) * std::numbers::pi_v<float>;
    }
    float At(double u) const {  // u: position in the clip, 0..1
        float v = 0;
        for (int i = 0; i < 3; ++i)
            v += kWeights[i] * std::sin(kTwoPi * kPeriods[i] * static_cast<float>(u) + phase[i]);
        return v;
    }
};

// Fade the last `seconds` of a one-shot to silence so it never ends on a step.
void FadeTail(std::vector<float>& x, float seconds, int rate) {
    const int n = static_cast<int>(x.size());
    // The fade is never longer than the clip. With f = 4 the factors are 0.75, 0.5, 0.25 and 0, so
    // the last sample is silent.
    const int f = std::min(n, std::max(1, static_cast<int>(seconds * static_cast<float>(rate))));
    for (int i = 0; i < f; ++i)
        x[static_cast<size_t>(n - f + i)] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(f);
}

}  // namespace

// Overlays the decaying pulses of successive firings, read from tables, and adds noise that swells
// with each firing. The frequency is the firing rate of the whole engine, not of one cylinder.
// Each cylinder has a lasting strength of its own, so the unevenness repeats once per engine
// cycle.
std::shared_ptr<AudioClip> AudioClip::Combustion(std::string name, float frequency, float seconds, int cylinders,
                                                 float load, float noise, float roughness, float knock, float body,
                                                 float amplitude, uint32_t seed, int rate) {
    const int n = FrameCount(seconds, rate);
    cylinders = std::clamp(cylinders, 1, 16);
    load = std::clamp(load, 0.0f, 1.0f);
    noise = std::clamp(noise, 0.0f, 1.0f);
    roughness = std::clamp(roughness, 0.0f, 1.0f);
    knock = std::clamp(knock, 0.0f, 1.0f);
    // Whole engine cycles (every cylinder fired once) so the firing-order pattern repeats at the seam.
    int cycles = static_cast<int>(std::lround(static_cast<double>(frequency) * n / rate / cylinders)) * cylinders;
    // At 30 Hz, 1 s and 4 cylinders, 7.5 engine cycles round to 8. That makes 32 firings, and the
    // pulses below are shaped for 32 Hz instead of 30.
    cycles = std::max(cycles, cylinders);
    const float firing = static_cast<float>(static_cast<double>(cycles) * rate / n);  // Hz, after rounding
    const float period = 1.0f / firing;
    Rng rng(seed);
    std::vector<float> cylinder(static_cast<size_t>(cylinders));
    // Even at roughness 0 the cylinders differ by up to 12 percent.
    for (float& c : cylinder) c = (0.12f + 0.5f * roughness) * rng.Signed();
    std::vector<float> strength(static_cast<size_t>(cycles)), jitter(static_cast<size_t>(cycles));
    for (int k = 0; k < cycles; ++k) {
        // At roughness 1 the two random parts can take away 0.62 and 0.45, more than the 1 they
        // start from; the floor of 0.2 keeps such a firing from turning negative.
        strength[static_cast<size_t>(k)] =
            std::max(0.2f, 1.0f + cylinder[static_cast<size_t>(k % cylinders)] + 0.45f * roughness * rng.Signed());
        jitter[static_cast<size_t>(k)] = 0.05f * roughness * rng.Signed();  // in periods
    }
    // On load the pulses are sharp and ring the exhaust brightly; on the overrun they are soft and dull.
    const float ring = (0.22f + 0.3f * (1 - load)) * period;   // s, decay of the body ring
    const float thump = (0.3f + 0.25f * (1 - load)) * period;  // s, decay of the low pulse
    const float bodyHz = std::max(20.0f, body * (0.75f + 0.25f * load));
    // A generator of its own keeps the noise apart from the draws above: another cylinder count
    // changes the firings but not the noise.
    Rng noiseRng(seed * 2654435761u + 17u);
    std::vector<float> hiss = WhiteNoise(static_cast<size_t>(n), noiseRng);
    // Both filters must start from the same noise; the difference of two unrelated noises would
    // not be a band.
    std::vector<float> low = hiss;
    LoopLowPass(hiss, 900.0f + 2600.0f * load, rate);
    LoopLowPass(low, 120.0f, rate);
    for (size_t i = 0; i < hiss.size(); ++i) hiss[i] -= low[i];  // a band for intake and exhaust roar
    UnitRms(hiss);
    std::vector<float> clatter = WhiteNoise(static_cast<size_t>(n), noiseRng);

    // The shape of one firing over the four periods in which it still sounds,
    // tabulated once: the pulse (body ring and low thump), the knock's ring and
    // envelope, and the envelope the intake noise rides on.
    constexpr int kReach = 4;
    // The two spare entries give the interpolation in at() a right-hand neighbour. A firing rate
    // of 32 Hz at 48000 Hz needs 4 times 1500 entries plus 2, which is 6002.
    const int tableLength = static_cast<int>(std::ceil(kReach * period * static_cast<float>(rate))) + 2;
    std::vector<float> pulse(static_cast<size_t>(tableLength)), knockRing(pulse.size()), knockEnv(pulse.size()),
        breath(pulse.size());
    for (int j = 0; j < tableLength; ++j) {
        const float tau = static_cast<float>(j) / static_cast<float>(rate);
        // Starts at 0 and rises within a few hundredths of a period, so a pulse does not set in
        // with a step.
        const float attack = 1.0f - std::exp(-tau / (0.03f * period));
        pulse[static_cast<size_t>(j)] =
            attack * (std::exp(-tau / ring) * std::sin(kTwoPi * bodyHz * tau) +
                      0.9f * std::exp(-tau / thump) * std::sin(kTwoPi * 0.5f * firing * tau) +
                      (0.25f + 0.5f * load) * std::exp(-tau / 0.0025f));  // the pressure spike
        knockEnv[static_cast<size_t>(j)] = std::exp(-tau / 0.0012f);
        knockRing[static_cast<size_t>(j)] = knockEnv[static_cast<size_t>(j)] * std::sin(kTwoPi * 3100.0f * tau);
        breath[static_cast<size_t>(j)] = std::exp(-tau / (0.35f * period));
    }
    // Jitter puts firings between two samples, so the table is read by linear interpolation.
    // Outside the table the result is 0.
    auto at = [&](const std::vector<float>& table, float samples) {
        const int j = static_cast<int>(samples);
        if (j < 0 || j + 1 >= tableLength) return 0.0f;
        const float w = samples - static_cast<float>(j);
        return table[static_cast<size_t>(j)] * (1 - w) + table[static_cast<size_t>(j + 1)] * w;
    };

    std::vector<float> x(static_cast<size_t>(n));
    const float periodSamples = period * static_cast<float>(rate);
    for (int i = 0; i < n; ++i) {
        const double c = static_cast<double>(cycles) * i / n;  // position in firings
        const int k = static_cast<int>(c);
        float v = 0, latest = 0;
        for (int back = 0; back < kReach; ++back) {  // the rings of the last few firings overlap
            // The added cycles bring negative indices round: with 32 cycles, k = 1 and back = 3
            // give -2 and then 30. The start of the clip thus carries the rings of its last
            // firings, which closes the loop.
            const int f = ((k - back) % cycles + cycles) % cycles;
            const float since =
                (static_cast<float>(c - k) + static_cast<float>(back) - jitter[static_cast<size_t>(f)]) * periodSamples;
            // A late firing has not begun yet; its time since ignition is still negative.
            if (since < 0) continue;
            const float s = strength[static_cast<size_t>(f)];
            v += s * at(pulse, since);
            if (knock > 0)
                v += knock * s *
                     (0.7f * at(knockRing, since) + 0.5f * at(knockEnv, since) * clatter[static_cast<size_t>(i)]);
            // The strongest breath counts, not the sum, so overlapping firings do not pile up the
            // noise.
            latest = std::max(latest, s * at(breath, since));
        }
        v += noise * (0.35f + 0.9f * latest) * 0.45f * hiss[static_cast<size_t>(i)];
        x[static_cast<size_t>(i)] = v;
    }
    // The cut-off runs from 1800 Hz without load to 7800 Hz at full load.
    LoopLowPass(x, 1800.0f + 6000.0f * load, rate);
    RemoveMean(x);
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:combustion";
    return clip;
}

// Builds a one-shot from a thud of falling pitch, a burst of noise that dies away faster, and a
// number of small rings scattered after them.
std::shared_ptr<AudioClip> AudioClip::Impact(std::string name, float frequency, float decay, float seconds, int debris,
                                             float brightness, float amplitude, uint32_t seed, int rate) {
    const int n = FrameCount(seconds, rate);
    decay = std::max(decay, 0.005f);
    // Enters the cut-off squared, so middle values stay dull: 0.5 gives 2150 Hz and 1 gives 7400
    // Hz.
    brightness = std::clamp(brightness, 0.0f, 1.0f);
    Rng rng(seed);
    std::vector<float> burst = WhiteNoise(static_cast<size_t>(n), rng);
    {
        // Not a loop: a plain one-pole pass from silence.
        const float a =
            1.0f - std::exp(-kTwoPi * (400.0f + 7000.0f * brightness * brightness) / static_cast<float>(rate));
        float y = 0;
        for (float& v : burst) v = (y += a * (v - y));
        UnitRms(burst);
    }
    std::vector<float> x(static_cast<size_t>(n), 0.0f);
    double phi = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float env = std::exp(-t / decay);
        // Falls from the full frequency to 55 percent of it: 70 Hz sinks toward 38.5 Hz. As the
        // pitch moves, the phase is summed on the next line.
        const float f = frequency * (0.55f + 0.45f * env);  // the body's thud drops as it settles
        phi += kTwoPi * f / static_cast<float>(rate);
        const float attack = 1.0f - std::exp(-t / 0.0015f);
        x[static_cast<size_t>(i)] = attack * (env * std::sin(static_cast<float>(phi)) +
                                              0.6f * std::exp(-t / (0.4f * decay)) * burst[static_cast<size_t>(i)]);
    }
    // Loose parts: short metallic rings, most of them early.
    for (int d = 0; d < std::max(debris, 0); ++d) {
        const float u = 0.5f * (rng.Signed() + 1.0f);
        // Squaring u draws the starts forward: u = 0.5 lands at a quarter of the spread, so about
        // half the parts begin within that first quarter.
        const float start = 0.01f + 0.7f * seconds * u * u;
        const float hz = 1200.0f + 3300.0f * 0.5f * (rng.Signed() + 1.0f);
        const float level = (0.25f + 0.35f * 0.5f * (rng.Signed() + 1.0f)) * std::exp(-start / (0.45f * seconds));
        const int s0 = static_cast<int>(start * static_cast<float>(rate));
        const int len = static_cast<int>(0.06f * static_cast<float>(rate));
        // The length of 0.06 s is five times the decay of the ring, which is below 1 percent by
        // then. In a very short clip s0 can lie past the end, and the test on n then skips the
        // part.
        for (int i = 0; i < len && s0 + i < n; ++i) {
            const float tau = static_cast<float>(i) / static_cast<float>(rate);
            x[static_cast<size_t>(s0 + i)] +=
                level * std::exp(-tau / 0.012f) *
                (std::sin(kTwoPi * hz * tau) + 0.4f * std::sin(kTwoPi * 2.76f * hz * tau));
        }
    }
    // A clip of 0.3 s fades over its last 0.06 s; from 0.5 s on the fade stays at 0.1 s.
    FadeTail(x, std::min(0.1f, 0.2f * seconds), rate);
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:impact";
    return clip;
}

// Mixes a squeal with filtered noise: tonal 1 is all squeal, 0 all noise. Both parts are brought
// to unit RMS first, so tonal works as a true ratio. Grains are added on top afterwards.
std::shared_ptr<AudioClip> AudioClip::Tyre(std::string name, float frequency, float seconds, float tonal,
                                           float smoothing, float grain, float amplitude, uint32_t seed, int rate) {
    const int n = FrameCount(seconds, rate);
    tonal = std::clamp(tonal, 0.0f, 1.0f);
    const float s = std::clamp(smoothing, 0.0f, 0.99f);
    Rng rng(seed);
    // The constructors run from left to right and take three draws each, so swapping the two names
    // would change the sound of a given seed.
    const LoopWander pitchWander(rng), levelWander(rng);
    // Two squeal voices (a tread block and its neighbour), each scaled to whole cycles over the clip.
    std::vector<float> squeal(static_cast<size_t>(n), 0.0f);
    const float voices[2] = {1.0f, 1.37f}, voiceLevel[2] = {1.0f, 0.45f};
    for (int vo = 0; vo < 2; ++vo) {
        std::vector<double> step(static_cast<size_t>(n));
        double total = 0;
        for (int i = 0; i < n; ++i) {
            const double u = static_cast<double>(i) / n;
            // Reading the wander 0.31 of a clip further on keeps the second voice from following
            // the first in step. The pitch strays by about 6 percent at most.
            const double f = frequency * voices[vo] * (1.0 + 0.06 * pitchWander.At(u + 0.31 * vo));
            step[static_cast<size_t>(i)] = 2.0 * std::numbers::pi * f / rate;
            total += step[static_cast<size_t>(i)];
        }
        const double k = std::max(1.0, std::round(total / (2.0 * std::numbers::pi))) * 2.0 * std::numbers::pi / total;
        double phi = 0;
        for (int i = 0; i < n; ++i) {
            const float p = static_cast<float>(phi);
            squeal[static_cast<size_t>(i)] +=
                voiceLevel[vo] * (std::sin(p) + 0.45f * std::sin(2 * p) + 0.2f * std::sin(3 * p));
            phi += step[static_cast<size_t>(i)] * k;
        }
    }
    UnitRms(squeal);
    std::vector<float> rough = WhiteNoise(static_cast<size_t>(n), rng);
    {
        float y = 0;
        for (float v : rough) y = s * y + (1 - s) * v;  // settle round the loop
        for (float& v : rough) v = (y = s * y + (1 - s) * v);
    }
    UnitRms(rough);
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        const float flutter = 0.8f + 0.2f * levelWander.At(u);
        x[static_cast<size_t>(i)] =
            flutter * (tonal * squeal[static_cast<size_t>(i)] + (1 - tonal) * rough[static_cast<size_t>(i)]);
    }
    // Crackles of grit and tufts, wrapping round the seam.
    const int grains = static_cast<int>(std::lround(std::max(grain, 0.0f) * seconds));
    // A grain of 20 over 2 s gives 40 crackles; each takes fresh draws for its place, level,
    // length and noise.
    for (int g = 0; g < grains; ++g) {
        const int s0 = static_cast<int>(0.5f * (rng.Signed() + 1.0f) * static_cast<float>(n));
        const float level = 1.0f + 1.5f * 0.5f * (rng.Signed() + 1.0f);
        const float len = (0.004f + 0.01f * 0.5f * (rng.Signed() + 1.0f)) * static_cast<float>(rate);
        float y = 0;
        const float sharpness = 1.0f - s + 0.05f;  // tufts on soft ground thud, grit on hard ground cracks
        for (int i = 0; i < static_cast<int>(len); ++i) {
            y += sharpness * (rng.Signed() - y);
            x[static_cast<size_t>((s0 + i) % n)] += level * y * std::exp(-static_cast<float>(i) / (0.3f * len));
        }
    }
    RemoveMean(x);
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:tyre";
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Whine(std::string name, float frequency, float seconds, float wobble, float noise,
                                            float amplitude, uint32_t seed, int rate) {
    const int n = FrameCount(seconds, rate);
    noise = std::clamp(noise, 0.0f, 1.0f);
    Rng rng(seed);
    const LoopWander wander(rng);
    std::vector<double> step(static_cast<size_t>(n));
    double total = 0;
    for (int i = 0; i < n; ++i) {
        // The wobble is a share of the frequency: 0.01 at 850 Hz moves the pitch by up to about
        // 8.5 Hz.
        const double f = frequency * (1.0 + wobble * wander.At(static_cast<double>(i) / n));
        step[static_cast<size_t>(i)] = 2.0 * std::numbers::pi * f / rate;
        total += step[static_cast<size_t>(i)];
    }
    // Scales the steps to a whole number of cycles, at least one. The total must not be 0; the
    // ranges in Load see to that, with a frequency of 1 or more and a wobble of 0.5 or less.
    const double k = std::max(1.0, std::round(total / (2.0 * std::numbers::pi))) * 2.0 * std::numbers::pi / total;
    std::vector<float> tone(static_cast<size_t>(n));
    double phi = 0;
    for (int i = 0; i < n; ++i) {
        const float p = static_cast<float>(phi);
        tone[static_cast<size_t>(i)] =
            std::sin(p) + 0.35f * std::sin(2 * p) + 0.15f * std::sin(3 * p) + 0.06f * std::sin(5 * p);
        phi += step[static_cast<size_t>(i)] * k;
    }
    UnitRms(tone);
    std::vector<float> hiss = WhiteNoise(static_cast<size_t>(n), rng);
    // The noise reaches up to twice the tone but no lower than 800 Hz: a tone of 850 Hz gives 1700
    // Hz.
    LoopLowPass(hiss, std::max(2.0f * frequency, 800.0f), rate);
    UnitRms(hiss);
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = (1 - noise) * tone[static_cast<size_t>(i)] + noise * hiss[static_cast<size_t>(i)];
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:whine";
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Crackle(std::string name, float ratePerSecond, float seconds, float amplitude,
                                              uint32_t seed, int rate) {
    const int n = FrameCount(seconds, rate);
    Rng rng(seed);
    std::vector<float> x(static_cast<size_t>(n), 0.0f);
    // Even a rate of 0 gives one bang, which also keeps the division by bangs defined.
    const int bangs = std::max(1, static_cast<int>(std::lround(std::max(ratePerSecond, 0.0f) * seconds)));
    const int len = std::min(n, static_cast<int>(0.08f * static_cast<float>(rate)));
    for (int b = 0; b < bangs; ++b) {
        // Evenly spread with a random lean, so pops come in irregular bursts.
        const float slot = (static_cast<float>(b) + 0.5f + 0.45f * rng.Signed()) / static_cast<float>(bangs);
        // The lean is at most 0.45 of a slot to either side. With 8 bangs each one therefore
        // starts within its own eighth of the clip, and they stay in order.
        const int s0 = static_cast<int>(slot * static_cast<float>(n));
        const float level = 0.45f + 0.55f * 0.5f * (rng.Signed() + 1.0f);
        const float hz = 70.0f + 50.0f * 0.5f * (rng.Signed() + 1.0f);
        float y = 0;
        for (int i = 0; i < len; ++i) {
            const float tau = static_cast<float>(i) / static_cast<float>(rate);
            y += 0.6f * (rng.Signed() - y);
            const float v = std::exp(-tau / 0.014f) * std::sin(kTwoPi * hz * tau) * (1.0f - std::exp(-tau / 0.0008f)) +
                            0.8f * std::exp(-tau / 0.0035f) * y;
            // The tail of a late bang wraps to the start of the clip, so it is not cut at the seam
            // when the clip loops.
            x[static_cast<size_t>(((s0 + i) % n + n) % n)] += level * v;
        }
    }
    RemoveMean(x);
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:crackle";
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Starter(std::string name, float frequency, float crankSeconds, float seconds,
                                              float amplitude, uint32_t seed, int rate) {
    // Leaves at least 0.2 s for the engine after cranking: 0.7 s of cranking in a clip of 0.5 s
    // makes it 0.9 s long.
    seconds = std::max(seconds, crankSeconds + 0.2f);
    const int n = FrameCount(seconds, rate);
    Rng rng(seed);
    std::vector<float> x(static_cast<size_t>(n), 0.0f);
    const float compressionHz = 7.0f;  // compressions per second while cranking
    double whirPhase = 0, firePhase = 0;
    float y = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        y += 0.2f * (rng.Signed() - y);
        float v = 0;
        // The starter runs on for 0.08 s after the engine has caught, while spin takes it down to
        // 0, so the two sounds overlap.
        if (t < crankSeconds + 0.08f) {
            // Starter motor: a gear whir that sags under every compression.
            const float c = t * compressionHz;
            const float sag = 0.5f + 0.5f * std::cos(kTwoPi * c);
            const float spin =
                std::min(1.0f, t / 0.08f) * (t > crankSeconds ? 1.0f - (t - crankSeconds) / 0.08f : 1.0f);
            // The pitch moves between 330 and 390 Hz, so the phase is summed rather than taken
            // from t.
            whirPhase += kTwoPi * (330.0f + 60.0f * sag) / static_cast<float>(rate);
            // Seconds since the last compression, which starts the thump again each time: at t =
            // 0.2, c is 1.4 and tauC is 0.4 / 7, about 0.057 s.
            const float tauC = (c - std::floor(c)) / compressionHz;
            v +=
                spin *
                (0.35f *
                     (std::sin(static_cast<float>(whirPhase)) + 0.4f * std::sin(3.0f * static_cast<float>(whirPhase))) *
                     (0.6f + 0.4f * sag) +
                 0.8f * std::exp(-tauC / 0.03f) * std::sin(kTwoPi * 65.0f * tauC) + 0.15f * y);
        }
        if (t >= crankSeconds) {
            // The engine catches, flares and settles toward idle.
            const float since = t - crankSeconds;
            // The first exponential lets the speed rise, the second brings it back. A frequency of
            // 27 peaks near 42 Hz about 0.12 s after the catch.
            const float f = frequency * (1.0f + 0.9f * (1.0f - std::exp(-since / 0.06f)) * std::exp(-since / 0.35f));
            firePhase += static_cast<double>(f) / rate;
            // The fraction of the current firing, turned into seconds by the present rate; it
            // returns to 0 at each firing.
            const float tau = static_cast<float>(firePhase - std::floor(firePhase)) / f;
            const float grow = std::min(1.0f, since / 0.05f);
            v += grow * (std::exp(-tau / (0.3f / f)) * std::sin(kTwoPi * 170.0f * tau) +
                         0.8f * std::exp(-tau / (0.35f / f)) * std::sin(kTwoPi * 0.5f * f * tau) + 0.1f * y);
        }
        x[static_cast<size_t>(i)] = v;
    }
    FadeTail(x, 0.15f, rate);
    RemoveMean(x);
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:starter";
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Beeper(std::string name, float frequency, float period, float duty, float seconds,
                                             float amplitude, int rate) {
    period = std::max(period, 0.02f);
    duty = std::clamp(duty, 0.05f, 1.0f);
    const int beeps = std::max(1, static_cast<int>(std::lround(seconds / period)));
    const int n = FrameCount(beeps * period, rate);
    const int per = n / beeps;
    // Whole cycles per period: since the phase is worked out from j, each beep starts at phase 0
    // and sounds like the one before.
    const double cycles = std::max(1.0, std::round(static_cast<double>(frequency) * per / rate));
    const float edge = 0.003f * static_cast<float>(rate);  // soft on and off, no clicks
    std::vector<float> x(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const int j = i % per;
        const float on = duty * static_cast<float>(per);
        // With a duty of 0.5 and a period of 48000 frames, the first 24000 belong to the beep and
        // the rest stay silent.
        if (static_cast<float>(j) >= on) continue;
        // The least of full level, rise and fall. At 48000 Hz an edge takes 144 frames; a beep
        // shorter than two edges never opens fully.
        const float gate = std::min({1.0f, static_cast<float>(j) / edge, (on - static_cast<float>(j)) / edge});
        const float p = static_cast<float>(2.0 * std::numbers::pi * cycles * j / per);
        // Odd harmonics falling as one over their number lean toward a square wave.
        x[static_cast<size_t>(i)] = gate * (std::sin(p) + std::sin(3 * p) / 3 + std::sin(5 * p) / 5);
    }
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:beeper";
    return clip;
}

// Fades in over 20 ms and out over 50 ms, so both ends are silent and the two pitches are used as
// given, without rounding to whole cycles.
std::shared_ptr<AudioClip> AudioClip::Horn(std::string name, float lowFrequency, float highFrequency, float seconds,
                                           float amplitude, int rate) {
    const int n = FrameCount(seconds, rate);
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        float v = 0;
        for (float f : {lowFrequency, highFrequency})
            for (int h = 1; h <= 7; ++h)  // a reedy, sawtooth-like tone
                v += std::sin(kTwoPi * f * static_cast<float>(h) * t) / static_cast<float>(h);
        const float env = std::min({1.0f, t / 0.02f, (seconds - t) / 0.05f});
        x[static_cast<size_t>(i)] = std::max(env, 0.0f) * v;
    }
    Normalise(x, amplitude);
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:horn";
    return clip;
}

// ---------------------------------------------------------------------------
// Asset files

namespace {

// Reads parameters from the clip's own JSON object. A missing key gives the fallback without a
// word; a value of the wrong kind or out of range is reported and also gives the fallback, not the
// nearest limit. Push and Pop must stay paired, or later messages would name the wrong place.
struct RecipeReader {
    const Json& json;
    LoadContext& ctx;

    float Number(const char* key, float fallback, float lo, float hi) const {
        if (!json.contains(key)) return fallback;
        const Json& j = json[key];
        ctx.Push(key);
        float v = fallback;
        if (!j.is_number() || j.get<double>() < lo || j.get<double>() > hi)
            ctx.Expected("a number from " + Format(lo) + " to " + Format(hi), j);
        else v = j.get<float>();
        ctx.Pop();
        return v;
    }
    std::vector<float> Numbers(const char* key) const {
        std::vector<float> out;
        if (!json.contains(key)) return out;
        ctx.Push(key);
        const Json& j = json[key];
        bool ok = j.is_array();
        if (ok)
            for (const auto& e : j) ok = ok && e.is_number() && e.get<double>() >= 0;
        // One bad element rejects the whole array. The empty result then makes EngineLoop use its
        // built-in harmonics.
        if (!ok) ctx.Expected("an array of numbers of at least 0", j);
        else
            for (const auto& e : j) out.push_back(e.get<float>());
        ctx.Pop();
        return out;
    }
    // Trims the six decimals of std::to_string for messages: 0.050000 becomes 0.05. The dot stops
    // the trimming of zeros, so 1000.000000 becomes 1000 and not 1.
    static std::string Format(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

}  // namespace

// Replaces the samples when a clip could be made or found in the cache, and otherwise leaves the
// former ones in place. If both keys are given, the file wins and the recipe is not read.
void AudioClip::Load(const Json& json, LoadContext& ctx) {
    // One set for all kinds, so a key that belongs to another kind passes without a warning.
    static const std::set<std::string> known = {
        "type",   "name",       "assetName",   "file",      "generate",  "frequency",    "seconds",       "amplitude",
        "seed",   "smoothing",  "decay",       "harmonics", "roughness", "lowFrequency", "highFrequency", "period",
        "rate",   "sampleRate", "clickLength", "cylinders", "load",      "noise",        "knock",         "body",
        "debris", "brightness", "tonal",       "grain",     "wobble",    "crankSeconds", "duty",          "$comment",
        "tempo",  "chords",     "barsPerChord", "repeats",  "energy"};
    for (const auto& [key, value] : json.items())
        if (!known.contains(key)) {
            ctx.Push(key);
            ctx.Warn("unknown key for an AudioClip");
            ctx.Pop();
        }
    const std::string name = assetName;
    std::shared_ptr<AudioClip> made;
    if (json.contains("file")) {
        ctx.Push("file");
        if (!json["file"].is_string()) {
            ctx.Expected("a sound file path (string)", json["file"]);
        } else {
            std::filesystem::path p = json["file"].get<std::string>();
            if (p.is_relative()) p = Assets::Root() / p;
            std::string error;
            made = FromFile(p.string(), &error);
            if (!made) ctx.Warn(error);
        }
        ctx.Pop();
    } else if (json.contains("generate")) {
        const std::string recipe = json.dump();
        {
            // Held for the lookup alone, so synthesis does not block other threads. If two of them
            // make the same recipe at once, try_emplace further down keeps the first and counts
            // its bytes once.
            std::lock_guard lock(recipeMutex);
            if (auto it = recipeCache.find(recipe); it != recipeCache.end()) {
                data_ = it->second.data;
                channels_ = it->second.channels;
                rate_ = it->second.rate;
                source_ = it->second.source;
                return;
            }
        }
        // Taken before any parameter is read, so the comparison at the end covers them all.
        // Unknown keys are reported above on each load, cached or not, and need no counting here.
        const int warningsBefore = ctx.warnings();
        const Json& g = json["generate"];
        // A value that is not a string becomes an empty kind, which matches no branch and ends in
        // the message at the bottom.
        const std::string kind = g.is_string() ? g.get<std::string>() : std::string();
        RecipeReader r{json, ctx};
        const float rate = r.Number("sampleRate", kDefaultRate, 8000, 192000);
        const int hz = static_cast<int>(rate);
        // One hertz below half the rate, 23999 at 48000 Hz. The divisors in the calls leave room
        // for overtones: the siren's highest is its fifth, so its pitch may reach nyquist / 5,
        // about 4800 Hz.
        const float nyquist = rate / 2 - 1;
        const float seconds = r.Number("seconds", 1.0f, 0.001f, 600.0f);
        if (kind == "tone") {
            made = Tone(name, r.Number("frequency", 440, 1, nyquist), seconds, r.Number("amplitude", 1, 0, 1), hz);
        } else if (kind == "noise") {
            made = Noise(name, seconds, r.Number("amplitude", 1, 0, 1),
                         static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0f)),
                         r.Number("smoothing", 0, 0, 0.99f), r.Number("decay", 0, 0, 600), hz);
        } else if (kind == "engine") {
            made = EngineLoop(name, r.Number("frequency", 50, 1, nyquist / 16), seconds, r.Numbers("harmonics"),
                              r.Number("roughness", 0.15f, 0, 1), r.Number("amplitude", 0.8f, 0, 1), hz);
        } else if (kind == "siren") {
            made = Siren(name, r.Number("lowFrequency", 650, 1, nyquist / 5),
                         r.Number("highFrequency", 1400, 1, nyquist / 5), r.Number("period", 2, 0.05f, 60), seconds,
                         r.Number("amplitude", 0.8f, 0, 1), hz);
        } else if (kind == "clicks") {
            made = Clicks(name, r.Number("rate", 0, 0, 1000), seconds, r.Number("clickLength", 0.004f, 0.0001f, 1),
                          r.Number("amplitude", 0.9f, 0, 1), hz);
        } else if (kind == "combustion") {
            // Counts are read as floats and cut, so 4.9 cylinders become 4.
            made =
                Combustion(name, r.Number("frequency", 30, 1, nyquist / 16), seconds,
                           static_cast<int>(r.Number("cylinders", 4, 1, 16)), r.Number("load", 1, 0, 1),
                           r.Number("noise", 0.3f, 0, 1), r.Number("roughness", 0.1f, 0, 1), r.Number("knock", 0, 0, 1),
                           r.Number("body", 180, 20, nyquist / 4), r.Number("amplitude", 0.8f, 0, 1),
                           static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0f)), hz);
        } else if (kind == "impact") {
            made = Impact(name, r.Number("frequency", 70, 1, nyquist / 4), r.Number("decay", 0.3f, 0.005f, 60), seconds,
                          static_cast<int>(r.Number("debris", 8, 0, 200)), r.Number("brightness", 0.5f, 0, 1),
                          r.Number("amplitude", 0.9f, 0, 1),
                          static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0f)), hz);
        } else if (kind == "tyre") {
            made = Tyre(name, r.Number("frequency", 900, 1, nyquist / 4), seconds, r.Number("tonal", 0.8f, 0, 1),
                        r.Number("smoothing", 0.3f, 0, 0.99f), r.Number("grain", 0, 0, 1000),
                        r.Number("amplitude", 0.8f, 0, 1), static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0f)),
                        hz);
        } else if (kind == "whine") {
            made = Whine(name, r.Number("frequency", 850, 1, nyquist / 6), seconds, r.Number("wobble", 0.01f, 0, 0.5f),
                         r.Number("noise", 0.2f, 0, 1), r.Number("amplitude", 0.8f, 0, 1),
                         static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0f)), hz);
        } else if (kind == "crackle") {
            made = Crackle(name, r.Number("rate", 8, 0, 1000), seconds, r.Number("amplitude", 0.9f, 0, 1),
                           static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0f)), hz);
        } else if (kind == "starter") {
            made = Starter(name, r.Number("frequency", 27, 1, nyquist / 16), r.Number("crankSeconds", 0.7f, 0, 60),
                           seconds, r.Number("amplitude", 0.9f, 0, 1),
                           static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0f)), hz);
        } else if (kind == "beeper") {
            made = Beeper(name, r.Number("frequency", 1250, 1, nyquist / 5), r.Number("period", 1, 0.02f, 60),
                          r.Number("duty", 0.5f, 0.05f, 1), seconds, r.Number("amplitude", 0.7f, 0, 1), hz);
        } else if (kind == "horn") {
            made = Horn(name, r.Number("lowFrequency", 420, 1, nyquist / 7),
                        r.Number("highFrequency", 500, 1, nyquist / 7), seconds, r.Number("amplitude", 0.8f, 0, 1), hz);
        } else if (kind == "music") {
            // The recipe's own initial values serve as fallbacks for tempo, energy and amplitude.
            MusicRecipe m;
            m.tempo = r.Number("tempo", m.tempo, 40, 240);
            m.barsPerChord = static_cast<int>(r.Number("barsPerChord", 1, 1, 16));
            m.repeats = static_cast<int>(r.Number("repeats", 2, 1, 16));
            m.energy = r.Number("energy", m.energy, 0, 1);
            m.seed = static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0f));
            m.amplitude = r.Number("amplitude", m.amplitude, 0, 1);
            if (json.contains("chords")) {
                ctx.Push("chords");
                const Json& c = json["chords"];
                // Outputs that ParseChord needs but nobody reads: here it merely tests the names,
                // which are passed on as text. One bad name drops the whole list.
                int root = 0;
                std::vector<int> intervals;
                bool ok = c.is_array() && c.size() <= 64;
                if (ok)
                    for (const auto& e : c)
                        ok = ok && e.is_string() && ParseChord(e.get<std::string>(), root, intervals);
                if (!ok) ctx.Expected("an array of up to 64 chord names such as \"C\", \"F#m\" or \"Bb7\"", c);
                else
                    for (const auto& e : c) m.chords.push_back(e.get<std::string>());
                ctx.Pop();
            }
            made = Music(name, m, hz);
        } else {
            ctx.Push("generate");
            ctx.Expected(
                "one of \"tone\" \"noise\" \"engine\" \"siren\" \"clicks\" \"combustion\" \"impact\" "
                "\"tyre\" \"whine\" \"crackle\" \"starter\" \"beeper\" \"horn\" \"music\"",
                g);
            ctx.Pop();
        }
        if (made && ctx.warnings() == warningsBefore) {
            std::lock_guard lock(recipeMutex);
            // A result that would exceed the limit is not stored, while smaller ones may still fit
            // later. Entries are not evicted.
            const size_t bytes = made->data().size() * sizeof(float);
            if (recipeCacheBytes + bytes <= kRecipeCacheBytes &&
                recipeCache.try_emplace(recipe, RecipeResult{made->data_, made->channels_, made->rate_, made->source_})
                    .second)
                recipeCacheBytes += bytes;
        }
    } else {
        ctx.Warn("an AudioClip needs \"file\" or \"generate\"");
    }
    // The samples move over, but the clip keeps its own assetName.
    if (made) {
        data_ = std::move(made->data_);
        channels_ = made->channels_;
        rate_ = made->rate_;
        source_ = made->source_;
    }
}

// ---------------------------------------------------------------------------
// Asset references

namespace detail {

// The return value tells whether out was set. Null counts as read, and so does an external
// reference whose asset is gone, which gives null; a value of the wrong kind or an unknown name
// returns false and leaves out untouched.
bool ReadAssetRef(const Json& j, std::shared_ptr<Asset>& out, const TypeInfo& type, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.Expected("the name of a " + type.name + " asset, or null", j);
        return false;
    }
    const std::string name = j.get<std::string>();
    // Such keys are written by WriteAssetRef for clones. They hold an instance id and not a name,
    // so they mean something only together with the table that was filled then.
    if (name.starts_with("#ext:")) {
        // The table does not keep its objects alive, so the asset may be gone by now; its type is
        // tested again before it is accepted.
        if (ctx.externals)
            if (auto it = ctx.externals->find(name); it != ctx.externals->end())
                if (auto a = std::dynamic_pointer_cast<Asset>(it->second.lock()); a && a->Type().IsA(type)) {
                    out = std::move(a);
                    return true;
                }
        out = nullptr;
        return true;
    }
    auto a = Assets::GetAs(name, type);
    if (!a) {
        ctx.Warn("no " + type.name + " asset named \"" + name + "\"");
        return false;
    }
    out = std::move(a);
    return true;
}

Json WriteAssetRef(const std::shared_ptr<Asset>& asset, SaveContext& ctx) {
    if (!asset) return nullptr;
    if (ctx.externals) {  // a clone: keep the very same asset
        // An asset with the id 42 gets the key #ext:42. This also works for assets without a name,
        // which the lines further down cannot write.
        const std::string key = "#ext:" + std::to_string(asset->InstanceId());
        (*ctx.externals)[key] = std::static_pointer_cast<Object>(asset);
        return key;
    }
    // A saved file can refer to an asset by name alone, so one without a name is written as null.
    if (!asset->assetName.empty()) return asset->assetName;
    return nullptr;
}

}  // namespace detail
}  // namespace rw
