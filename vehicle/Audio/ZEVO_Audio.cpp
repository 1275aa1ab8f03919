#include "vehicle/Audio/ZEVO_Audio.hpp"
#include "vehicle/Others/ZEVO_Exhaust.hpp"
#include "vehicle/Others/ZEVO_Exhausts.hpp"
#include "vehicle/Others/ZEVO_Nos.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Audio/ZEVO_AudioSource.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

namespace {

template <class G>
void GroupFields(rw::TypeBuilder<G>& t) {
    t.Field("audioClips", &G::audioClips);
    t.Field("localPosition", &G::localPosition);
    t.Field("minDistance", &G::minDistance);
    t.Field("maxDistance", &G::maxDistance);
    t.Field("maxVolume", &G::maxVolume);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Values below the dead zone are 0.
float DeadZone(float v, float zone) { return v < zone ? 0.0f : v; }

// A clip picked uniformly from a non-empty list.
ZEVO_Audio::Clip RandomClip(const ZEVO_Audio::Clips& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(rw::Random::Global().Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

void ZEVO_Audio::EngineSound::Reflect(rw::TypeBuilder<EngineSound>& t) {
    t.Field("audioClipOn", &EngineSound::audioClipOn);
    t.Field("audioClipOff", &EngineSound::audioClipOff);
    t.Field("localPosition", &EngineSound::localPosition);
    t.Field("minPitch", &EngineSound::minPitch);
    t.Field("maxPitch", &EngineSound::maxPitch);
    t.Field("minRPM", &EngineSound::minRPM);
    t.Field("maxRPM", &EngineSound::maxRPM);
    t.Field("minDistance", &EngineSound::minDistance);
    t.Field("maxDistance", &EngineSound::maxDistance);
    t.Field("maxVolume", &EngineSound::maxVolume);
}
void ZEVO_Audio::EngineStart::Reflect(rw::TypeBuilder<EngineStart>& t) { GroupFields(t); }
void ZEVO_Audio::GearboxSound::Reflect(rw::TypeBuilder<GearboxSound>& t) { GroupFields(t); }
void ZEVO_Audio::CrashSound::Reflect(rw::TypeBuilder<CrashSound>& t) { GroupFields(t); }
void ZEVO_Audio::ReverseSound::Reflect(rw::TypeBuilder<ReverseSound>& t) {
    GroupFields(t);
    t.Field("minPitch", &ReverseSound::minPitch);
    t.Field("maxPitch", &ReverseSound::maxPitch);
}
void ZEVO_Audio::WindSound::Reflect(rw::TypeBuilder<WindSound>& t) { GroupFields(t); }
void ZEVO_Audio::BrakeSound::Reflect(rw::TypeBuilder<BrakeSound>& t) { GroupFields(t); }
void ZEVO_Audio::NosSound::Reflect(rw::TypeBuilder<NosSound>& t) { GroupFields(t); }
void ZEVO_Audio::TurboSound::Reflect(rw::TypeBuilder<TurboSound>& t) { GroupFields(t); }
void ZEVO_Audio::ExhaustFlameSound::Reflect(rw::TypeBuilder<ExhaustFlameSound>& t) { GroupFields(t); }
void ZEVO_Audio::BlowSound::Reflect(rw::TypeBuilder<BlowSound>& t) { GroupFields(t); }
void ZEVO_Audio::DeflateSound::Reflect(rw::TypeBuilder<DeflateSound>& t) { GroupFields(t); }
void ZEVO_Audio::InflateSound::Reflect(rw::TypeBuilder<InflateSound>& t) {
    GroupFields(t);
    t.Field("lastInflate", &InflateSound::lastInflate);
}
void ZEVO_Audio::FlatSound::Reflect(rw::TypeBuilder<FlatSound>& t) { GroupFields(t); }

RW_REGISTER(ZEVO_Audio, t) {
    t.Field("audioMixer", &ZEVO_Audio::audioMixer);
    t.Field("engineSounds", &ZEVO_Audio::engineSounds);
    t.Field("engineStart", &ZEVO_Audio::engineStart);
    t.Field("gearboxSound", &ZEVO_Audio::gearboxSound);
    t.Field("lastGear", &ZEVO_Audio::lastGear);
    t.Field("crashSound", &ZEVO_Audio::crashSound);
    t.Field("reverseSound", &ZEVO_Audio::reverseSound);
    t.Field("windSound", &ZEVO_Audio::windSound);
    t.Field("brakeSound", &ZEVO_Audio::brakeSound);
    t.Field("nosSound", &ZEVO_Audio::nosSound);
    t.Field("turboSound", &ZEVO_Audio::turboSound);
    t.Field("exhaustFlameSound", &ZEVO_Audio::exhaustFlameSound);
    t.Field("blowSound", &ZEVO_Audio::blowSound);
    t.Field("wheelDeflateSound", &ZEVO_Audio::wheelDeflateSound);
    t.Field("wheelInflateSound", &ZEVO_Audio::wheelInflateSound);
    t.Field("wheelFlatSound", &ZEVO_Audio::wheelFlatSound);
    t.Method("DeflateWheel", &ZEVO_Audio::DeflateWheel);
    t.Method("InflateWheel", &ZEVO_Audio::InflateWheel);
}

ZEVO_Audio::ZEVO_Audio() = default;
ZEVO_Audio::~ZEVO_Audio() = default;

// --- life cycle ---

void ZEVO_Audio::OnStarted() {
    ZEVO_Component::OnStarted();
    if (ZEVO_CarController* root = CarController()) {
        cachedEngine = root->Engine();
        cachedGearbox = root->Gearbox();
        cachedOtherAddons = root->OtherAddonsManager();
        cachedFrontAxle = root->FrontAxle();
    }
    StartRoutine(CollectSourcesAfterStep());
}

rw::Routine ZEVO_Audio::CollectSourcesAfterStep() {
    co_await rw::WaitForPhysicsStep();
    allAudioSources = SourcesBelow();
}

std::vector<rw::Ref<rw::AudioSource>> ZEVO_Audio::SourcesBelow() const {
    std::vector<rw::Ref<rw::AudioSource>> out;
    for (rw::AudioSource* s : GetComponentsInChildren<rw::AudioSource>(true)) out.emplace_back(s);
    return out;
}

void ZEVO_Audio::OnEnabled() {
    ZEVO_Component::OnEnabled();
    if (allAudioSources.empty() || audioStatesBeforeDisabling.size() != allAudioSources.size()) return;
    for (size_t i = 0; i < allAudioSources.size(); ++i)
        if (rw::AudioSource* s = allAudioSources[i].Get()) s->object().SetActive(audioStatesBeforeDisabling[i]);
}

void ZEVO_Audio::OnDisabled() {
    ZEVO_Component::OnDisabled();
    audioStatesBeforeDisabling.clear();
    // Every source present now, also those made since start (the list taken at
    // start would leave later loops playing while the module is off).
    allAudioSources = SourcesBelow();
    if (allAudioSources.empty()) return;
    audioStatesBeforeDisabling.assign(allAudioSources.size(), false);
    for (size_t i = 0; i < allAudioSources.size(); ++i) {
        rw::AudioSource* s = allAudioSources[i].Get();
        if (!s) continue;
        audioStatesBeforeDisabling[i] = s->object().activeSelf();
        s->object().SetActive(false);
    }
}

void ZEVO_Audio::Reload() {}

void ZEVO_Audio::RegisterInto(ZEVO_CarController& root) { root.Audio(this); }

void ZEVO_Audio::OnFrame() {
    Engine();
    Gearbox();
    Wheel();
    Exhaust();
    Others();
}

// --- helpers ---

rw::AudioSource* ZEVO_Audio::NewSource(const Clip& clip, const glm::vec3& localPosition, float minDistance,
                                       float maxDistance, float volume, bool loop, bool playNow,
                                       bool destroyAfterFinished) {
    rw::AudioSource* source =
        ZEVO_AudioSource::NewAudioSource(audioMixer, object(), clip ? clip->name() : std::string(), minDistance,
                                         maxDistance, volume, clip, loop, playNow, destroyAfterFinished);
    source->transform().SetLocalPosition(localPosition);
    return source;
}

void ZEVO_Audio::LerpSource(rw::AudioSource* src, float targetVol, float targetPitch) {
    if (!src || !src->clip) return;
    targetVol = DeadZone(targetVol, AUDIO_DEADZONE);
    targetPitch = DeadZone(targetPitch, PITCH_DEADZONE);
    const float dt = rw::Time::deltaTime();
    src->volume += (targetVol - src->volume) * Clamp01(dt * 80.0f);
    src->pitch += (targetPitch - src->pitch) * Clamp01(dt * 60.0f);
    src->volume = DeadZone(src->volume, AUDIO_DEADZONE);
    src->pitch = DeadZone(src->pitch, PITCH_DEADZONE);
}

void ZEVO_Audio::DisableEngineSounds() {
    for (EngineSound& layer : engineSounds) {
        if (rw::AudioSource* s = layer.audioSourceOn.Get()) rw::Object::Destroy(&s->object());
        if (rw::AudioSource* s = layer.audioSourceOff.Get()) rw::Object::Destroy(&s->object());
    }
    engineSounds.clear();
}

// --- engine ---

void ZEVO_Audio::Engine() {
    ZEVO_CarController* root = CarController();
    if (!root) return;
    ZEVO_Engine* engine = root->Engine();
    if (!engine) return;

    if (engineStart.audioClips) {
        if (!engineStart.audioSource)
            engineStart.audioSource =
                NewSource(engineStart.audioClips, engineStart.localPosition, engineStart.minDistance,
                          engineStart.maxDistance, engineStart.maxVolume, false, false, false);
        if (rw::AudioSource* s = engineStart.audioSource.Get(); s && !s->isPlaying() && engine->engineStarting)
            s->Play();
    }

    for (EngineSound& layer : engineSounds) {
        if (layer.IsEmpty()) continue;
        if (!layer.audioSourceOn && layer.audioClipOn)
            layer.audioSourceOn = NewSource(layer.audioClipOn, layer.localPosition, layer.minDistance,
                                            layer.maxDistance, 0.0f, true, false, false);
        if (rw::AudioSource* s = layer.audioSourceOn.Get(); s && !s->isPlaying()) s->Play();
        if (!layer.audioSourceOff && layer.audioClipOff)
            layer.audioSourceOff = NewSource(layer.audioClipOff, layer.localPosition, layer.minDistance,
                                             layer.maxDistance, 0.0f, true, false, false);
        if (rw::AudioSource* s = layer.audioSourceOff.Get(); s && !s->isPlaying()) s->Play();
    }

    const float rpm = root->engineRPM;
    const float throttle = root->throttleInput_V;
    for (EngineSound& layer : engineSounds) {
        if (layer.IsEmpty()) continue;
        const float band = layer.maxRPM - layer.minRPM;
        const float t = band != 0.0f ? Clamp01((rpm - layer.minRPM) / band) : 0.0f;
        float pitch = layer.minPitch + t * (layer.maxPitch - layer.minPitch);
        float factor = 0.0f;
        if (rpm >= layer.minRPM && rpm <= layer.maxRPM) {
            factor = 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f);  // a bell over the band
        } else if (rpm > layer.maxRPM) {
            factor = Clamp01(1.0f - (rpm - layer.maxRPM) / 500.0f);
            pitch = layer.maxPitch;
        }
        const float volume = factor * layer.maxVolume;
        LerpSource(layer.audioSourceOn.Get(), throttle * volume, pitch);
        LerpSource(layer.audioSourceOff.Get(), (1.0f - throttle) * volume, pitch);
    }

    if (turboSound.audioClips && engine->turboCharged) {
        if (!turboSound.audioSource) {
            turboSound.audioSource = NewSource(turboSound.audioClips, turboSound.localPosition, turboSound.minDistance,
                                               turboSound.maxDistance, 0.0f, true, true, false);
        } else if (rw::AudioSource* s = turboSound.audioSource.Get()) {
            const float charge =
                engine->maxTurboChargePsi != 0.0f ? engine->turboChargePsi / engine->maxTurboChargePsi : 0.0f;
            s->volume = DeadZone(Clamp01(charge) * turboSound.maxVolume, AUDIO_DEADZONE);
        }
    }

    if (!blowSound.audioClips.empty() && engine->turboCharged) {
        if (!blowSound.audioSource) {
            blowSound.audioSource =
                NewSource(blowSound.audioClips.front(), blowSound.localPosition, blowSound.minDistance,
                          blowSound.maxDistance, blowSound.maxVolume, false, false, false);
        } else if (rw::AudioSource* s = blowSound.audioSource.Get(); s && engine->turboBlowOut && !s->isPlaying()) {
            s->clip = RandomClip(blowSound.audioClips);
            s->Play();
        }
    }
}

// --- gearbox ---

void ZEVO_Audio::Gearbox() {
    ZEVO_CarController* root = CarController();
    if (!root || !root->Gearbox()) return;

    if (!gearboxSound.audioClips.empty() && root->currentGear != lastGear) {
        gearboxSound.audioSource =
            NewSource(RandomClip(gearboxSound.audioClips), gearboxSound.localPosition, gearboxSound.minDistance,
                      gearboxSound.maxDistance, gearboxSound.maxVolume, false, true, true);
        lastGear = root->currentGear;
    }

    if (reverseSound.audioClips) {
        if (!reverseSound.audioSource) {
            reverseSound.audioSource =
                NewSource(reverseSound.audioClips, reverseSound.localPosition, reverseSound.minDistance,
                          reverseSound.maxDistance, 0.0f, true, true, false);
        } else if (rw::AudioSource* s = reverseSound.audioSource.Get()) {
            const float t = std::min(std::abs(std::min(root->speed, 0.0f)) / 40.0f, 1.0f);
            s->volume = DeadZone(t * reverseSound.maxVolume, AUDIO_DEADZONE);
            s->pitch =
                DeadZone(reverseSound.minPitch + (reverseSound.maxPitch - reverseSound.minPitch) * t, PITCH_DEADZONE);
        }
    }
}

// --- wheels ---

void ZEVO_Audio::Wheel() {
    ZEVO_CarController* root = CarController();
    if (!root) return;
    const auto& wheels = root->AllWheelColliders();
    if (wheels.empty()) return;

    if (brakeSound.audioClips) {
        if (!brakeSound.audioSource)
            brakeSound.audioSource = NewSource(brakeSound.audioClips, brakeSound.localPosition, brakeSound.minDistance,
                                               brakeSound.maxDistance, 0.0f, true, true, false);
        ZEVO_Axle* axle = cachedFrontAxle.Get();
        ZEVO_WheelCollider* left = axle ? axle->leftWheelCollider.Get() : nullptr;
        ZEVO_WheelCollider* right = axle ? axle->rightWheelCollider.Get() : nullptr;
        rw::WheelCollider* l = left ? left->WheelCollider() : nullptr;
        rw::WheelCollider* r = right ? right->WheelCollider() : nullptr;
        if (rw::AudioSource* s = brakeSound.audioSource.Get(); s && l && r) {
            const float torque = axle->maxBrakeTorque != 0.0f
                                     ? Clamp01((l->brakeTorque + r->brakeTorque) / (2.0f * axle->maxBrakeTorque))
                                     : 0.0f;
            const float spin = Clamp01(((std::abs(l->rpm()) + std::abs(r->rpm())) / 2.0f) / 50.0f);
            s->volume = DeadZone(torque * spin * brakeSound.maxVolume, AUDIO_DEADZONE);
        }
    }

    if (wheelFlatSound.audioClips) {
        bool anyDeflated = false;
        for (const auto& w : wheels)
            if (ZEVO_WheelCollider* wheel = w.Get(); wheel && wheel->deflated) anyDeflated = true;
        rw::AudioSource* s = wheelFlatSound.audioSource.Get();
        if (anyDeflated) {
            if (!s) {
                wheelFlatSound.audioSource =
                    NewSource(wheelFlatSound.audioClips, wheelFlatSound.localPosition, wheelFlatSound.minDistance,
                              wheelFlatSound.maxDistance, 0.0f, true, false, false);
                return;
            }
            const float grounded = root->IsGrounded() ? 1.0f : 0.0f;
            s->volume = DeadZone(
                Clamp01(std::abs(root->tractionWheelRPM2EngineRPM) * 0.001f) * wheelFlatSound.maxVolume * grounded,
                AUDIO_DEADZONE);
            if (!s->isPlaying()) s->Play();
        } else if (s && s->isPlaying()) {
            s->Stop();
        }
    }
}

// --- exhaust ---

void ZEVO_Audio::Exhaust() {
    ZEVO_OtherAddons* addons = cachedOtherAddons.Get();
    if (!addons) return;
    // The nitrous hiss while the boost is in use.
    if (ZEVO_Nos* nos = addons->Nos(); nos && nosSound.audioClips) {
        if (rw::AudioSource* hiss = nosSound.audioSource.Get())
            hiss->volume = DeadZone(nos->nosInUse ? nosSound.maxVolume : 0.0f, AUDIO_DEADZONE);
        else
            nosSound.audioSource = NewSource(nosSound.audioClips, nosSound.localPosition, nosSound.minDistance,
                                             nosSound.maxDistance, 0.0f, true, true, false);
    }

    // Exhaust pops: a random crackle while the first exhaust pops.
    ZEVO_Exhausts* exhausts = addons->Exhausts();
    if (!exhausts || exhausts->Exhaust().empty() || exhaustFlameSound.audioClips.empty()) return;
    ZEVO_Exhaust* first = exhausts->Exhaust().front().Get();
    if (!first) return;
    rw::AudioSource* s = exhaustFlameSound.audioSource.Get();
    if (!s) {
        exhaustFlameSound.audioSource =
            NewSource(RandomClip(exhaustFlameSound.audioClips), exhaustFlameSound.localPosition,
                      exhaustFlameSound.minDistance, exhaustFlameSound.maxDistance, 0.0f, true, true, false);
        return;
    }
    if (first->popping && !s->isPlaying()) {
        s->clip = RandomClip(exhaustFlameSound.audioClips);
        s->volume = exhaustFlameSound.maxVolume;
        s->Play();
    } else if (!first->popping && s->isPlaying()) {
        s->Stop();
    }
}

// --- other ---

void ZEVO_Audio::Others() {
    ZEVO_CarController* root = CarController();
    if (!root || !windSound.audioClips) return;
    if (!windSound.audioSource) {
        windSound.audioSource = NewSource(windSound.audioClips, windSound.localPosition, windSound.minDistance,
                                          windSound.maxDistance, 0.0f, true, true, false);
    } else if (rw::AudioSource* s = windSound.audioSource.Get()) {
        s->volume =
            DeadZone(std::min(std::abs(root->speed) / 200.0f, 1.0f) * windSound.maxVolume * 0.2f, AUDIO_DEADZONE);
    }
}

// --- one-shots ---

void ZEVO_Audio::OnCollision(const rw::Contact& contact) {
    while (!crashAudioSources.empty() && !crashAudioSources.front()) crashAudioSources.pop_front();
    if (crashSound.audioClips.empty()) return;
    const float volume = std::min(glm::length(contact.impulse) / 20000.0f, 1.0f) * crashSound.maxVolume;
    if (!(volume > AUDIO_DEADZONE)) return;
    if (crashAudioSources.size() >= 5) {
        rw::Ref<rw::AudioSource> oldest = crashAudioSources.front();
        crashAudioSources.pop_front();
        if (rw::AudioSource* s = oldest.Get()) rw::Object::Destroy(&s->object());
    }
    rw::AudioSource* source = NewSource(RandomClip(crashSound.audioClips), crashSound.localPosition,
                                        crashSound.minDistance, crashSound.maxDistance, volume, false, true, true);
    if (!contact.contacts.empty()) source->transform().SetPosition(contact.contacts.front().point);
    crashAudioSources.emplace_back(source);
    crashSound.audioSource = source;
}

void ZEVO_Audio::DeflateWheel() {
    if (!wheelDeflateSound.audioClips) return;
    wheelDeflateSound.audioSource =
        NewSource(wheelDeflateSound.audioClips, wheelDeflateSound.localPosition, wheelDeflateSound.minDistance,
                  wheelDeflateSound.maxDistance, wheelDeflateSound.maxVolume, false, true, true);
}

void ZEVO_Audio::InflateWheel() {
    if (!wheelInflateSound.audioClips) return;
    wheelInflateSound.audioSource =
        NewSource(wheelInflateSound.audioClips, wheelInflateSound.localPosition, wheelInflateSound.minDistance,
                  wheelInflateSound.maxDistance, wheelInflateSound.maxVolume, false, true, true);
}
