/*
 * Shows a notice and hides it again by countdown: Display, called directly or through the event
 * heard while enabled, sets the remaining time, and OnFrame runs it down and switches the group
 * off.
 */
#include "control/UI/ZEVO_UI_Informer.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/ui/Animator.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"

RW_REGISTER(ZEVO_UI_Informer, t) {
    t.Field("informerText", &ZEVO_UI_Informer::informerText);
    t.Field("cGroup", &ZEVO_UI_Informer::cGroup);
    t.Field("timer", &ZEVO_UI_Informer::timer);
    t.Method("Display", &ZEVO_UI_Informer::Display);
}

ZEVO_UI_Informer* ZEVO_UI_Informer::Instance() {
    // An informer already marked for destruction counts as gone, so the scene is searched again.
    if (ZEVO_UI_Informer* i = instance_.Get(); i && !i->IsDestroyPending()) return i;
    if (!rw::Engine::Exists()) return nullptr;
    instance_ = rw::FindObjectOfType<ZEVO_UI_Informer>();
    return instance_.Get();
}

void ZEVO_UI_Informer::OnEnabled() {
    informer_ = rw::ScopedSubscription(ZEVO_Events::OnZEVOUIInformer, [this](const std::string& s) { Display(s); });
}

void ZEVO_UI_Informer::OnDisabled() { informer_.Reset(); }

void ZEVO_UI_Informer::Display(const std::string& text) {
    rw::Text* label = informerText.Get();
    rw::SceneObject* group = cGroup.Get();
    if (!label || !group) return;
    // A newer notice gets the full time: with timer at 3, one arriving with 1 s left stays for 3
    // s, not 4.
    time = timer;
    group->SetActive(true);
    if (auto* animator = label->GetComponent<rw::Animator>(); animator && !animator->states.empty())
        animator->Play(animator->states.front().name);
    label->text = text;
}

void ZEVO_UI_Informer::OnFrame() {
    time = std::max(0.0f, time - rw::Time::deltaTime());
    if (time <= 0.0f)
        if (rw::SceneObject* group = cGroup.Get(); group && group->activeSelf()) group->SetActive(false);
}
