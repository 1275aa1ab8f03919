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
// One key press clicks one button: the one whose invoker was shown last. The
// pause button and the pause menu's resume button share Escape; while the menu
// is open its resume button wins the press, and the press that opened the menu
// is not taken by it again. Invokers claim a press in their frame step and the
// winner clicks in the late step.
struct KeyPress {
    uint64_t frame = 0;
    uint64_t seq = 0;
    const KAMO_UI_KeyInvoker* by = nullptr;  // compared, never followed
};
std::map<rw::KeyCode, KeyPress>& Claims() {
    static std::map<rw::KeyCode, KeyPress> claims;
    return claims;
}
uint64_t g_enableCounter = 0;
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

void KAMO_UI_KeyInvoker::OnEnabled() { enabledSeq_ = ++g_enableCounter; }

void KAMO_UI_KeyInvoker::Claim(rw::KeyCode key) {
    if (key == rw::KeyCode::None || !rw::Input::GetKeyDown(key) || !UIButton()) return;
    const uint64_t frame = rw::Time::frameCount();
    KeyPress& c = Claims()[key];
    if (c.frame != frame || enabledSeq_ > c.seq) c = {frame, enabledSeq_, this};
}

void KAMO_UI_KeyInvoker::InvokeOnKey(rw::KeyCode key) {
    if (key == rw::KeyCode::None || !rw::Input::GetKeyDown(key)) return;
    rw::Button* b = UIButton();
    if (!b) return;
    const auto it = Claims().find(key);
    if (it == Claims().end() || it->second.frame != rw::Time::frameCount() || it->second.by != this) return;
    // The key path clicks whether or not the button is interactable.
    b->onClick.Invoke();
}

void KAMO_UI_KeyInvoker::OnFrame() {
    Claim(invokerKey);
    Claim(invokerKeyAlternative);
}

void KAMO_UI_KeyInvoker::OnLateFrame() {
    InvokeOnKey(invokerKey);
    InvokeOnKey(invokerKeyAlternative);
}

void KAMO_UI_KeyInvoker::OnClicked() {
    if (!buttonSFX) return;
    rw::Button* b = UIButton();
    rw::SceneObject& root = (b ? b->transform() : transform()).root()->object();
    rw::AudioSource* source = ZEVO_AudioSource::NewAudioSource(root, buttonSFX->name(), 0.0f, 0.0f, buttonSFXVolume,
                                                               buttonSFX, false, false, true);
    if (!source) return;
    // Heard in the pause menu, at the listener's volume.
    source->ignoreListenerPause = true;
    source->ignoreListenerVolume = false;
    source->Play();
}
