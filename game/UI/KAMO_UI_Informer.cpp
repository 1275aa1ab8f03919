/*
 * Drives the message panel from one countdown. Show finds the informer and hands the text to Info,
 * which refills timer and restarts the animation. Info does not activate the panel; OnFrame does
 * that while timer is above zero and hides it afterwards.
 */
#include "game/UI/KAMO_UI_Informer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Graphic.hpp"

RW_REGISTER(KAMO_UI_Informer, t) {
    t.Field("content", &KAMO_UI_Informer::content);
    t.Field("infoText", &KAMO_UI_Informer::infoText);
    t.Field("animator", &KAMO_UI_Informer::animator);
    t.Field("timer", &KAMO_UI_Informer::timer);
}

KAMO_UI_Informer* KAMO_UI_Informer::Instance() {
    // A cached informer that is gone or about to be destroyed is dropped in favour of a new
    // search.
    if (KAMO_UI_Informer* i = instance.Get(); i && !i->IsDestroyPending()) return i;
    if (!rw::Engine::Exists()) return nullptr;
    KAMO_UI_Informer* found = rw::FindObjectOfType<KAMO_UI_Informer>();
    instance = found;
    return found;
}

void KAMO_UI_Informer::Info(const std::string& info) {
    timer = kShowSeconds;
    if (rw::Text* text = infoText.Get()) text->text = info;
    if (rw::Animator* a = animator.Get()) a->Restart();
}

void KAMO_UI_Informer::Show(const std::string& info) {
    if (KAMO_UI_Informer* informer = Instance()) {
        informer->Info(info);
        return;
    }
    rw::Log::Once(rw::LogLevel::Warning, "KAMO_UI_Informer missing",
                  "No KAMO_UI_Informer in the scene; on-screen messages are skipped (first: \"" + info + "\")");
}

void KAMO_UI_Informer::OnFrame() {
    bool visible = false;
    if (timer > 0.0f) {
        // Decided before the subtraction, so the panel is still shown in the frame that uses up
        // the timer.
        visible = true;
        timer -= rw::Time::deltaTime();
    } else {
        timer = 0.0f;
    }
    // Calls SetActive only when the state has to change, not on every frame.
    if (rw::SceneObject* panel = content.Get(); panel && panel->activeSelf() != visible) panel->SetActive(visible);
}
