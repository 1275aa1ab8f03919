/*
 * Sets the canvas group's alpha to 0 on enable, then runs a routine that eases it towards 1 frame
 * by frame.
 */
#include "game/UI/Animations/KAMO_UI_CanvasGroupFader.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Canvas.hpp"

RW_REGISTER(KAMO_UI_CanvasGroupFader, t) { t.Field("canvasGroup", &KAMO_UI_CanvasGroupFader::canvasGroup); }

rw::CanvasGroup* KAMO_UI_CanvasGroupFader::Group() {
    if (!canvasGroup) canvasGroup = GetComponent<rw::CanvasGroup>();
    return canvasGroup.Get();
}

void KAMO_UI_CanvasGroupFader::OnEnabled() {
    if (rw::CanvasGroup* g = Group()) {
        g->alpha = 0.0f;
        StartRoutine(Fade());
    }
}

void KAMO_UI_CanvasGroupFader::OnDisabled() {
    if (rw::CanvasGroup* g = canvasGroup.Get()) g->alpha = 0.0f;
}

rw::Routine KAMO_UI_CanvasGroupFader::Fade() {
    float timer = 1.0f;
    while (timer > 0.0f) {
        timer -= rw::Time::unscaledDeltaTime();
        // Closes part of the remaining gap each frame: at 0.02 s the share is 0.1, so alpha goes
        // 0, 0.1, 0.19.
        if (rw::CanvasGroup* g = canvasGroup.Get())
            g->alpha += (1.0f - g->alpha) * rw::Mathf::Clamp01(rw::Time::unscaledDeltaTime() * 5.0f);
        co_await rw::NextFrame();
    }
    // The easing alone would stop just short, at about 0.995 with 50 frames per second.
    if (rw::CanvasGroup* g = canvasGroup.Get()) g->alpha = 1.0f;
}
