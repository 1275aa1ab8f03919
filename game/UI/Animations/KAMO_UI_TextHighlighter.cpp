/*
 * Pointer events choose between two goal colours, and OnFrame closes part of the remaining gap to
 * the chosen one each frame.
 */
#include "game/UI/Animations/KAMO_UI_TextHighlighter.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Graphic.hpp"

RW_REGISTER(KAMO_UI_TextHighlighter, t) {
    t.Field("text", &KAMO_UI_TextHighlighter::text);
    t.Field("defaultColor", &KAMO_UI_TextHighlighter::defaultColor);
    t.Field("highlightColor", &KAMO_UI_TextHighlighter::highlightColor);
}

// Replaces any configured defaultColor with the label's own colour.
void KAMO_UI_TextHighlighter::OnCreated() {
    if (rw::Text* t = text.Get()) defaultColor = t->color;
}

void KAMO_UI_TextHighlighter::OnEnabled() {
    highlighting = false;
    if (rw::Text* t = text.Get()) t->color = defaultColor;
}

// Restores the colour at once, since a fade cut off here would leave the label half lit.
void KAMO_UI_TextHighlighter::OnDisabled() {
    highlighting = false;
    if (rw::Text* t = text.Get()) t->color = defaultColor;
}

void KAMO_UI_TextHighlighter::OnPointerEnter(rw::PointerEventData&) { highlighting = true; }
void KAMO_UI_TextHighlighter::OnPointerExit(rw::PointerEventData&) { highlighting = false; }

void KAMO_UI_TextHighlighter::OnFrame() {
    rw::Text* t = text.Get();
    if (!t) return;
    const glm::vec4 goal = highlighting ? highlightColor : defaultColor;
    // A 0.01 s frame closes a quarter of the gap; from 0.04 s on, the clamp makes it land exactly
    // on the goal.
    t->color += (goal - t->color) * rw::Mathf::Clamp01(rw::Time::unscaledDeltaTime() * 25.0f);
}
