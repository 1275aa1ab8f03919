/*
 * Ties a dropdown to the global audio pause, in both directions.
 */
#include "control/UI/ZEVO_UI_SetAudio.hpp"

#include "engine/audio/AudioListener.hpp"

RW_REGISTER(ZEVO_UI_SetAudio, t) {
    t.Field("dropdown", &ZEVO_UI_SetAudio::dropdown);
    t.Method("SetAudio", &ZEVO_UI_SetAudio::SetAudio);
}

// A value other than 1 resumes the sound; a null dropdown leaves the listener as it was.
void ZEVO_UI_SetAudio::SetAudio(rw::Dropdown* from) {
    if (from) rw::AudioListener::pause = from->value == 1;
}

void ZEVO_UI_SetAudio::OnEnabled() {
    if (!dropdown) dropdown = GetComponent<rw::Dropdown>();
    if (rw::Dropdown* d = dropdown.Get()) d->SetValueWithoutNotify(rw::AudioListener::pause ? 1 : 0);
}
