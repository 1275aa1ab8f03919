// The options panel, used in the main menu and as the gameplay pause menu:
// four graphics quality buttons (the current one highlighted), the shadows
// and image-effects switches applied to every camera, the audio and music
// volume sliders, and a settings page and a controls page. Every change is
// saved and announced through KAMO_Events.OnQualityChanged or OnAudioChanged.
#pragma once

#include <string_view>

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Button;
class Slider;
}  // namespace rw

class KAMO_UI_Options : public AKAMO_Component {
    RW_TYPE(KAMO_UI_Options, AKAMO_Component)
public:
    // Preference key of the chosen quality level (the save record keeps the other options).
    static constexpr std::string_view kQualityLevelKey = "KAMO_QualityLevel";

    rw::Ref<rw::SceneObject> settings;       // the settings page
    rw::Ref<rw::SceneObject> controls;       // the controls page
    rw::Ref<rw::Button> lowQualityButton;    // quality level 0
    rw::Ref<rw::Button> medQualityButton;    // 1
    rw::Ref<rw::Button> highQualityButton;   // 2
    rw::Ref<rw::Button> ultraQualityButton;  // 3
    rw::Ref<rw::Button> controlsButton;      // leads to the controls page (desktop only)
    rw::Ref<rw::Slider> audioSlider;         // 0..1
    rw::Ref<rw::Slider> musicSlider;         // 0..1
    rw::Ref<rw::SceneObject> imageFXOn;      // shown while image effects are on
    rw::Ref<rw::SceneObject> shadowsOn;      // shown while shadows are on

    // Hides both pages and shows the given one; without a page it logs and does nothing.
    void OpenPanel(rw::SceneObject* panel);
    // Opens the controls screen where every driving and on-foot action can be rebound.
    void OpenRebinding();
    // Sets the renderer's quality level (kept for the next start), then announces it.
    void SetQualityLevel(int level);
    // Toggles and saves the shadows, then announces it.
    void SetShadows();
    // Toggles and saves the image effects, then announces it.
    void SetImageEffects();
    // Saves the slider's value as the audio volume, then announces it.
    void SetAudioVolume(rw::Slider* slider);
    // Saves the slider's value as the music volume, then announces it.
    void SetMusicVolume(rw::Slider* slider);
    // Shows the switches' state, applies shadows and image effects to every camera, highlights the quality.
    void CheckQualityButtons();
    // Moves the sliders to the saved volumes without announcing it.
    void CheckAudioSliders();

    // Applies the saved shadows and image effects to the renderer and every camera (inactive ones included).
    static void ApplyGraphicsToCameras();
    // Applies the saved quality level, shadows and image effects (each scene does this when it loads).
    static void ApplySavedOptions();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ResetPages();
};
