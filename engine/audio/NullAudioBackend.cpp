/*
 * Simulates playback by moving a clock per voice. An id is the voice's index in voices_ plus one,
 * which leaves 0 for "no voice". Start takes an id from the free list or grows the vector, and
 * Release puts it back, so a caller must drop a released id: it may soon name another sound. Calls
 * with an unknown or released id do nothing or return false, zero or null.
 */
#include "engine/audio/NullAudioBackend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"

namespace rw {

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId id) {
    if (id == 0 || id > voices_.size() || !voices_[id - 1].used) return nullptr;
    return &voices_[id - 1];
}
const NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId id) const {
    return const_cast<NullAudioBackend*>(this)->Get(id);
}

VoiceId NullAudioBackend::Start(std::shared_ptr<const AudioClip> clip, float offset, const VoiceSettings& settings,
                                bool paused) {
    if (!clip) return 0;
    VoiceId id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        voices_.emplace_back();
        id = static_cast<VoiceId>(voices_.size());
    }
    // Taken after emplace_back, which may move the voices.
    Voice& v = voices_[id - 1];
    v = Voice{};
    v.used = true;
    v.clip = std::move(clip);
    v.settings = settings;
    v.time = std::clamp(static_cast<double>(offset), 0.0, static_cast<double>(v.clip->length()));
    v.paused = paused;
    ++live_;
    return id;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = Get(voice)) v->settings = settings;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Get(voice)) v->paused = paused;
}

void NullAudioBackend::Seek(VoiceId voice, float seconds) {
    if (Voice* v = Get(voice)) {
        v->time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->length()));
        // A voice that had ended runs on from the new position at the next Advance, unless paused.
        v->finished = false;
    }
}

void NullAudioBackend::Release(VoiceId voice) {
    // The lookup fails for a released voice, so a second Release cannot put the id in free_ twice
    // and give two sounds the same voice.
    if (Voice* v = Get(voice)) {
        *v = Voice{};
        free_.push_back(voice);
        --live_;
    }
}

bool NullAudioBackend::Finished(VoiceId voice) const {
    const Voice* v = Get(voice);
    return v && v->finished;
}

float NullAudioBackend::Time(VoiceId voice) const {
    const Voice* v = Get(voice);
    return v ? static_cast<float>(v->time) : 0.0f;
}

const VoiceSettings* NullAudioBackend::Settings(VoiceId voice) const {
    const Voice* v = Get(voice);
    return v ? &v->settings : nullptr;
}

bool NullAudioBackend::Paused(VoiceId voice) const {
    const Voice* v = Get(voice);
    return v && v->paused;
}

void NullAudioBackend::Advance(float seconds) {
    for (Voice& v : voices_) {
        if (!v.used) continue;
        if (v.paused || v.finished) continue;
        const double len = v.clip->length();
        // An empty clip ends even when looping; this also keeps a zero length out of the fmod
        // below.
        if (len <= 0) {
            v.finished = true;
            continue;
        }
        v.time += static_cast<double>(std::max(seconds, 0.0f)) * std::max(v.settings.pitch, 0.0f);
        if (v.time >= len) {
            if (v.settings.loop) {
                // Keeps the overshoot: with a 2 s clip at 1.9 s, a 0.05 s step at pitch 4 gives
                // 2.1 s, which wraps to 0.1 s.
                v.time = std::fmod(v.time, len);
            } else {
                v.time = len;
                v.finished = true;
            }
        }
    }
}

}  // namespace rw
