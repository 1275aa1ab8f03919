#include "game/UI/KAMO_UI_KeyInvoker.hpp"

#include <map>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Widgets.hpp"
#include "vehicle/Audio/ZEVO_AudioSource.hpp"

RW_REGISTER(KAMO_UI_KeyInvoker, t) {
    t.Field("uibutton", &KAMO_UI_KeyInvoker::uibutton);
    t.Field("buttonSFX", &KAMO_UI_KeyInvoker::buttonSFX);
    t.Field("buttonSFXVolume", &KAMO_UI_KeyInvoker::buttonSFXVolume);
    t.Field("invokerKey", &KAMO_UI_KeyInvoker::invokerKey);
    t.Field("invokerKeyAlternative", &KAMO_UI_KeyInvoker::invokerKeyAlternative);
    t.Method("OnClicked", &KAMO_UI_KeyInvoker::OnClicked);
}

namespace {
// The frame in which each key last clicked a button. One key press clicks one
// button: the pause button and the pause menu's resume button share Escape,
// and the menu that the first click opens must not take the same press.
struct KeyPress {
    uint64_t frame = 0;
    const KAMO_UI_KeyInvoker* by = nullptr;
};
std::map<rw::KeyCode, KeyPress>& KeyPressTaken() {
    static std::map<rw::KeyCode, KeyPress> taken;
    return taken;
}
}  // namespace

rw::Button* KAMO_UI_KeyInvoker::UIButton() {
    if (!uibutton) uibutton = GetComponent<rw::Button>();
    return uibutton.Get();
}

void KAMO_UI_KeyInvoker::OnCreated() {
    if (rw::Button* b = UIButton()) {
        listener_ = b->onClick.AddListener([this] { OnClicked(); });
        listenedButton_ = b;
    }
}

void KAMO_UI_KeyInvoker::OnDestroyed() {
    if (rw::Button* b = listenedButton_.Get()) b->onClick.RemoveListener(listener_);
    listenedButton_ = nullptr;
}

void KAMO_UI_KeyInvoker::InvokeOnKey(rw::KeyCode key) {
    if (key == rw::KeyCode::None || !rw::Input::GetKeyDown(key)) return;
    rw::Button* b = UIButton();
    if (!b) return;
    const uint64_t frame = rw::Time::frameCount();
    auto& taken = KeyPressTaken();
    if (auto it = taken.find(key); it != taken.end() && it->second.frame == frame && it->second.by != this) return;
    taken[key] = {frame, this};
    // The key path clicks whether or not the button is interactable.
    b->onClick.Invoke();
}

void KAMO_UI_KeyInvoker::OnFrame() {
    InvokeOnKey(invokerKey);
    InvokeOnKey(invokerKeyAlternative);
}

void KAMO_UI_KeyInvoker::OnClicked() {
    if (!buttonSFX) return;
    rw::Button* b = UIButton();
    rw::SceneObject& root = (b ? b->transform() : transform()).root()->object();
    rw::AudioSource* source =
        ZEVO_AudioSource::NewAudioSource(root, buttonSFX->name(), 0.0f, 0.0f, buttonSFXVolume, buttonSFX, false, false,
                                         true);
    if (!source) return;
    // Heard in the pause menu, at the listener's volume.
    source->ignoreListenerPause = true;
    source->ignoreListenerVolume = false;
    source->Play();
}
