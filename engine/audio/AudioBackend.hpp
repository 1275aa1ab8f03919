// The interface between audio sources and whatever makes the sound: OpenAL
// Soft on a real (or loopback) device, or the null backend that only keeps
// time. Sources compute every gain and pitch themselves (see AudioMath.hpp);
// a backend plays voices with what it is given and reports play position and
// the end of non-looping voices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

namespace rw {

class AudioClip;

using VoiceId = uint32_t;  // 0: no voice

struct VoiceFilter {
    bool lowPass = false;
    float lowPassCutoff = 5000.0f;  // Hz
    bool highPass = false;
    float highPassCutoff = 5000.0f;  // Hz
    bool operator==(const VoiceFilter&) const = default;
};

struct VoiceSettings {
    float gain = 1.0f;         // 0..1, roll-off, mixer groups and listener volume included
    float pitch = 1.0f;        // playback rate (>= 0), doppler included
    bool spatial = false;      // panned from `position` (3D) or played straight to the speakers (2D)
    glm::vec3 position{0.0f};  // world position, metres
    bool loop = false;
    VoiceFilter filter;
    bool operator==(const VoiceSettings&) const = default;
};

struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // "null", "OpenAL" or "OpenAL loopback".
    virtual const char* Name() const = 0;
    // True when this backend can be heard (or recorded).
    virtual bool makesSound() const = 0;

    // Begin a voice of the clip at `offset` seconds; a paused voice waits for
    // SetPaused(false). Returns 0 when no voice is free.
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, float offset, const VoiceSettings& settings,
                          bool paused) = 0;
    // New gain, pitch, position, loop and filter of a voice.
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Move the play position, seconds into the clip.
    virtual void Seek(VoiceId voice, float seconds) = 0;
    // Stop the voice and free it; the id is invalid afterwards.
    virtual void Release(VoiceId voice) = 0;
    // True once a non-looping voice has played to the end of its clip.
    virtual bool Finished(VoiceId voice) const = 0;
    // Play position, seconds into the clip.
    virtual float Time(VoiceId voice) const = 0;
    virtual size_t voiceCount() const = 0;

    virtual void SetListener(const ListenerPose& pose) = 0;
    // Once per frame, after the voices were updated: the frame time (seconds)
    // they now play for. The null backend moves its clocks; a loopback device renders.
    virtual void Advance(float seconds) = 0;
};

}  // namespace rw
