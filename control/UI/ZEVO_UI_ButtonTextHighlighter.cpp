/*
 * Blends the caption's colour toward the hover or the default colour, a little each frame. The
 * pointer handlers only flip the hovering flag and OnFrame does the blending, while enabling or
 * disabling the object restores the default colour at once.
 */
#include "control/UI/ZEVO_UI_ButtonTextHighlighter.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

RW_REGISTER(ZEVO_UI_ButtonTextHighlighter, t) {
    t.Field("targetTextColor", &ZEVO_UI_ButtonTextHighlighter::targetTextColor);
    t.Field("speed", &ZEVO_UI_ButtonTextHighlighter::speed);
}

void ZEVO_UI_ButtonTextHighlighter::OnCreated() {
    text = GetComponentInChildren<rw::Text>(true);
    animator = GetComponentInChildren<rw::Animator>(true);
    if (rw::Text* t = text.Get()) defaultTextColor = t->color;
}

void ZEVO_UI_ButtonTextHighlighter::Reset() {
    hovering = false;
    if (rw::Text* t = text.Get()) t->color = defaultTextColor;
}

void ZEVO_UI_ButtonTextHighlighter::OnEnabled() { Reset(); }
void ZEVO_UI_ButtonTextHighlighter::OnDisabled() { Reset(); }

void ZEVO_UI_ButtonTextHighlighter::OnPointerEnter(rw::PointerEventData&) {
    hovering = true;
    // Plays the first state in the list, so the order of the animator's states matters; an empty
    // list must be skipped because front() needs an element.
    if (rw::Animator* a = animator.Get(); a && !a->states.empty()) a->Play(a->states.front().name);
}

void ZEVO_UI_ButtonTextHighlighter::OnPointerExit(rw::PointerEventData&) { hovering = false; }

void ZEVO_UI_ButtonTextHighlighter::OnFrame() {
    rw::Text* t = text.Get();
    if (!t) return;
    const glm::vec4 goal = hovering ? targetTextColor : defaultTextColor;
    // The share of the remaining distance covered this frame: at speed 10 a 0.016 s frame covers
    // 0.16 of it. From 0.1 s on the clamp holds it at 1, so a long frame lands on the goal instead
    // of overshooting.
    const float k = std::clamp(rw::Time::unscaledDeltaTime() * speed, 0.0f, 1.0f);
    t->color += (goal - t->color) * k;
}
