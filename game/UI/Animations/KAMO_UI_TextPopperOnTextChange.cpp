/*
 * Compares the label with oldText every late frame and answers a difference with a scale pop. A
 * change fills timer, and the first frame with timer above zero and interacting false starts Pop.
 * Once timer has run out, OnLateFrame itself eases the label toward defaultScale.
 */
#include "game/UI/Animations/KAMO_UI_TextPopperOnTextChange.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Graphic.hpp"

RW_REGISTER(KAMO_UI_TextPopperOnTextChange, t) {
    t.Field("text", &KAMO_UI_TextPopperOnTextChange::text);
    t.Field("oldText", &KAMO_UI_TextPopperOnTextChange::oldText);
}

void KAMO_UI_TextPopperOnTextChange::OnEnabled() {
    timer = 0.0f;
    interacting = false;
}

void KAMO_UI_TextPopperOnTextChange::OnDisabled() {
    timer = 0.0f;
    interacting = false;
}

void KAMO_UI_TextPopperOnTextChange::OnLateFrame() {
    if (!text) text = GetComponent<rw::Text>();
    rw::Text* t = text.Get();
    if (!t) return;
    // Zero means not captured yet; this must happen before the first Pop multiplies the scale.
    if (defaultScale == glm::vec3(0.0f)) defaultScale = t->transform().localScale();
    // A label that differs from the initial oldText pops on its first late frame too.
    if (t->text != oldText) timer = 1.0f;
    oldText = t->text;
    if (timer <= 0.0f) {
        timer = 0.0f;
        interacting = false;
        const glm::vec3 s = t->transform().localScale();
        t->transform().SetLocalScale(s + (defaultScale - s) * rw::Mathf::Clamp01(rw::Time::unscaledDeltaTime() * 5.0f));
    } else {
        timer -= rw::Time::unscaledDeltaTime() * 3.0f;
        // Further changes while interacting is set only refill timer and start no second routine.
        if (!interacting) StartRoutine(Pop());
    }
}

rw::Routine KAMO_UI_TextPopperOnTextChange::Pop() {
    interacting = true;
    if (rw::Text* t = text.Get()) t->transform().SetLocalScale(t->transform().localScale() * 1.2f);
    float left = 1.0f;
    while (left > 0.0f) {
        left -= rw::Time::deltaTime();
        if (rw::Text* t = text.Get()) {
            const glm::vec3 s = t->transform().localScale();
            // A 0.02 s frame closes a tenth of the gap; the clamp keeps long frames from
            // overshooting.
            t->transform().SetLocalScale(s +
                                         (defaultScale - s) * rw::Mathf::Clamp01(rw::Time::unscaledDeltaTime() * 5.0f));
        }
        co_await rw::NextFrame();
    }
    // Removes the small remainder that the easing leaves.
    if (rw::Text* t = text.Get()) t->transform().SetLocalScale(defaultScale);
}
