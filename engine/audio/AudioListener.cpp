/*
 * Keeps the enabled listeners in one list ordered by when they were enabled, so the last entry is
 * the one heard from and disabling it hands hearing back to the one enabled before.
 */
#include "engine/audio/AudioListener.hpp"

#include <algorithm>

namespace rw {

RW_REGISTER(AudioListener, t) {}

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

std::vector<AudioListener*>& AudioListener::Enabled() {
    static std::vector<AudioListener*> list;
    return list;
}

AudioListener* AudioListener::active() {
    auto& list = Enabled();
    return list.empty() ? nullptr : list.back();
}

void AudioListener::OnEnabled() {
    auto& list = Enabled();
    // Removing first prevents duplicates and moves a listener enabled again to the end.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
}

void AudioListener::OnDisabled() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

AudioListener::~AudioListener() { OnDisabled(); }

}  // namespace rw
