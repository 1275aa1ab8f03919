/*
 * Keeps the options panel, the stored settings and the renderer in step. A setter stores the new
 * value first and raises its event afterwards, so listeners read the new state. The quality event
 * returns through the subscription made in OnEnabled to CheckQualityButtons, which redraws the
 * switches and pushes shadows and image effects to the cameras; that route works only while the
 * panel is enabled. ApplySavedOptions does the renderer's part without a panel.
 */
#include "game/UI/KAMO_UI_Options.hpp"

#include "control/Rebind/ZEVO_UI_RebindScreen.hpp"
#include "engine/services/Platform.hpp"

#include <array>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/render/Components.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Base/KAMO_Events.hpp"

RW_REGISTER(KAMO_UI_Options, t) {
    t.Field("settings", &KAMO_UI_Options::settings);
    t.Field("controls", &KAMO_UI_Options::controls);
    t.Field("lowQualityButton", &KAMO_UI_Options::lowQualityButton);
    t.Field("medQualityButton", &KAMO_UI_Options::medQualityButton);
    t.Field("highQualityButton", &KAMO_UI_Options::highQualityButton);
    t.Field("ultraQualityButton", &KAMO_UI_Options::ultraQualityButton);
    t.Field("controlsButton", &KAMO_UI_Options::controlsButton);
    t.Field("audioSlider", &KAMO_UI_Options::audioSlider);
    t.Field("musicSlider", &KAMO_UI_Options::musicSlider);
    t.Field("imageFXOn", &KAMO_UI_Options::imageFXOn);
    t.Field("shadowsOn", &KAMO_UI_Options::shadowsOn);
    t.Method("OpenPanel", &KAMO_UI_Options::OpenPanel);
    t.Method("SetQualityLevel", &KAMO_UI_Options::SetQualityLevel);
    t.Method("SetShadows", &KAMO_UI_Options::SetShadows);
    t.Method("SetImageEffects", &KAMO_UI_Options::SetImageEffects);
    t.Method("SetAudioVolume", &KAMO_UI_Options::SetAudioVolume);
    t.Method("SetMusicVolume", &KAMO_UI_Options::SetMusicVolume);
    t.Method("OpenRebinding", &KAMO_UI_Options::OpenRebinding);
    t.Method("CheckQualityButtons", &KAMO_UI_Options::CheckQualityButtons);
    t.Method("CheckAudioSliders", &KAMO_UI_Options::CheckAudioSliders);
}

namespace {
void Show(const rw::Ref<rw::SceneObject>& o, bool on) {
    if (rw::SceneObject* s = o.Get(); s && s->activeSelf() != on) s->SetActive(on);
}
}  // namespace

void KAMO_UI_Options::OnCreated() {
    // The controls page is offered where there is a keyboard: not on a phone or a tablet.
    const rw::RuntimePlatform p = rw::Application::platform();
    const bool mobile = p == rw::RuntimePlatform::Android || p == rw::RuntimePlatform::IPhonePlayer;
    // Sets the state both ways, so a button left inactive in the scene is switched on where the
    // page is offered.
    if (rw::Button* b = controlsButton.Get()) b->object().SetActive(!mobile);
}

void KAMO_UI_Options::OpenRebinding() { ZEVO_UI_RebindScreen::Open(); }

void KAMO_UI_Options::ResetPages() {
    Show(settings, true);
    Show(controls, false);
}

// Changes made while the panel was disabled did not reach it, as it was not subscribed then, so
// both checks run here. Resetting the pages keeps the panel from reopening on the controls page.
void KAMO_UI_Options::OnEnabled() {
    ResetPages();
    CheckQualityButtons();
    CheckAudioSliders();
    KAMO_Events::OnQualityChanged.Subscribe(this, [this] { CheckQualityButtons(); });
}

void KAMO_UI_Options::OnDisabled() {
    ResetPages();
    KAMO_Events::OnQualityChanged.UnsubscribeOwner(this);
}

void KAMO_UI_Options::OpenPanel(rw::SceneObject* panel) {
    if (!panel) {
        rw::Log::Error("KAMO_UI_Options.OpenPanel: no page to open; the pages stay as they are.");
        return;
    }
    // Both pages are hidden before the given one is shown; the other way round, the page just
    // opened would be hidden again. Only these two are hidden, so some other object opened here
    // stays visible on the next call.
    Show(settings, false);
    Show(controls, false);
    panel->SetActive(true);
}

void KAMO_UI_Options::SetQualityLevel(int level) {
    rw::QualitySettings::SetQualityLevel(level);
    // Stores the level read back from the renderer, not the argument, so the preference holds what
    // is really in use.
    rw::Prefs::SetInt(kQualityLevelKey, rw::QualitySettings::GetQualityLevel());
    KAMO_Events::Event_OnQualityChanged();
}

// Takes no state from the caller: it stores the opposite of the saved value, so two calls restore
// it.
void KAMO_UI_Options::SetShadows() {
    KAMO::SetShadows(!KAMO::GetShadows());
    KAMO_Events::Event_OnQualityChanged();
}

void KAMO_UI_Options::SetImageEffects() {
    KAMO::SetImageEffects(!KAMO::GetImageEffects());
    KAMO_Events::Event_OnQualityChanged();
}

void KAMO_UI_Options::SetAudioVolume(rw::Slider* slider) {
    if (!slider) {
        rw::Log::Error("KAMO_UI_Options.SetAudioVolume: no slider given.");
        return;
    }
    KAMO::SetAudioVolume(slider->value);
    KAMO_Events::Event_OnAudioChanged();
}

void KAMO_UI_Options::SetMusicVolume(rw::Slider* slider) {
    if (!slider) {
        rw::Log::Error("KAMO_UI_Options.SetMusicVolume: no slider given.");
        return;
    }
    KAMO::SetMusicVolume(slider->value);
    KAMO_Events::Event_OnAudioChanged();
}

void KAMO_UI_Options::ApplyGraphicsToCameras() {
    const bool shadows = KAMO::GetShadows();
    const bool imageEffects = KAMO::GetImageEffects();
    // The renderer-wide switches also hold for cameras made later (the minimap's, a cinematic one).
    rw::QualitySettings::SetShadows(shadows);
    rw::QualitySettings::SetImageEffects(imageEffects);
    // The camera search needs a running engine; without one only the renderer-wide switches are
    // set. Cameras carry a shadow flag here but none for image effects.
    if (!rw::Engine::Exists()) return;
    for (rw::Camera* cam : rw::FindObjectsOfType<rw::Camera>(true)) cam->renderShadows = shadows;
}

// Without a stored key the renderer keeps its current level. The switches are applied after the
// level, so the saved shadows and image effects have the last word.
void KAMO_UI_Options::ApplySavedOptions() {
    if (rw::Prefs::HasKey(kQualityLevelKey))
        rw::QualitySettings::SetQualityLevel(
            rw::Prefs::GetInt(kQualityLevelKey, rw::QualitySettings::GetQualityLevel()));
    ApplyGraphicsToCameras();
}

void KAMO_UI_Options::CheckQualityButtons() {
    Show(imageFXOn, KAMO::GetImageEffects());
    Show(shadowsOn, KAMO::GetShadows());
    ApplyGraphicsToCameras();

    const int level = rw::QualitySettings::GetQualityLevel();
    // A level outside 0 to 3 has no button, so the highlight stays as it was; the switches and
    // cameras above are already up to date.
    if (level < 0 || level > 3) return;
    const std::array<rw::Button*, 4> buttons{lowQualityButton.Get(), medQualityButton.Get(), highQualityButton.Get(),
                                             ultraQualityButton.Get()};
    for (int i = 0; i < 4; ++i) {
        rw::Button* b = buttons[static_cast<size_t>(i)];
        if (!b) continue;
        // Only the tint changes: at level 2 the high button gets its normal colour and the others
        // their disabled colour, yet they can still be clicked.
        if (rw::Graphic* g = b->graphic()) g->color = i == level ? b->colors.normalColor : b->colors.disabledColor;
    }
}

// An ordinary value change could run the slider's handler and write the volume just read straight
// back into the save.
void KAMO_UI_Options::CheckAudioSliders() {
    if (rw::Slider* s = audioSlider.Get()) s->SetValueWithoutNotify(KAMO::GetAudioVolume());
    if (rw::Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(KAMO::GetMusicVolume());
}
