// The sound module of a vehicle. Every frame it drives looping sources from the
// vehicle's state: engine layers blended by engine speed and throttle, engine
// start, gear shifts, reverse whine, brake squeal, flat-tyre rumble, nitrous,
// turbo whistle and blow-off, exhaust pops and wind. The vehicle root calls it
// for one-shots: crashes (at most five alive), a tyre going flat and a tyre
// being re-inflated. Sources are made on first need through ZEVO_AudioSource
// under the module's "All Audio Sources" object.
//
// Switching the module off deactivates every source below it (also those made
// after start) and remembers their active flags; switching it on restores them.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"

namespace rw {
class AudioSource;
class AudioClip;
class AudioMixerGroup;
struct Contact;
}  // namespace rw

class ZEVO_Axle;
class ZEVO_Engine;
class ZEVO_Gearbox;
class ZEVO_OtherAddons;

class ZEVO_Audio : public ZEVO_Component {
    RW_TYPE(ZEVO_Audio, ZEVO_Component)
public:
    using Clip = std::shared_ptr<rw::AudioClip>;
    using Clips = std::vector<Clip>;

    // Any volume or pitch below these is set to 0.
    static constexpr float AUDIO_DEADZONE = 0.04f;
    static constexpr float PITCH_DEADZONE = 0.04f;

    // One engine layer: an on-throttle and an off-throttle loop heard over an engine-speed band.
    class EngineSound {
    public:
        rw::Ref<rw::AudioSource> audioSourceOn;
        Clip audioClipOn;
        rw::Ref<rw::AudioSource> audioSourceOff;
        Clip audioClipOff;
        glm::vec3 localPosition{0.0f, 0.0f, 1.5f};  // m, relative to "All Audio Sources"
        float minPitch = 0.1f;
        float maxPitch = 1.0f;
        float minRPM = 600.0f;       // rpm, lower end of the layer's band
        float maxRPM = 8000.0f;      // rpm, upper end of the layer's band
        float minDistance = 10.0f;   // m, full level inside
        float maxDistance = 200.0f;  // m, where the roll-off ends
        float maxVolume = 1.0f;
        // True when the layer has neither clip (the slot is skipped).
        bool IsEmpty() const { return !audioClipOn && !audioClipOff; }
        static void Reflect(rw::TypeBuilder<EngineSound>& t);
    };

    // The sound groups. Every group keeps the source it made (none at first),
    // where that source sits (m, relative to "All Audio Sources"), its roll-off
    // distances (m) and its maximum volume.
    class EngineStart {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clip audioClips;
        glm::vec3 localPosition{0.0f, 0.0f, 1.5f};
        float minDistance = 10.0f, maxDistance = 100.0f, maxVolume = 1.0f;
        static void Reflect(rw::TypeBuilder<EngineStart>& t);
    };
    class GearboxSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clips audioClips;
        glm::vec3 localPosition{0.0f};
        float minDistance = 1.0f, maxDistance = 10.0f, maxVolume = 1.0f;
        static void Reflect(rw::TypeBuilder<GearboxSound>& t);
    };
    class CrashSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clips audioClips;
        glm::vec3 localPosition{0.0f};
        float minDistance = 10.0f, maxDistance = 100.0f, maxVolume = 1.0f;
        static void Reflect(rw::TypeBuilder<CrashSound>& t);
    };
    class ReverseSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clip audioClips;
        glm::vec3 localPosition{0.0f};
        float minDistance = 10.0f, maxDistance = 100.0f, maxVolume = 1.0f;
        float minPitch = 0.8f, maxPitch = 1.0f;
        static void Reflect(rw::TypeBuilder<ReverseSound>& t);
    };
    class WindSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clip audioClips;
        glm::vec3 localPosition{0.0f};
        float minDistance = 10.0f, maxDistance = 100.0f, maxVolume = 0.1f;
        static void Reflect(rw::TypeBuilder<WindSound>& t);
    };
    class BrakeSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clip audioClips;
        glm::vec3 localPosition{0.0f};
        float minDistance = 10.0f, maxDistance = 100.0f, maxVolume = 0.25f;
        static void Reflect(rw::TypeBuilder<BrakeSound>& t);
    };
    class NosSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clip audioClips;
        glm::vec3 localPosition{0.0f};
        float minDistance = 10.0f, maxDistance = 100.0f, maxVolume = 1.0f;
        static void Reflect(rw::TypeBuilder<NosSound>& t);
    };
    class TurboSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clip audioClips;
        glm::vec3 localPosition{0.0f, 0.0f, 1.5f};
        float minDistance = 10.0f, maxDistance = 100.0f, maxVolume = 1.0f;
        static void Reflect(rw::TypeBuilder<TurboSound>& t);
    };
    class ExhaustFlameSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clips audioClips;
        glm::vec3 localPosition{0.0f, -0.5f, -2.0f};
        float minDistance = 10.0f, maxDistance = 100.0f, maxVolume = 1.0f;
        static void Reflect(rw::TypeBuilder<ExhaustFlameSound>& t);
    };
    class BlowSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clips audioClips;
        glm::vec3 localPosition{0.0f, 0.0f, -1.5f};
        float minDistance = 1.0f, maxDistance = 20.0f, maxVolume = 0.2f;
        static void Reflect(rw::TypeBuilder<BlowSound>& t);
    };
    class DeflateSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clip audioClips;
        glm::vec3 localPosition{0.0f, 0.0f, 1.0f};
        float minDistance = 10.0f, maxDistance = 20.0f, maxVolume = 1.0f;
        static void Reflect(rw::TypeBuilder<DeflateSound>& t);
    };
    class InflateSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clip audioClips;
        glm::vec3 localPosition{0.0f};
        float minDistance = 10.0f, maxDistance = 100.0f, maxVolume = 1.0f;
        bool lastInflate = true;  // kept for authored data; nothing reads it
        static void Reflect(rw::TypeBuilder<InflateSound>& t);
    };
    class FlatSound {
    public:
        rw::Ref<rw::AudioSource> audioSource;
        Clip audioClips;
        glm::vec3 localPosition{0.0f};
        float minDistance = 10.0f, maxDistance = 100.0f, maxVolume = 1.0f;
        static void Reflect(rw::TypeBuilder<FlatSound>& t);
    };

    ZEVO_Audio();
    ~ZEVO_Audio() override;

    std::shared_ptr<rw::AudioMixerGroup> audioMixer;                      // none: the default output
    std::vector<EngineSound> engineSounds = std::vector<EngineSound>(4);  // empty slots are skipped
    EngineStart engineStart;
    GearboxSound gearboxSound;
    int lastGear = 0;  // the gear heard last
    CrashSound crashSound;
    std::deque<rw::Ref<rw::AudioSource>> crashAudioSources;  // live crash one-shots, oldest first
    ReverseSound reverseSound;
    WindSound windSound;
    BrakeSound brakeSound;
    NosSound nosSound;
    TurboSound turboSound;
    ExhaustFlameSound exhaustFlameSound;
    BlowSound blowSound;
    DeflateSound wheelDeflateSound;
    InflateSound wheelInflateSound;
    FlatSound wheelFlatSound;  // no clip until authored

    std::vector<rw::Ref<rw::AudioSource>> allAudioSources;  // every source below the module
    std::vector<bool> audioStatesBeforeDisabling;           // their objects' active flags when switched off

    rw::Ref<ZEVO_Axle> cachedFrontAxle;
    rw::Ref<ZEVO_Engine> cachedEngine;
    rw::Ref<ZEVO_Gearbox> cachedGearbox;
    rw::Ref<ZEVO_OtherAddons> cachedOtherAddons;

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    // Engine, gearbox, wheel, exhaust and other sounds, in this order.
    void OnFrame() override;

    // Plays a crash one-shot at the contact's first point, as loud as the impulse.
    void OnCollision(const rw::Contact& contact);
    // Plays the tyre-going-flat one-shot.
    void DeflateWheel();
    // Plays the tyre-inflating one-shot.
    void InflateWheel();
    // Eases the source's volume and pitch toward the targets (below the dead zones: 0).
    void LerpSource(rw::AudioSource* src, float targetVol, float targetPitch);
    // Destroys every engine layer's sources and drops the layers.
    void DisableEngineSounds();
    // Run on every enable and disable; the sound module keeps nothing to reload.
    void Reload() override;

    // The steps of a frame.
    void Engine();
    void Gearbox();
    void Wheel();
    void Exhaust();
    void Others();

protected:
    void RegisterInto(ZEVO_CarController& root) override;

private:
    // A source for a group on this module's object, placed at `localPosition`.
    rw::AudioSource* NewSource(const Clip& clip, const glm::vec3& localPosition, float minDistance, float maxDistance,
                               float volume, bool loop, bool playNow, bool destroyAfterFinished);
    // Every audio source below the module, inactive ones included.
    std::vector<rw::Ref<rw::AudioSource>> SourcesBelow() const;
    rw::Routine CollectSourcesAfterStep();
};
