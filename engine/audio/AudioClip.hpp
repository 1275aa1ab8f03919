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
// Car sounds (see each generator below for what the keys do):
//   {"type": "AudioClip", "generate": "combustion", "frequency": 30, "cylinders": 4, "load": 1,
//                                               "noise": 0.3, "roughness": 0.1, "knock": 0, "body": 180}
//   {"type": "AudioClip", "generate": "impact",  "frequency": 70, "decay": 0.3, "debris": 12,
//                                               "brightness": 0.6, "seconds": 1.2, "seed": 3}
//   {"type": "AudioClip", "generate": "tyre",    "frequency": 900, "tonal": 0.8, "smoothing": 0.3,
//                                               "grain": 0, "seconds": 2, "seed": 5}
//   {"type": "AudioClip", "generate": "whine",   "frequency": 850, "wobble": 0.01, "noise": 0.2}
//   {"type": "AudioClip", "generate": "crackle", "rate": 9, "seconds": 2, "seed": 4}
//   {"type": "AudioClip", "generate": "starter", "frequency": 27, "crankSeconds": 0.7, "seconds": 1.4}
//   {"type": "AudioClip", "generate": "beeper",  "frequency": 1250, "period": 1, "duty": 0.5}
//   {"type": "AudioClip", "generate": "horn",    "lowFrequency": 420, "highFrequency": 500}
// Music loops (a chord progression with pad, bass, arpeggio and drums):
//   {"type": "AudioClip", "generate": "music",   "tempo": 110, "chords": ["C", "G", "Am", "F"],
//                                               "barsPerChord": 1, "repeats": 2, "energy": 0.6, "seed": 1}
// Every recipe also takes "sampleRate" (Hz, default 48000).
// Generated looping material (tone, engine, siren, looping noise) repeats
// without a click: tone and engine frequencies are rounded so the clip holds a
// whole number of cycles, the siren sweep is scaled to a whole number of cycles
// and noise cross-fades its tail into its head.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.hpp"

namespace rw {

// A generated music loop: `chords` are names such as "C", "F#m", "Bb7",
// "Dm7", "Emaj7", "Gsus4"; each lasts `barsPerChord` bars of four beats at
// `tempo` beats per minute and the progression plays `repeats` times.
// `energy` (0..1) goes from a calm pad with quarter-note bass to driving
// eighths, four-on-the-floor kicks and sixteenth hats.
struct MusicRecipe {
    float tempo = 110.0f;  // beats per minute
    std::vector<std::string> chords;
    int barsPerChord = 1;
    int repeats = 2;
    float energy = 0.5f;  // 0..1
    uint32_t seed = 1;
    float amplitude = 0.7f;  // peak
};

class AudioClip : public Asset {
    RW_TYPE(AudioClip, Asset)
public:
    static constexpr int kDefaultRate = 48000;  // Hz, sample rate of generated clips

    // Read a sound file; null with `error` set ("<path>: <reason>") when it cannot be read.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path, std::string* error = nullptr);
    // Wrap interleaved samples in [-1, 1] (`channels` 1 or 2, `rate` in Hz).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int rate);

    // Sine tone, `amplitude` peak, seamless when looped.
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds, float amplitude = 1.0f,
                                           int rate = kDefaultRate);
    // White noise from a fixed seed; `smoothing` (0..0.99) darkens it with a one-pole
    // low-pass (wind, rumble); `decay` > 0 fades it out with that time constant in
    // seconds (impacts, blow-off), otherwise it loops seamlessly.
    static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float amplitude = 1.0f, uint32_t seed = 1,
                                            float smoothing = 0.0f, float decay = 0.0f, int rate = kDefaultRate);
    // An engine loop: `harmonics` relative amplitudes of the multiples of the firing
    // frequency `frequency` (Hz), with `roughness` (0..1) of cycle-to-cycle unevenness.
    // Empty harmonics use a default set. Meant to be pitched by the engine speed.
    static std::shared_ptr<AudioClip> EngineLoop(std::string name, float frequency, float seconds,
                                                 std::vector<float> harmonics = {}, float roughness = 0.15f,
                                                 float amplitude = 0.8f, int rate = kDefaultRate);
    // A siren whose pitch sweeps up and down between the two frequencies once per `period` seconds.
    static std::shared_ptr<AudioClip> Siren(std::string name, float lowFrequency, float highFrequency, float period,
                                            float seconds, float amplitude = 0.8f, int rate = kDefaultRate);
    // Short clicks, `ratePerSecond` of them evenly spaced (0: a single click at the start),
    // each `clickLength` seconds long.
    static std::shared_ptr<AudioClip> Clicks(std::string name, float ratePerSecond, float seconds,
                                             float clickLength = 0.004f, float amplitude = 0.9f,
                                             int rate = kDefaultRate);

    // A combustion engine loop at one engine speed: every firing (`frequency`
    // per second, Hz) is a pressure pulse that rings the exhaust body at `body`
    // Hz; the cylinders fire a little unevenly in their firing order (the
    // per-cylinder offsets give the engine's low burble), each firing wanders
    // in strength and timing by `roughness` (0..1), and intake / exhaust noise
    // (`noise` 0..1) rides on the pulses. `load` 1 is the bright on-throttle
    // sound, 0 the dull overrun; `knock` (0..1) adds diesel clatter. Loops
    // seamlessly; meant to be pitched with the engine speed.
    static std::shared_ptr<AudioClip> Combustion(std::string name, float frequency, float seconds, int cylinders = 4,
                                                 float load = 1.0f, float noise = 0.3f, float roughness = 0.1f,
                                                 float knock = 0.0f, float body = 180.0f, float amplitude = 0.8f,
                                                 uint32_t seed = 1, int rate = kDefaultRate);
    // A hit: a thump at `frequency` Hz falling in pitch with `decay` seconds,
    // a noise burst (`brightness` 0..1 from dull to sharp) and `debris` small
    // metallic rattles scattered over the clip. Crashes, scrapes, gear clunks.
    static std::shared_ptr<AudioClip> Impact(std::string name, float frequency, float decay, float seconds,
                                             int debris = 8, float brightness = 0.5f, float amplitude = 0.9f,
                                             uint32_t seed = 1, int rate = kDefaultRate);
    // A sliding tyre: `tonal` (0..1) of squeal partials around `frequency` Hz
    // that wander like rubber stick-slip, the rest noise darkened by
    // `smoothing` (0..0.99); `grain` small crackles per second (gravel, sand,
    // grass tufts) and a slow level flutter. Loops seamlessly.
    static std::shared_ptr<AudioClip> Tyre(std::string name, float frequency, float seconds, float tonal = 0.8f,
                                           float smoothing = 0.3f, float grain = 0.0f, float amplitude = 0.8f,
                                           uint32_t seed = 1, int rate = kDefaultRate);
    // A mechanical whine (gears, turbo, brake squeal): a tone at `frequency`
    // Hz with a few harmonics, a slow pitch wobble of relative depth `wobble`
    // and a share `noise` (0..1) of hiss. Loops seamlessly.
    static std::shared_ptr<AudioClip> Whine(std::string name, float frequency, float seconds, float wobble = 0.01f,
                                            float noise = 0.2f, float amplitude = 0.8f, uint32_t seed = 1,
                                            int rate = kDefaultRate);
    // Exhaust pops: about `ratePerSecond` irregular bangs, each a short low
    // thump with a noise crack. Loops (the bangs wrap around the seam).
    static std::shared_ptr<AudioClip> Crackle(std::string name, float ratePerSecond, float seconds,
                                              float amplitude = 0.9f, uint32_t seed = 1, int rate = kDefaultRate);
    // An engine start: the starter motor whirs and the compressions thud for
    // `crankSeconds`, then the engine catches and settles toward an idle
    // firing at `frequency` Hz until the clip fades at `seconds`.
    static std::shared_ptr<AudioClip> Starter(std::string name, float frequency, float crankSeconds, float seconds,
                                              float amplitude = 0.9f, uint32_t seed = 1, int rate = kDefaultRate);
    // A warning beeper: a square-ish tone at `frequency` Hz on for `duty` of
    // every `period` seconds. Loops seamlessly.
    static std::shared_ptr<AudioClip> Beeper(std::string name, float frequency, float period, float duty, float seconds,
                                             float amplitude = 0.7f, int rate = kDefaultRate);
    // A car horn: two reedy tones a third apart, with a soft attack and release.
    static std::shared_ptr<AudioClip> Horn(std::string name, float lowFrequency, float highFrequency, float seconds,
                                           float amplitude = 0.8f, int rate = kDefaultRate);

    // A music loop (see MusicRecipe); unknown chord names are skipped, none at all plays A minor.
    static std::shared_ptr<AudioClip> Music(std::string name, const MusicRecipe& recipe, int rate = kDefaultRate);
    // Reads a chord name into its root (semitones above C) and intervals; false when not a chord.
    static bool ParseChord(std::string_view name, int& root, std::vector<int>& intervals);

    const std::string& name() const { return assetName; }
    float length() const;  // seconds
    int samples() const;   // sample frames (one per channel group)
    int channels() const { return channels_; }
    int frequency() const { return rate_; }  // sample rate, Hz
    // Interleaved samples in [-1, 1].
    const std::vector<float>& data() const;
    // Where the samples came from: a file path or "generated:<kind>".
    const std::string& source() const { return source_; }

    // Fill from an asset file (see the top of this header).
    void Load(const Json& json, LoadContext& ctx) override;

private:
    // Shared, never changed once made: clips made from one recipe share their samples.
    std::shared_ptr<const std::vector<float>> data_;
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
