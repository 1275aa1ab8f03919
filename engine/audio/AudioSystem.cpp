/*
 * Picks one backend at construction and runs the audio step of each frame. Render builds an
 * AudioFrame from the active listener, hands the pose to the backend, lets the enabled sources
 * sync against that frame and then advances the backend. The order matters: sources start and
 * update their voices before the backend moves them on.
 */
#include "engine/audio/AudioSystem.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMath.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/audio/OpenALBackend.hpp"
#include "engine/core/Log.hpp"

namespace rw {

namespace {
AudioSystem* g_current = nullptr;
// Incremented before use, so serials start at 1 and differ from the 0 that a source's voiceSerial_
// begins with.
uint64_t g_serial = 0;
}  // namespace

AudioSystem::AudioSystem(AudioOptions options) : serial_(++g_serial) {
    std::string error;
    switch (options.backend) {
        case AudioBackendKind::Null: break;
        case AudioBackendKind::Auto:
            if (!Engine::Exists() || Engine::Get().headless()) break;
            [[fallthrough]];
        case AudioBackendKind::OpenAL: backend_ = OpenALAudioBackend::Open(options.device, &error); break;
        case AudioBackendKind::Loopback:
            backend_ = OpenALAudioBackend::OpenLoopback(options.loopbackFrequency, &error);
            break;
    }
    if (backend_) {
        // The downcast holds because only the two OpenAL factories above can have set backend_.
        auto* al = static_cast<OpenALAudioBackend*>(backend_.get());
        Log::Info(std::string("Audio: ") + al->Name() + " on \"" + al->deviceName() + "\", " +
                  std::to_string(al->outputFrequency()) + " Hz" + (al->hasEfx() ? "" : ", no EFX filters"));
    } else {
        // An empty error means silence was chosen (Null, or Auto without a display), so nothing is
        // logged.
        if (!error.empty())
            Log::Once(LogLevel::Warning, "audio-sound-off", std::string(kSoundOffMessage) + " (" + error + ")");
        backend_ = std::make_unique<NullAudioBackend>();
    }
    g_current = this;
}

AudioSystem::~AudioSystem() {
    // A newer system may have taken over g_current, and destroying an older one must not clear it.
    if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::Render() {
    AudioFrame f;
    f.deltaTime = Time::deltaTime();
    f.listenerVolume = AudioListener::volume;
    f.listenerPaused = AudioListener::pause;
    if (AudioListener* l = AudioListener::active()) {
        const Transform& t = l->transform();
        f.listener.position = t.position();
        f.listener.forward = t.forward();
        f.listener.up = t.up();
        // The velocity stays zero in a listener's first frame, so a switch between two distant
        // listeners does not count as movement.
        if (lastListener_.Get() == l)
            f.listenerVelocity = AudioMath::FrameVelocity(lastListenerPos_, f.listener.position, f.deltaTime);
        lastListener_ = l;
        lastListenerPos_ = f.listener.position;
    } else {
        lastListener_.Reset();
    }
    backend_->SetListener(f.listener);
    frame_ = f;

    // Copied, so a change to the enabled list during Sync cannot invalidate this iteration.
    const std::vector<AudioSource*> sources = AudioSource::enabledSources();
    for (AudioSource* s : sources) s->Sync(*this, frame_);

    // The voices now sound for the coming frame: the null backend moves their
    // clocks on by it, a loopback device renders it.
    backend_->Advance(Time::unscaledDeltaTime());
}

}  // namespace rw
