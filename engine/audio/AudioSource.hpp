// A sound emitter on a scene object, and the filters that colour it.
//
// A source plays one clip at a time (Play / Pause / UnPause / Stop) plus any
// number of fire-and-forget one-shots that share its position and settings.
// Every frame the audio system works out the voice's gain (volume, 3D roll-off
// blended by spatialBlend, mixer groups, listener volume) and pitch (pitch
// times doppler) and hands them to the backend. Sources are driven by the
// AudioSystem; without one, state calls still work but nothing plays and the
// play position stays put.
//
// Behaviour worth knowing:
// - Play restarts the clip from the beginning (or from a position set with
//   SetTime while stopped); Stop rewinds and also ends one-shots; Pause holds
//   the clip and the one-shots.
// - isPlaying reports the main clip only, and stays true while the listener
//   pause holds the source (the play position does not move then).
// - A non-looping clip that reaches its end stops by itself (isPlaying false,
//   time 0) in the frame it ends.
// - Assigning another clip while one plays stops it; Play starts the new one.
// - Disabling the source (or deactivating its object) stops it; enabling it
//   plays the clip again when playOnAwake is set.
// - spatialBlend above 0 pans the sound from the object's position; the blend
//   mixes the 2D level and the rolled-off 3D level.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMath.hpp"
#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {

class AudioSystem;
struct AudioFrame;

// Dulls the sound of the source on the same object. The resonance is kept for
// authored data but not rendered (OpenAL's filters have no resonance).
class AudioLowPassFilter : public Component {
    RW_TYPE(AudioLowPassFilter, Component)
public:
    float cutoffFrequency = 5000.0f;  // Hz
    float lowpassResonanceQ = 1.0f;
};

// Thins out the low end of the source on the same object (resonance as above).
class AudioHighPassFilter : public Component {
    RW_TYPE(AudioHighPassFilter, Component)
public:
    float cutoffFrequency = 5000.0f;  // Hz
    float highpassResonanceQ = 1.0f;
};

class AudioSource : public Component {
    RW_TYPE(AudioSource, Component)
public:
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // none: straight to the output
    float volume = 1.0f;                                     // 0..1
    float pitch = 1.0f;                                      // playback rate; 0 holds the sound
    bool loop = false;
    bool playOnAwake = true;  // play when the source is enabled
    bool mute = false;
    float spatialBlend = 0.0f;   // 0: 2D, 1: fully 3D
    float minDistance = 1.0f;    // m, full level inside
    float maxDistance = 500.0f;  // m, where roll-off ends
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.0f;  // 0: no doppler shift
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;

    // Start the clip from the beginning (restarts a playing one).
    void Play();
    // Hold the clip (and the one-shots) where they are.
    void Pause();
    // Continue after Pause.
    void UnPause();
    // End the clip and every one-shot; the position goes back to 0.
    void Stop();
    // Play a clip once over whatever plays, at volume times `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    // True from Play until Stop or the end of a non-looping clip (Pause clears it).
    bool isPlaying() const { return state_ == State::Playing; }
    // Play position of the clip, seconds.
    float time() const;
    // Move the play position (before Play: where the next Play starts).
    void SetTime(float seconds);

    // The gain and pitch handed to the backend last frame (0 and 1 before the first).
    float effectiveVolume() const { return effectiveVolume_; }
    float effectivePitch() const { return effectivePitch_; }
    // Velocity from the object's movement last frame, m/s.
    glm::vec3 velocity() const { return velocity_; }
    // One-shots still sounding.
    size_t oneShotCount() const { return oneShots_.size(); }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    ~AudioSource() override;

    // --- used by the AudioSystem ---
    static const std::vector<AudioSource*>& enabledSources();
    void Sync(AudioSystem& system, const AudioFrame& frame);

private:
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float scale = 1;
        VoiceId voice = 0;
    };
    VoiceSettings Compute(const AudioFrame& frame, const glm::vec3& position) const;
    AudioBackend* LiveBackend() const;
    void ReleaseVoices();
    bool CheckActive(const char* what);

    State state_ = State::Stopped;
    bool restart_ = false;  // Play was called: start a new voice at startOffset_
    float startOffset_ = 0;
    float pendingTime_ = 0;  // SetTime while stopped
    bool seek_ = false;
    float seekTo_ = 0;
    VoiceId voice_ = 0;
    bool voicePaused_ = false;
    std::shared_ptr<const AudioClip> voiceClip_;
    uint64_t voiceSerial_ = 0;  // the audio system the voices belong to
    std::vector<OneShot> oneShots_;
    glm::vec3 lastPos_{0.0f};
    bool hasLastPos_ = false;
    glm::vec3 velocity_{0.0f};
    float effectiveVolume_ = 0.0f;
    float effectivePitch_ = 1.0f;
    bool warned_ = false;
};

}  // namespace rw
