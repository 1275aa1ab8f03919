// A companion of any button of the game's UI: plays a click sound when the
// button is clicked and lets up to two keyboard keys click it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/input/InputControls.hpp"
#include "engine/ui/UIEvent.hpp"
#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class AudioClip;
class Button;
}  // namespace rw

class KAMO_UI_KeyInvoker : public AKAMO_Component {
    RW_TYPE(KAMO_UI_KeyInvoker, AKAMO_Component)
public:
    rw::Ref<rw::Button> uibutton;                           // the button on the same object, found on first use
    std::shared_ptr<rw::AudioClip> buttonSFX;               // click sound, optional
    float buttonSFXVolume = 0.35f;                          // 0..1
    rw::KeyCode invokerKey = rw::KeyCode::None;             // None: off
    rw::KeyCode invokerKeyAlternative = rw::KeyCode::None;  // None: off

    // The button on the same object, cached.
    rw::Button* UIButton();
    // Plays the click sound once (on the root of the button's hierarchy).
    void OnClicked();

    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    // Claims this frame's press of the key; the invoker shown last wins it.
    void Claim(rw::KeyCode key);
    // Clicks the button when this invoker won the key's press.
    void InvokeOnKey(rw::KeyCode key);
    rw::ListenerId listener_ = 0;
    uint64_t enabledSeq_ = 0;  // when this invoker was last shown (higher is later)
    rw::Ref<rw::Button> listenedButton_;
};
