// Generated music loops: a chord progression played by a soft pad, a bass
// line, a plucked arpeggio and a drum kit, rendered to one mono clip that
// repeats without a seam (every note's tail wraps around to the clip's start).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.hpp"

namespace rw {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x2545F491u) {}
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float Signed() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
};

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Adds samples into a looping buffer: index wraps at the clip's end.
struct LoopBuffer {
    std::vector<float>& x;
    void Add(long long i, float v) {
        const long long n = static_cast<long long>(x.size());
        x[static_cast<size_t>(((i % n) + n) % n)] += v;
    }
};

struct Chord {
    int root = 0;               // semitone above C, 0..11
    std::vector<int> interval;  // semitones above the root, the root first
};

// A plucked or struck note: `fn` gives the raw wave at a time in seconds.
template <class Wave>
void Note(LoopBuffer& b, int rate, double start, float seconds, float decay, float attack, float gain, Wave fn) {
    const long long first = std::llround(start * rate);
    const int count = static_cast<int>(seconds * static_cast<float>(rate));
    for (int k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(rate);
        float env = std::exp(-t / decay);
        if (attack > 0.0f && t < attack) env *= t / attack;
        const float tail = static_cast<float>(count - k) / (0.01f * static_cast<float>(rate));  // no click at the end
        if (tail < 1.0f) env *= tail;
        b.Add(first + k, gain * env * fn(t));
    }
}

}  // namespace

bool AudioClip::ParseChord(std::string_view name, int& root, std::vector<int>& intervals) {
    static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty()) return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    root = kLetters[letter - 'A'];
    size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        root += name[i] == '#' ? 1 : -1;
        ++i;
    }
    root = (root + 12) % 12;
    const std::string_view rest = name.substr(i);
    if (rest.empty()) intervals = {0, 4, 7};
    else if (rest == "m") intervals = {0, 3, 7};
    else if (rest == "7") intervals = {0, 4, 7, 10};
    else if (rest == "m7") intervals = {0, 3, 7, 10};
    else if (rest == "maj7") intervals = {0, 4, 7, 11};
    else if (rest == "sus2") intervals = {0, 2, 7};
    else if (rest == "sus4") intervals = {0, 5, 7};
    else return false;
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Music(std::string name, const MusicRecipe& recipe, int rate) {
    std::vector<Chord> chords;
    for (const std::string& c : recipe.chords) {
        Chord ch;
        if (ParseChord(c, ch.root, ch.interval)) chords.push_back(ch);
    }
    if (chords.empty()) chords.push_back({9, {0, 3, 7}});         // A minor
    const float tempo = std::clamp(recipe.tempo, 40.0f, 240.0f);  // beats per minute
    const double beat = 60.0 / tempo;                             // s
    const int barsPerChord = std::max(1, recipe.barsPerChord);
    const int repeats = std::max(1, recipe.repeats);
    const int bars = static_cast<int>(chords.size()) * barsPerChord * repeats;
    const double length = bars * 4 * beat;  // s
    const float energy = std::clamp(recipe.energy, 0.0f, 1.0f);
    const int n = std::max(1, static_cast<int>(std::lround(length * rate)));
    std::vector<float> x(static_cast<size_t>(n), 0.0f);
    LoopBuffer b{x};
    Rng rng(recipe.seed);
    const float dt = 1.0f / static_cast<float>(rate);

    for (int bar = 0; bar < bars; ++bar) {
        const Chord& ch = chords[static_cast<size_t>((bar / barsPerChord) % static_cast<int>(chords.size()))];
        const double barStart = bar * 4 * beat;
        const bool chordStart = bar % barsPerChord == 0;

        // Pad: the chord voiced around middle C, two slightly detuned saws per
        // note through a gentle low-pass, swelling in and ringing past the change.
        if (chordStart) {
            const float span = static_cast<float>(barsPerChord * 4 * beat);
            for (int iv : ch.interval) {
                float note =
                    55.0f + static_cast<float>((ch.root + iv - 7 + 24) % 12) + 7.0f;  // 55..66, then up a fifth
                if (note > 69.0f) note -= 12.0f;
                const float f = MidiToHz(note);
                float p1 = 0, p2 = 0, lp = 0;
                const long long first = std::llround(barStart * rate);
                const int count = static_cast<int>((span + 0.6f) * static_cast<float>(rate));
                const float cutoff = 900.0f + 1400.0f * energy;
                const float a = 1.0f - std::exp(-kTwoPi * cutoff * dt);
                for (int k = 0; k < count; ++k) {
                    const float t = static_cast<float>(k) * dt;
                    p1 += f * dt;
                    p2 += f * 1.006f * dt;
                    p1 -= std::floor(p1);
                    p2 -= std::floor(p2);
                    const float saw = (2.0f * p1 - 1.0f) + (2.0f * p2 - 1.0f);
                    lp += a * (saw - lp);
                    float env = std::min(1.0f, t / 0.35f);
                    if (t > span) env *= std::max(0.0f, 1.0f - (t - span) / 0.6f);
                    b.Add(first + k, 0.05f * env * lp);
                }
            }
        }

        for (int step = 0; step < 16; ++step) {  // sixteenth notes
            const double t0 = barStart + step * beat / 4.0;
            const bool onBeat = step % 4 == 0;
            const bool eighth = step % 2 == 0;
            const int beatIndex = step / 4;

            // Bass: the root low, quarters when calm, driving eighths with an
            // octave lift on the off-beats when the energy is high.
            const bool bassHit = energy < 0.4f ? onBeat : eighth;
            if (bassHit) {
                float note = 36.0f + static_cast<float>(ch.root);
                if (note > 43.0f) note -= 12.0f;
                if (energy > 0.8f && !onBeat) note += 12.0f;
                if (energy >= 0.4f && energy <= 0.8f && step == 14) note += 7.0f;  // a fifth leading to the next bar
                const float f = MidiToHz(note);
                const float len = static_cast<float>(energy < 0.4f ? beat * 0.95 : beat * 0.48);
                Note(b, rate, t0, len, 0.35f, 0.004f, 0.32f, [f](float t) {
                    const float s = std::sin(kTwoPi * f * t);
                    return 0.6f * std::tanh(2.5f * s) + 0.5f * std::sin(kTwoPi * 0.5f * f * t);
                });
            }

            // Arpeggio: chord tones an octave up in eighths, a soft pluck.
            if (energy >= 0.25f && eighth) {
                static constexpr int kPattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
                const int idx = kPattern[(step / 2) % 8] % static_cast<int>(ch.interval.size());
                float note = 72.0f + static_cast<float>((ch.root + ch.interval[static_cast<size_t>(idx)]) % 12);
                if ((rng.Next() & 7u) == 0u) note += 12.0f;
                const float f = MidiToHz(note);
                Note(b, rate, t0, 0.5f, 0.16f, 0.002f, 0.11f, [f](float t) {
                    const float ph = f * t - std::floor(f * t);
                    const float tri = 4.0f * std::abs(ph - 0.5f) - 1.0f;
                    return 0.7f * std::sin(kTwoPi * f * t) + 0.3f * tri;
                });
            }

            // Drums.
            const bool kick = energy >= 0.8f
                                  ? onBeat
                                  : (onBeat && (beatIndex == 0 || beatIndex == 2)) || (energy >= 0.5f && step == 10);
            if (kick) {
                // A sine falling from 130 Hz to 45 Hz (the phase integrates the sweep).
                Note(b, rate, t0, 0.3f, 0.12f, 0.0f, 0.8f, [](float t) {
                    return std::sin(kTwoPi * (45.0f * t + 85.0f * 0.03f * (1.0f - std::exp(-t / 0.03f))));
                });
            }
            if (onBeat && (beatIndex == 1 || beatIndex == 3) && energy >= 0.2f) {
                float prev = 0.0f;
                Rng noise(recipe.seed * 31u + static_cast<uint32_t>(bar * 16 + step));
                const float g = 0.25f + 0.25f * energy;
                Note(b, rate, t0, 0.25f, 0.07f, 0.0f, g, [&](float t) {
                    const float w = noise.Signed();
                    const float hp = w - prev;
                    prev = w;
                    return 0.6f * hp + 0.5f * std::sin(kTwoPi * 190.0f * t) * std::exp(-t / 0.04f);
                });
            }
            const bool hat = energy >= 0.8f ? true : eighth;
            if (hat && energy >= 0.1f) {
                float prev = 0.0f;
                Rng noise(recipe.seed * 17u + static_cast<uint32_t>(bar * 16 + step) + 7u);
                const bool open = energy >= 0.5f && step % 4 == 2;
                const float g = (onBeat ? 0.06f : 0.09f) * (0.5f + energy);
                Note(b, rate, t0, open ? 0.18f : 0.06f, open ? 0.06f : 0.015f, 0.0f, g, [&](float) {
                    const float w = noise.Signed();
                    const float hp = w - prev;
                    prev = w;
                    return hp;
                });
            }
        }
    }

    float peak = 0.0f;
    for (float& v : x) {
        v = std::tanh(1.3f * v);
        peak = std::max(peak, std::abs(v));
    }
    const float amplitude = std::clamp(recipe.amplitude, 0.0f, 1.0f);
    if (peak > 0.0f)
        for (float& v : x) v *= amplitude / peak;
    auto clip = FromSamples(std::move(name), std::move(x), 1, rate);
    clip->source_ = "generated:music";
    return clip;
}

}  // namespace rw
