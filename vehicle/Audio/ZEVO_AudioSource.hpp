// The factory of audio sources and their filters. Every source lives on an
// object of its own under the owner's child "All Audio Sources" (created on
// first use), so a vehicle's sounds stay together and switch off together.
// Used by the vehicle's sound module and wheels and by the game layer.
#pragma once

#include <memory>
#include <string>

namespace rw {
class SceneObject;
class AudioSource;
class AudioClip;
class AudioMixerGroup;
}  // namespace rw

class ZEVO_AudioSource {
public:
    ZEVO_AudioSource() = delete;

    // Name of the child that holds every source of an object.
    static constexpr const char* kContainerName = "All Audio Sources";

    // A new source named `audioName` under go's "All Audio Sources", placed at
    // go's world pose: roll-off between minDistance and maxDistance (m; both 0
    // makes it 2D), `volume` 0..1, `audioClip` (may be none), looping, playing
    // at once, and destroyed after the clip's length (at once without a clip).
    static rw::AudioSource* NewAudioSource(rw::SceneObject& go, const std::string& audioName, float minDistance,
                                           float maxDistance, float volume, std::shared_ptr<rw::AudioClip> audioClip,
                                           bool loop, bool playNow, bool destroyAfterFinished);
    // The same, routed to the mixer group `audioMixer` when one is given.
    static rw::AudioSource* NewAudioSource(std::shared_ptr<rw::AudioMixerGroup> audioMixer, rw::SceneObject& go,
                                           const std::string& audioName, float minDistance, float maxDistance,
                                           float volume, std::shared_ptr<rw::AudioClip> audioClip, bool loop,
                                           bool playNow, bool destroyAfterFinished);
    // Adds a high-pass filter (cut-off `freq` Hz, resonance `level`) to the source's object; nothing without a source.
    static void NewHighPassFilter(rw::AudioSource* source, float freq, int level);
    // Adds a low-pass filter (cut-off `freq` Hz) to the source's object; nothing without a source.
    static void NewLowPassFilter(rw::AudioSource* source, float freq);
};
