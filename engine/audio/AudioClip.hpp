// Sound data: clips read from WAV / OGG / FLAC files through libsndfile, or
// generated in code so the game needs no binary assets to make sound.
//
// As an asset ("type": "AudioClip") a clip names a file or a recipe:
//   {"type": "AudioClip", "file": "sounds/horn.ogg"}          (relative to the asset folder)
//   {"type": "AudioClip", "generate": "tone",   "frequency": 440, "seconds": 1, "amplitude": 0.8}
//   {"type": "AudioClip", "generate": "noise",  "seconds": 1, "amplitude": 0.5, "seed": 7,
//                                               "smoothing": 0.9, "decay": 0.3}
//   {"type": "AudioClip", "generate": "engine", "frequency": 50, "seconds": 1,
//                                               "harmonics": [1, 0.6, 0.4, 0.25], "roughness": 0.15}
//   {"type": "AudioClip", "generate": "siren",  "lowFrequency": 650, "highFrequency": 1400,
//                                               "period": 2, "seconds": 4}
//   {"type": "AudioClip", "generate": "clicks", "rate": 2, "seconds": 1, "clickLength": 0.004}
// Every recipe also takes "sampleRate" (Hz, default 48000).
// Generated looping material (tone, engine, siren, looping noise) repeats
// without a click: tone and engine frequencies are rounded so the clip holds a
// whole number of cycles, the siren sweep is scaled to a whole number of cycles
// and noise cross-fades its tail into its head.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.hpp"

namespace rw {

class AudioClip : public Asset {
    RW_TYPE(AudioClip, Asset)
public:
    static constexpr int kDefaultRate = 48000;  // Hz, sample rate of generated clips

    // Read a sound file; null with `error` set ("<path>: <reason>") when it cannot be read.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path, std::string* error = nullptr);
    // Wrap interleaved samples in [-1, 1] (`channels` 1 or 2, `rate` in Hz).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int rate);

    // Sine tone, `amplitude` peak, seamless when looped.
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds,
                                           float amplitude = 1.0f, int rate = kDefaultRate);
    // White noise from a fixed seed; `smoothing` (0..0.99) darkens it with a one-pole
    // low-pass (wind, rumble); `decay` > 0 fades it out with that time constant in
    // seconds (impacts, blow-off), otherwise it loops seamlessly.
    static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float amplitude = 1.0f,
                                            uint32_t seed = 1, float smoothing = 0.0f, float decay = 0.0f,
                                            int rate = kDefaultRate);
    // An engine loop: `harmonics` relative amplitudes of the multiples of the firing
    // frequency `frequency` (Hz), with `roughness` (0..1) of cycle-to-cycle unevenness.
    // Empty harmonics use a default set. Meant to be pitched by the engine speed.
    static std::shared_ptr<AudioClip> EngineLoop(std::string name, float frequency, float seconds,
                                                 std::vector<float> harmonics = {}, float roughness = 0.15f,
                                                 float amplitude = 0.8f, int rate = kDefaultRate);
    // A siren whose pitch sweeps up and down between the two frequencies once per `period` seconds.
    static std::shared_ptr<AudioClip> Siren(std::string name, float lowFrequency, float highFrequency,
                                            float period, float seconds, float amplitude = 0.8f,
                                            int rate = kDefaultRate);
    // Short clicks, `ratePerSecond` of them evenly spaced (0: a single click at the start),
    // each `clickLength` seconds long.
    static std::shared_ptr<AudioClip> Clicks(std::string name, float ratePerSecond, float seconds,
                                             float clickLength = 0.004f, float amplitude = 0.9f,
                                             int rate = kDefaultRate);

    const std::string& name() const { return assetName; }
    float length() const;                 // seconds
    int samples() const;                  // sample frames (one per channel group)
    int channels() const { return channels_; }
    int frequency() const { return rate_; }  // sample rate, Hz
    // Interleaved samples in [-1, 1].
    const std::vector<float>& data() const { return data_; }
    // Where the samples came from: a file path or "generated:<kind>".
    const std::string& source() const { return source_; }

    // Fill from an asset file (see the top of this header).
    void Load(const Json& json, LoadContext& ctx) override;

private:
    std::vector<float> data_;
    int channels_ = 1;
    int rate_ = kDefaultRate;
    std::string source_;
};

namespace detail {
// Asset references by name in component fields; clones keep code-made assets by address.
bool ReadAssetRef(const Json& j, std::shared_ptr<Asset>& out, const TypeInfo& type, LoadContext& ctx);
Json WriteAssetRef(const std::shared_ptr<Asset>& asset, SaveContext& ctx);
}  // namespace detail

template <>
struct Codec<std::shared_ptr<AudioClip>> {
    static bool Read(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx) {
        std::shared_ptr<Asset> a;
        if (!detail::ReadAssetRef(j, a, AudioClip::StaticType(), ctx)) return false;
        v = std::dynamic_pointer_cast<AudioClip>(a);
        return true;
    }
    static Json Write(const std::shared_ptr<AudioClip>& v, SaveContext& ctx) { return detail::WriteAssetRef(v, ctx); }
};

}  // namespace rw
