/*
 * Pointer events only set flags; OnFrame reads them and starts the Highlight routine. animating
 * keeps two sweeps from overlapping, and animatedOnce holds back a repeat until the pointer has
 * left. Enabling and disabling both clear the flags and hide the bar.
 */
#include "game/UI/Animations/KAMO_UI_SliderHighlighter.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Graphic.hpp"

RW_REGISTER(KAMO_UI_SliderHighlighter, t) { t.Field("slider", &KAMO_UI_SliderHighlighter::slider); }

void KAMO_UI_SliderHighlighter::OnCreated() {
    if (!slider) {
        rw::Log::Error("Image is not selected on this component named " + name() + "!");
        SetEnabled(false);
        return;
    }
    // Every sweep starts relative to this position, so it is read before any sweep has moved the
    // bar.
    defaultPosition = slider->transform().localPosition();
}

void KAMO_UI_SliderHighlighter::ResetState() {
    highlighting = animating = animatedOnce = false;
    if (rw::Image* img = slider.Get()) img->object().SetActive(false);
}

void KAMO_UI_SliderHighlighter::OnEnabled() { ResetState(); }
void KAMO_UI_SliderHighlighter::OnDisabled() { ResetState(); }

void KAMO_UI_SliderHighlighter::OnPointerEnter(rw::PointerEventData&) { highlighting = true; }

void KAMO_UI_SliderHighlighter::OnPointerExit(rw::PointerEventData&) {
    highlighting = false;
    // Leaving allows another sweep, but one still running holds animating, so the next waits for
    // its end.
    animatedOnce = false;
}

void KAMO_UI_SliderHighlighter::OnFrame() {
    if (!animating && highlighting && !animatedOnce) StartRoutine(Highlight());
}

rw::Routine KAMO_UI_SliderHighlighter::Highlight() {
    animating = animatedOnce = true;
    if (rw::Image* img = slider.Get()) {
        img->object().SetActive(true);
        img->transform().SetLocalPosition(defaultPosition);
        // The bar starts 300 units left of its resting place; at 4500 units per second it covers
        // that stretch in about 0.07 s.
        img->transform().SetLocalPosition(defaultPosition - glm::vec3(300.0f, 0.0f, 0.0f));
    }
    float t = 1.0f;
    while (t > 0.0f) {
        t -= rw::Time::deltaTime();
        if (rw::Image* img = slider.Get())
            img->transform().Translate(glm::vec3(4500.0f * rw::Time::unscaledDeltaTime(), 0.0f, 0.0f));
        co_await rw::NextFrame();
    }
    if (rw::Image* img = slider.Get()) img->object().SetActive(false);
    animating = false;
}
