/*
 * Builds each sound as a child object of its own, sets its source up while that object is
 * inactive, then activates it. The overload without a mixer forwards to the other, so all setup
 * happens in one place. The filter helpers act later on the returned source's object. No state is
 * kept here: the container is looked up by name on every call.
 */
#include "vehicle/Audio/ZEVO_AudioSource.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"

rw::AudioSource* ZEVO_AudioSource::NewAudioSource(rw::SceneObject& go, const std::string& audioName, float minDistance,
                                                  float maxDistance, float volume,
                                                  std::shared_ptr<rw::AudioClip> audioClip, bool loop, bool playNow,
                                                  bool destroyAfterFinished) {
    return NewAudioSource(nullptr, go, audioName, minDistance, maxDistance, volume, std::move(audioClip), loop, playNow,
                          destroyAfterFinished);
}

rw::AudioSource* ZEVO_AudioSource::NewAudioSource(std::shared_ptr<rw::AudioMixerGroup> audioMixer, rw::SceneObject& go,
                                                  const std::string& audioName, float minDistance, float maxDistance,
                                                  float volume, std::shared_ptr<rw::AudioClip> audioClip, bool loop,
                                                  bool playNow, bool destroyAfterFinished) {
    rw::SceneObject* audioSourceObject = rw::SceneObject::Create(audioName);
    if (rw::Transform* container = go.transform().Find(kContainerName)) {
        audioSourceObject->transform().SetParent(container, true);
    } else {
        rw::SceneObject* allAudioSources = rw::SceneObject::Create(kContainerName);
        allAudioSources->transform().SetParent(&go.transform(), false);
        audioSourceObject->transform().SetParent(&allAudioSources->transform(), false);
    }
    // Set after parenting, so the new object ends at the owner's world pose whichever branch ran;
    // callers wanting an offset must move it afterwards.
    audioSourceObject->transform().SetPositionAndRotation(go.transform().position(), go.transform().rotation());

    // Not playing on creation unless asked to: the source is set up before it is enabled below.
    audioSourceObject->SetActive(false);
    auto* source = audioSourceObject->AddComponent<rw::AudioSource>();
    if (audioMixer) source->outputAudioMixerGroup = audioMixer;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->volume = volume;
    source->clip = audioClip;
    source->loop = loop;
    source->dopplerLevel = 0.5f;
    source->ignoreListenerPause = false;
    source->ignoreListenerVolume = false;
    source->rolloffMode = rw::AudioRolloffMode::Logarithmic;
    // Only two exact zeros give 2D sound: 0 and 50 still give a fully positional source.
    source->spatialBlend = (minDistance == 0.0f && maxDistance == 0.0f) ? 0.0f : 1.0f;
    source->playOnAwake = playNow;
    audioSourceObject->SetActive(true);
    // Activation may already have started the clip through playOnAwake, so the isPlaying check
    // avoids a second start. Under an inactive owner nothing is started here.
    if (playNow && audioSourceObject->activeInHierarchy() && !source->isPlaying()) source->Play();

    // The delay is one clip length even when looping: a 2.5 s clip removes the object after 2.5 s.
    // The returned pointer must not be used beyond that; the container stays.
    if (destroyAfterFinished) rw::Object::Destroy(audioSourceObject, audioClip ? audioClip->length() : 0.0f);
    return source;
}

void ZEVO_AudioSource::NewHighPassFilter(rw::AudioSource* source, float freq, int level) {
    if (!source) return;
    auto* filter = source->object().AddComponent<rw::AudioHighPassFilter>();
    filter->cutoffFrequency = freq;
    filter->highpassResonanceQ = static_cast<float>(level);
}

void ZEVO_AudioSource::NewLowPassFilter(rw::AudioSource* source, float freq) {
    if (!source) return;
    source->object().AddComponent<rw::AudioLowPassFilter>()->cutoffFrequency = freq;
}
