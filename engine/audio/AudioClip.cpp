#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

#include <sndfile.h>

#include "engine/core/Log.hpp"

namespace rw {

RW_REGISTER(AudioClip, t) {}

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Small deterministic generator (xorshift32), the same on every platform.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float Signed() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }  // [-1, 1)
};

int FrameCount(float seconds, int rate) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(seconds) * rate)));
}

// Scale so the largest magnitude equals `amplitude`.
void Normalise(std::vector<float>& x, float amplitude) {
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::abs(v));
    if (peak <= 0) return;
    const float k = amplitude / peak;
    for (float& v : x) v *= k;
}

std::shared_ptr<AudioClip> Make(std::string name, std::vector<float> data, int rate) {
    return AudioClip::FromSamples(std::move(name), std::move(data), 1, rate);
}

}  // namespace

float AudioClip::length() const {
    return rate_ > 0 ? static_cast<float>(samples()) / static_cast<float>(rate_) : 0.0f;
}

int AudioClip::samples() const {
    return channels_ > 0 ? static_cast<int>(data_.size() / static_cast<size_t>(channels_)) : 0;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->assetName = std::move(name);
    clip->channels_ = std::clamp(channels, 1, 2);
    clip->rate_ = std::max(1, rate);
    clip->data_ = std::move(interleaved);
    clip->data_.resize(clip->data_.size() - clip->data_.size() % static_cast<size_t>(clip->channels_));
    for (float& v : clip->data_) v = std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f);
    clip->source_ = "samples";
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        if (error) *error = path + ": " + why;
        return nullptr;
    };
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return fail(std::string("cannot read the sound file (") + sf_strerror(nullptr) + ")");
    if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0) {
        sf_close(f);
        return fail("the sound file holds no samples");
    }
    std::vector<float> raw(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(f, raw.data(), info.frames);
    sf_close(f);
    if (got <= 0) return fail("the sound file holds no samples");
    raw.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));

    int channels = info.channels;
    if (channels > 2) {  // more than stereo: mix down to mono
        std::vector<float> mono(static_cast<size_t>(got));
        for (sf_count_t i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += raw[static_cast<size_t>(i * channels + c)];
            mono[static_cast<size_t>(i)] = sum / static_cast<float>(channels);
        }
        raw = std::move(mono);
        channels = 1;
    }
    auto clip = FromSamples(std::filesystem::path(path).stem().string(), std::move(raw), channels, info.samplerate);
    clip->source_ = path;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float frequency, float seconds, float amplitude, int rate) {
    const int n = FrameCount(seconds, rate);
    const double cycles = std::max(1.0, std::round(static_cast<double>(frequency) * n / rate));
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * cycles * i / n));
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:tone";
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Noise(std::string name, float seconds, float amplitude, uint32_t seed,
                                            float smoothing, float decay, int rate) {
    const int n = FrameCount(seconds, rate);
    const bool loops = decay <= 0;
    const int fade = loops ? std::min(n / 4, rate / 50) : 0;  // up to 20 ms of cross-fade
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
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        x[static_cast<size_t>(i)] = w * raw[static_cast<size_t>(i)] + (1 - w) * raw[static_cast<size_t>(n + i)];
    }
    Normalise(x, amplitude);
    if (!loops)
        for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] *= std::exp(-static_cast<float>(i) / (decay * rate));
    auto clip = Make(std::move(name), std::move(x), rate);
    clip->source_ = "generated:noise";
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::EngineLoop(std::string name, float frequency, float seconds,
                                                 std::vector<float> harmonics, float roughness, float amplitude,
                                                 int rate) {
    if (harmonics.empty()) harmonics = {1.0f, 0.7f, 0.45f, 0.35f, 0.22f, 0.15f, 0.1f, 0.06f};
    const int n = FrameCount(seconds, rate);
    // An even number of firing cycles, so the half-order rumble repeats too.
    int cycles = static_cast<int>(std::lround(static_cast<double>(frequency) * n / rate / 2.0)) * 2;
    cycles = std::max(cycles, 2);
    const float r = std::clamp(roughness, 0.0f, 1.0f);
    Rng rng(0xE6E1u);
    std::vector<float> phase(harmonics.size());
    for (auto& p : phase) p = (rng.Signed() + 1.0f) * std::numbers::pi_v<float>;
    std::vector<float> unevenness(static_cast<size_t>(cycles));
    for (auto& u : unevenness) u = rng.Signed();

    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double c = static_cast<double>(cycles) * i / n;  // position in firing cycles
        const float theta = kTwoPi * static_cast<float>(c - std::floor(c));
        float v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(theta * static_cast<float>(h + 1) + phase[h]);
        // Each firing is a little stronger or weaker than the last (smoothly, wrapping at the seam).
        const int k = static_cast<int>(c);
        const float frac = static_cast<float>(c - k);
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
    const int sweeps = std::max(1, static_cast<int>(std::lround(seconds / period)));
    const int n = FrameCount(sweeps * period, rate);
    std::vector<double> step(static_cast<size_t>(n));
    double total = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n * sweeps;  // in sweeps
        const double f = lowFrequency + (highFrequency - lowFrequency) * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * t));
        step[static_cast<size_t>(i)] = 2.0 * std::numbers::pi * f / rate;
        total += step[static_cast<size_t>(i)];
    }
    // Stretch the sweep slightly so the clip ends on a whole cycle.
    const double wholeCycles = std::max(1.0, std::round(total / (2.0 * std::numbers::pi)));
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
    const int count = ratePerSecond > 0 ? std::max(1, static_cast<int>(std::floor(seconds * ratePerSecond + 1e-4f))) : 1;
    const double spacing = ratePerSecond > 0 ? rate / static_cast<double>(ratePerSecond) : 0.0;
    std::vector<float> x(static_cast<size_t>(n), 0.0f);
    Rng rng(0xC11Cu);
    for (int c = 0; c < count; ++c) {
        const int start = static_cast<int>(std::lround(c * spacing));
        for (int i = 0; i < clickFrames && start + i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(clickFrames);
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
// Asset files

namespace {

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
        else
            v = j.get<float>();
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
        if (!ok) ctx.Expected("an array of numbers of at least 0", j);
        else
            for (const auto& e : j) out.push_back(e.get<float>());
        ctx.Pop();
        return out;
    }
    static std::string Format(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

}  // namespace

void AudioClip::Load(const Json& json, LoadContext& ctx) {
    static const std::set<std::string> known = {
        "type", "name", "assetName", "file", "generate", "frequency", "seconds", "amplitude", "seed", "smoothing",
        "decay", "harmonics", "roughness", "lowFrequency", "highFrequency", "period", "rate", "sampleRate", "clickLength"};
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
        const Json& g = json["generate"];
        const std::string kind = g.is_string() ? g.get<std::string>() : std::string();
        RecipeReader r{json, ctx};
        const float rate = r.Number("sampleRate", kDefaultRate, 8000, 192000);
        const int hz = static_cast<int>(rate);
        const float nyquist = rate / 2 - 1;
        const float seconds = r.Number("seconds", 1.0f, 0.001f, 600.0f);
        if (kind == "tone") {
            made = Tone(name, r.Number("frequency", 440, 1, nyquist), seconds, r.Number("amplitude", 1, 0, 1), hz);
        } else if (kind == "noise") {
            made = Noise(name, seconds, r.Number("amplitude", 1, 0, 1),
                         static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0f)), r.Number("smoothing", 0, 0, 0.99f),
                         r.Number("decay", 0, 0, 600), hz);
        } else if (kind == "engine") {
            made = EngineLoop(name, r.Number("frequency", 50, 1, nyquist / 16), seconds, r.Numbers("harmonics"),
                              r.Number("roughness", 0.15f, 0, 1), r.Number("amplitude", 0.8f, 0, 1), hz);
        } else if (kind == "siren") {
            made = Siren(name, r.Number("lowFrequency", 650, 1, nyquist / 5), r.Number("highFrequency", 1400, 1, nyquist / 5),
                         r.Number("period", 2, 0.05f, 60), seconds, r.Number("amplitude", 0.8f, 0, 1), hz);
        } else if (kind == "clicks") {
            made = Clicks(name, r.Number("rate", 0, 0, 1000), seconds, r.Number("clickLength", 0.004f, 0.0001f, 1),
                          r.Number("amplitude", 0.9f, 0, 1), hz);
        } else {
            ctx.Push("generate");
            ctx.Expected("one of \"tone\" \"noise\" \"engine\" \"siren\" \"clicks\"", g);
            ctx.Pop();
        }
    } else {
        ctx.Warn("an AudioClip needs \"file\" or \"generate\"");
    }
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
    if (name.starts_with("#ext:")) {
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
        const std::string key = "#ext:" + std::to_string(asset->InstanceId());
        (*ctx.externals)[key] = std::static_pointer_cast<Object>(asset);
        return key;
    }
    if (!asset->assetName.empty()) return asset->assetName;
    return nullptr;
}

}  // namespace detail
}  // namespace rw
