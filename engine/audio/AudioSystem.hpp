// The audio subsystem: owns the backend, moves the listener to the active
// AudioListener and brings every enabled AudioSource's voices up to date once
// per frame (in Render, after OnLateFrame has placed cameras and cars).
//
// Backend choice: headless runs use the silent null backend and open no
// device. Otherwise OpenAL on the default device; when no device opens the
// null backend takes over and "Audio: no output device, sound is off" is
// logged once. Tests may force a backend, including OpenAL on a loopback
// device that renders in step with the frame clock.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.hpp"
#include "engine/core/Engine.hpp"

namespace rw {

class AudioListener;

enum class AudioBackendKind {
    Auto,      // null when headless, else OpenAL with the null backend as fallback
    Null,      // silent
    OpenAL,    // OpenAL on `device` (null backend as fallback)
    Loopback,  // OpenAL rendering into memory (tests; null backend as fallback)
};

struct AudioOptions {
    AudioBackendKind backend = AudioBackendKind::Auto;
    std::string device;             // OpenAL device name; "" for the default
    int loopbackFrequency = 48000;  // Hz
};

// What every source needs to know about the listener this frame.
struct AudioFrame {
    ListenerPose listener;
    glm::vec3 listenerVelocity{0.0f};  // m/s
    float listenerVolume = 1.0f;
    bool listenerPaused = false;
    float deltaTime = 0.0f;  // scaled frame time, for velocities
};

class AudioSystem : public Subsystem {
public:
    static constexpr const char* kSoundOffMessage = "Audio: no output device, sound is off";

    explicit AudioSystem(AudioOptions options = {});
    ~AudioSystem() override;
    const char* Name() const override { return "Audio"; }
    void Render() override;

    // The audio system of the running engine, if one was added.
    static AudioSystem* Current();

    AudioBackend& backend() { return *backend_; }
    // False when the null backend plays (headless, or no device).
    bool soundOn() const { return backend_->makesSound(); }
    // Distinguishes audio systems over the process's life (voices belong to one).
    uint64_t serial() const { return serial_; }
    const AudioFrame& lastFrame() const { return frame_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    uint64_t serial_;
    AudioFrame frame_;
    Ref<AudioListener> lastListener_;
    glm::vec3 lastListenerPos_{0.0f};
};

}  // namespace rw
