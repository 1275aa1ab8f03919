/*
 * Keeps one music source playing a clip that fits the current situation. A frame chooses a
 * playlist, checks whether the source's clip belongs to it, and starts a random entry only when it
 * does not. The audio event and the volume setter write the source's volume, and the next frame
 * lowers it to the cap. The source is reached through one accessor that finds or rebuilds it, so
 * callers need no set-up step.
 */
#include "game/Managers/KAMO_SoundtrackManager.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "vehicle/Audio/ZEVO_AudioSource.hpp"

RW_REGISTER(KAMO_SoundtrackManager, t) {
    t.Field("soundtrackSource", &KAMO_SoundtrackManager::soundtrackSource);
    t.Field("garageSountracks", &KAMO_SoundtrackManager::garageSountracks);
    t.Field("casualSountracks", &KAMO_SoundtrackManager::casualSountracks);
    t.Field("pursuitSoundtracks", &KAMO_SoundtrackManager::pursuitSoundtracks);
    t.Field("ignorePause", &KAMO_SoundtrackManager::ignorePause);
    t.Field("maximumVolume", &KAMO_SoundtrackManager::maximumVolume);
    t.Method("Stop", &KAMO_SoundtrackManager::Stop);
    t.Method("SetMusicVolume", &KAMO_SoundtrackManager::SetMusicVolume);
    t.Method("SetGeneralVolume", &KAMO_SoundtrackManager::SetGeneralVolume);
}

// Tries the cached source, then one already on this object, and creates one only as a last resort.
// A source marked for destruction counts as lost and is replaced.
rw::AudioSource* KAMO_SoundtrackManager::SoundtrackSource() {
    if (rw::AudioSource* s = soundtrackSource.Get(); s && !s->IsDestroyPending()) return s;
    rw::AudioSource* found = GetComponent<rw::AudioSource>();
    if (!found) {
        auto settings = KAMO_Settings::Instance();
        const float volume = settings ? settings->defaultMusicVolume : 0.65f;
        found =
            ZEVO_AudioSource::NewAudioSource(object(), kSourceName, 0.0f, 0.0f, volume, nullptr, true, false, false);
    }
    soundtrackSource = found;
    return found;
}

void KAMO_SoundtrackManager::OnCreated() {
    // A duplicate leaves here, before it could take over Instance, create a source or touch the
    // shared listener volume.
    if (KAMO_SoundtrackManager* other = Instance.Get(); other && other != this && !other->IsDestroyPending()) {
        rw::Object::Destroy(&object());
        return;
    }
    Instance = this;
    object().DontDestroyOnLoad();
    if (rw::AudioSource* s = SoundtrackSource()) s->ignoreListenerPause = ignorePause;
    // With the clip cleared, the next frame that has a playlist starts a fresh song. The saved
    // volumes are applied right after, without waiting for the first event.
    Stop();
    KAMO_Events_OnAudioChanged();
}

void KAMO_SoundtrackManager::OnEnabled() {
    // The callback captures a raw this, so OnDisabled must remove it under the same owner.
    KAMO_Events::OnAudioChanged.Subscribe(this, [this] { KAMO_Events_OnAudioChanged(); });
}

void KAMO_SoundtrackManager::OnDisabled() { KAMO_Events::OnAudioChanged.UnsubscribeOwner(this); }

void KAMO_SoundtrackManager::KAMO_Events_OnAudioChanged() {
    if (rw::AudioSource* s = SoundtrackSource()) s->volume = KAMO::GetMusicVolume();
    rw::AudioListener::volume = KAMO::GetAudioVolume();
}

void KAMO_SoundtrackManager::OnFrame() {
    rw::AudioSource* source = SoundtrackSource();
    if (!source) return;
    // With the default cap, a volume of 0.9 set from outside comes down to 0.65 here.
    if (source->volume > maximumVolume) source->volume = maximumVolume;

    const std::vector<std::shared_ptr<rw::AudioClip>>* list = nullptr;
    auto settings = KAMO_Settings::Instance();
    // Without settings, the scene is treated as gameplay.
    if (settings && rw::SceneManager::activeSceneIndex() == settings->mainMenuSceneIndex) {
        list = &garageSountracks;
    } else {
        KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
        KAMO_Player* player = gm ? gm->player.Get() : nullptr;
        // Until a player exists no list is chosen, and the current clip is left alone.
        if (!player) return;
        list = player->inPursue ? &pursuitSoundtracks : &casualSountracks;
    }
    if (list->empty()) return;
    const int index = rw::Random::Global().Range(0, static_cast<int>(list->size()));
    // Testing membership rather than the drawn index keeps a song from being restarted every
    // frame. A null clip, as left by Stop, leads to a new pick.
    if (std::find(list->begin(), list->end(), source->clip) == list->end())
        PlayClip((*list)[static_cast<size_t>(index)]);
}

void KAMO_SoundtrackManager::Stop() {
    if (rw::AudioSource* s = SoundtrackSource()) {
        s->clip = nullptr;
        s->Stop();
    }
}

void KAMO_SoundtrackManager::PlayClip(std::shared_ptr<rw::AudioClip> clip) {
    if (rw::AudioSource* s = SoundtrackSource()) {
        s->clip = std::move(clip);
        s->Play();
    }
}

void KAMO_SoundtrackManager::SetMusicVolume(float volume) {
    if (rw::AudioSource* s = SoundtrackSource()) s->volume = volume;
}

void KAMO_SoundtrackManager::SetGeneralVolume(float volume) { rw::AudioListener::volume = volume; }
