/*
 * Compares the watched texts with their last seen contents every late frame and turns a difference
 * into a countdown. While timer is above zero the panel counts as wanted, and the first such frame
 * with interacting false starts Pop, which enlarges the panel and eases it back. Once timer is
 * spent, OnLateFrame fades alpha toward zero.
 */
#include "game/UI/Animations/KAMO_UI_PanelEnablerOnTextChange.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Graphic.hpp"

RW_REGISTER(KAMO_UI_PanelEnablerOnTextChange, t) {
    t.Field("targetPanel", &KAMO_UI_PanelEnablerOnTextChange::targetPanel);
    t.Field("text", &KAMO_UI_PanelEnablerOnTextChange::text);
}

void KAMO_UI_PanelEnablerOnTextChange::OnEnabled() {
    timer = 0.0f;
    interacting = false;
}

void KAMO_UI_PanelEnablerOnTextChange::OnDisabled() {
    timer = 0.0f;
    interacting = false;
}

void KAMO_UI_PanelEnablerOnTextChange::OnLateFrame() {
    if (text.empty()) {
        for (rw::Text* t : GetComponentsInChildren<rw::Text>(false)) text.emplace_back(t);
        if (text.empty()) return;
    }
    // Empty optionals differ from any text, even an empty one, so the first pass counts as a
    // change.
    if (oldText.empty()) oldText.assign(text.size(), std::nullopt);
    rw::CanvasGroup* panel = targetPanel.Get();
    // Has to come before Pop enlarges the panel, or the enlarged scale would become the resting
    // one.
    if (panel && defaultScale == glm::vec3(0.0f)) defaultScale = panel->transform().localScale();

    for (size_t i = 0; i < text.size() && i < oldText.size(); ++i) {
        rw::Text* t = text[i].Get();
        if (!t) continue;
        if (!oldText[i] || *oldText[i] != t->text) timer = 1.0f;
        oldText[i] = t->text;
    }
    if (timer <= 0.0f) {
        timer = 0.0f;
        interacting = false;
        if (panel) panel->alpha += (0.0f - panel->alpha) * rw::Mathf::Clamp01(rw::Time::unscaledDeltaTime() * 5.0f);
    } else {
        // At 3 per second a full timer lasts about 0.33 s, and each new change refills it to 1.
        timer -= rw::Time::unscaledDeltaTime() * 3.0f;
        if (!interacting) StartRoutine(Pop());
    }
}

rw::Routine KAMO_UI_PanelEnablerOnTextChange::Pop() {
    interacting = true;
    if (rw::CanvasGroup* panel = targetPanel.Get()) {
        panel->transform().SetLocalScale(panel->transform().localScale() * 1.2f);
        panel->alpha = 0.0f;
    }
    float t = 1.0f;
    while (t > 0.0f) {
        t -= rw::Time::deltaTime();
        // Looked up again on every step because the panel may go away between frames.
        if (rw::CanvasGroup* panel = targetPanel.Get()) {
            const float ease = rw::Mathf::Clamp01(rw::Time::unscaledDeltaTime() * 5.0f);
            const glm::vec3 s = panel->transform().localScale();
            panel->transform().SetLocalScale(s + (defaultScale - s) * ease);
            panel->alpha += (1.0f - panel->alpha) * ease;
        }
        co_await rw::NextFrame();
    }
    // Easing covers only part of the gap per frame, so the end values are set outright.
    if (rw::CanvasGroup* panel = targetPanel.Get()) {
        panel->transform().SetLocalScale(defaultScale);
        panel->alpha = 1.0f;
    }
}
