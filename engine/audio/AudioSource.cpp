/*
 * Turns the play state of a source into backend voices. Play, Pause, SetTime and PlayOneShot only
 * record what is wanted; Sync then carries it out, starting, updating and releasing voices with
 * the settings from Compute. Stop, disabling and destruction release the voices at once. Voice
 * numbers belong to one audio system, identified by its serial, and are used only while that
 * system is current.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"

namespace rw {

RW_REGISTER(AudioLowPassFilter, t) {
    t.Field("cutoffFrequency", &AudioLowPassFilter::cutoffFrequency);
    t.Field("lowpassResonanceQ", &AudioLowPassFilter::lowpassResonanceQ);
}

RW_REGISTER(AudioHighPassFilter, t) {
    t.Field("cutoffFrequency", &AudioHighPassFilter::cutoffFrequency);
    t.Field("highpassResonanceQ", &AudioHighPassFilter::highpassResonanceQ);
}

RW_REGISTER(AudioSource, t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Field("minDistance", &AudioSource::minDistance);
    t.Field("maxDistance", &AudioSource::maxDistance);
    t.Field("rolloffMode", &AudioSource::rolloffMode);
    t.Field("dopplerLevel", &AudioSource::dopplerLevel);
    t.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    t.Field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume);
    t.Method("Play", &AudioSource::Play);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
    t.Method("Stop", &AudioSource::Stop);
}

namespace {
std::vector<AudioSource*>& Registry() {
    static std::vector<AudioSource*> list;
    return list;
}
void Unregister(AudioSource* s) {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}
}  // namespace

const std::vector<AudioSource*>& AudioSource::enabledSources() { return Registry(); }

bool AudioSource::CheckActive(const char* what) {
    if (isActiveAndEnabled()) return true;
    // Warns once per source, so a call repeated every frame does not flood the log.
    if (!warned_) {
        warned_ = true;
        Log::Warning(std::string("AudioSource on \"") + (objectPtr() ? name() : std::string("?")) + "\": " + what +
                     " on a disabled or inactive source does nothing");
    }
    return false;
}

void AudioSource::Play() {
    if (!clip || !CheckActive("Play")) return;
    state_ = State::Playing;
    restart_ = true;
    // The clip may have changed since SetTime clamped the position: 5 s pending on a 3 s clip
    // starts at 3 s.
    startOffset_ = std::min(pendingTime_, clip->length());
    pendingTime_ = 0;
    seek_ = false;
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

// Also forgets a position set for the next Play and cuts off running one-shots.
void AudioSource::Stop() {
    state_ = State::Stopped;
    restart_ = false;
    seek_ = false;
    startOffset_ = 0;
    pendingTime_ = 0;
    ReleaseVoices();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !CheckActive("PlayOneShot")) return;
    oneShots_.push_back({std::move(oneShot), std::max(volumeScale, 0.0f), 0});
}

// A position that Sync has not applied yet is reported as if it were, so reading the time right
// after SetTime returns the new value.
float AudioSource::time() const {
    if (state_ == State::Stopped) return pendingTime_;
    if (seek_) return seekTo_;
    if (restart_ || !voice_) return startOffset_;
    if (AudioBackend* b = LiveBackend()) return b->Time(voice_);
    return startOffset_;
}

// Where the time is kept depends on who consumes it: the next Play when stopped, the coming voice
// start when none is running, or a seek in the next Sync. The value is limited to the clip, so 10
// on a 4 s clip becomes 4, and without a clip it is 0.
void AudioSource::SetTime(float seconds) {
    const float t = std::clamp(seconds, 0.0f, clip ? clip->length() : 0.0f);
    if (state_ == State::Stopped) {
        pendingTime_ = t;
    } else if (restart_ || !voice_) {
        startOffset_ = t;
    } else {
        seek_ = true;
        seekTo_ = t;
    }
}

// Null when there is no audio system or another one has replaced the one that issued the voices,
// because their numbers would then refer to nothing or to foreign voices.
AudioBackend* AudioSource::LiveBackend() const {
    AudioSystem* sys = AudioSystem::Current();
    return sys && sys->serial() == voiceSerial_ ? &sys->backend() : nullptr;
}

void AudioSource::ReleaseVoices() {
    if (AudioBackend* b = LiveBackend()) {
        if (voice_) b->Release(voice_);
        for (auto& o : oneShots_)
            if (o.voice) b->Release(o.voice);
    }
    // Forgotten even without a live backend. Zeroed numbers also let this run repeatedly, as when
    // OnDestroyed is followed by the destructor.
    voice_ = 0;
    voiceClip_.reset();
    voicePaused_ = false;
    oneShots_.clear();
}

void AudioSource::OnEnabled() {
    auto& list = Registry();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    // The position from before disabling is stale; measuring from it would turn a move made
    // meanwhile into a false doppler shift.
    hasLastPos_ = false;
    velocity_ = glm::vec3(0.0f);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisabled() {
    Unregister(this);
    Stop();
}

void AudioSource::OnDestroyed() {
    Unregister(this);
    ReleaseVoices();
}

AudioSource::~AudioSource() {
    Unregister(this);
    ReleaseVoices();
}

VoiceSettings AudioSource::Compute(const AudioFrame& f, const glm::vec3& position) const {
    VoiceSettings s;
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const float distance = glm::length(position - f.listener.position);
    const float roll = AudioMath::RolloffGain(rolloffMode, minDistance, maxDistance, distance);
    // Blends between unattenuated and distance-attenuated level: blend 0.5 with a roll-off of 0.2
    // gives 0.5 + 0.1 = 0.6.
    float gain = std::clamp(volume, 0.0f, 1.0f) * (1.0f - blend + blend * roll);
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->EffectiveVolume();
    if (!ignoreListenerVolume) gain *= std::clamp(f.listenerVolume, 0.0f, 1.0f);
    if (mute) gain = 0.0f;
    s.gain = gain;
    // Scaling the doppler level by the blend leaves a purely 2D source with its plain pitch.
    s.pitch = std::max(pitch, 0.0f) * AudioMath::DopplerFactor(dopplerLevel * blend, position, velocity_,
                                                               f.listener.position, f.listenerVelocity);
    s.spatial = blend > 0.0f;
    s.position = position;
    s.loop = loop;
    if (auto* lp = GetComponent<AudioLowPassFilter>(); lp && lp->enabled()) {
        s.filter.lowPass = true;
        s.filter.lowPassCutoff = lp->cutoffFrequency;
    }
    if (auto* hp = GetComponent<AudioHighPassFilter>(); hp && hp->enabled()) {
        s.filter.highPass = true;
        s.filter.highPassCutoff = hp->cutoffFrequency;
    }
    return s;
}

void AudioSource::Sync(AudioSystem& system, const AudioFrame& f) {
    AudioBackend& b = system.backend();
    // Old numbers are dropped without a release, since this backend did not issue them. A main
    // clip that was playing or paused is started anew, and so are the one-shots.
    if (voiceSerial_ != system.serial()) {  // first sync, or the voices of an earlier audio system are gone
        voice_ = 0;
        voiceClip_.reset();
        for (auto& o : oneShots_) o.voice = 0;
        if (state_ != State::Stopped && clip) restart_ = true;
        voiceSerial_ = system.serial();
    }

    const glm::vec3 pos = transform().position();
    velocity_ = hasLastPos_ ? AudioMath::FrameVelocity(lastPos_, pos, f.deltaTime) : glm::vec3(0.0f);
    lastPos_ = pos;
    hasLastPos_ = true;

    const VoiceSettings s = Compute(f, pos);
    effectiveVolume_ = s.gain;
    effectivePitch_ = s.pitch;
    // The listener pause holds the voices without touching the state, so lifting it does not
    // resume a source that was paused on its own.
    const bool hold = f.listenerPaused && !ignoreListenerPause;
    const bool wantPaused = state_ == State::Paused || hold;

    // The main clip.
    if (voice_ && b.Finished(voice_)) {
        b.Release(voice_);
        voice_ = 0;
        voiceClip_.reset();
        // If Play was called after the voice ran out, the restart below is still due and the state
        // must stay as Play set it.
        if (!restart_) state_ = State::Stopped;
    }
    if (restart_) {
        if (voice_) b.Release(voice_);
        voice_ = 0;
        voiceClip_.reset();
        if (!clip) {
            state_ = State::Stopped;
            restart_ = false;
        } else {
            voice_ = b.Start(clip, startOffset_, s, wantPaused);
            voicePaused_ = wantPaused;
            // Until a voice is granted the state and start offset are kept, so the clip still
            // begins at the requested position.
            restart_ = voice_ == 0;  // no voice free: try again next frame
            if (voice_) {
                voiceClip_ = clip;
                startOffset_ = 0;
            }
        }
    } else if (voice_ && voiceClip_ != clip) {
        // Assigning another clip during playback ends the sound; the new clip needs its own Play.
        b.Release(voice_);
        voice_ = 0;
        voiceClip_.reset();
        state_ = State::Stopped;
    } else if (voice_) {
        if (seek_) b.Seek(voice_, seekTo_);
        b.Update(voice_, s);
        if (wantPaused != voicePaused_) {
            b.SetPaused(voice_, wantPaused);
            voicePaused_ = wantPaused;
        }
    }
    // Cleared on every path, so a seek meant for a voice that has just ended cannot hit a later
    // one.
    seek_ = false;

    // One-shots: same place and settings, own level, never looping.
    for (size_t i = 0; i < oneShots_.size();) {
        OneShot& o = oneShots_[i];
        VoiceSettings os = s;
        // A scale above 1 can make up for a quiet source but not exceed full level: 0.5 times 3 is
        // held at 1.
        os.gain = std::clamp(s.gain * o.scale, 0.0f, 1.0f);
        os.loop = false;
        bool drop = false;
        if (!o.voice) {
            o.voice = b.Start(o.clip, 0.0f, os, wantPaused);
            // Unlike the main clip, a one-shot that gets no voice is discarded instead of retried,
            // as it would sound too late.
            drop = o.voice == 0;
        } else if (b.Finished(o.voice)) {
            b.Release(o.voice);
            drop = true;
        } else {
            b.Update(o.voice, os);
            b.SetPaused(o.voice, wantPaused);
        }
        // Erasing moves the next entry into this index, so the index advances only when nothing
        // was removed.
        if (drop) oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
}

}  // namespace rw
