// The music player. One instance survives scene loads; a later one destroys
// itself. It plays a random clip of the garage playlist in the main menu and
// of the casual or pursuit playlist in a gameplay scene (pursuit while the
// police chase the player), switches as soon as the situation changes, caps
// the music volume and applies the saved volumes on every audio change.
#pragma once

#include <memory>
#include <vector>

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class AudioClip;
class AudioSource;
}  // namespace rw

class KAMO_SoundtrackManager : public AKAMO_Manager {
    RW_TYPE(KAMO_SoundtrackManager, AKAMO_Manager)
public:
    // Name of the music source created when the object has none.
    static constexpr const char* kSourceName = "KAMO_SountrackSource";

    static inline rw::Ref<KAMO_SoundtrackManager> Instance;  // the surviving player

    rw::Ref<rw::AudioSource> soundtrackSource;
    std::vector<std::shared_ptr<rw::AudioClip>> garageSountracks;    // main menu
    std::vector<std::shared_ptr<rw::AudioClip>> casualSountracks;    // driving
    std::vector<std::shared_ptr<rw::AudioClip>> pursuitSoundtracks;  // chased by the police
    bool ignorePause = false;     // the music keeps playing while the listener is paused
    float maximumVolume = 0.65f;  // 0..1, the music is never louder

    // The music source on the object (made when missing), cached.
    rw::AudioSource* SoundtrackSource();
    // Clears the clip and stops.
    void Stop();
    // Assigns the clip and plays it.
    void PlayClip(std::shared_ptr<rw::AudioClip> clip);
    // The music source's volume.
    void SetMusicVolume(float volume);
    // The listener's volume (every sound).
    void SetGeneralVolume(float volume);
    // Applies the saved music and audio volumes.
    void KAMO_Events_OnAudioChanged();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
};
