/*
 * Makes the objects of its hierarchy pop one after another when shown, each enlarged by a tenth
 * and eased back to its recorded scale. The first enable collects the objects and their scales;
 * later ones reuse that list, so objects added or switched on afterwards take no part. Disabling
 * puts the recorded scales back, so an interrupted pop leaves nothing enlarged.
 */
#include "game/UI/Animations/KAMO_UI_LayoutGroupElementPopper.hpp"

#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"

RW_REGISTER(KAMO_UI_LayoutGroupElementPopper, t) {}

void KAMO_UI_LayoutGroupElementPopper::OnEnabled() {
    if (!initialized) {
        initialized = true;
        elements.clear();
        // The switched-on part of the hierarchy (its activeInHierarchy flags may still be updating now).
        std::function<void(rw::SceneObject&)> collect = [&](rw::SceneObject& o) {
            // A parent is added before its children, starting with this object, and the position
            // in the list later sets the delay.
            elements.emplace_back(&o);
            for (const auto& child : o.children())
                if (child->activeSelf() && !child->IsDestroyPending()) collect(*child);
        };
        collect(object());
        defaultScale.assign(elements.size(), glm::vec3(0.0f));
        for (size_t i = 0; i < elements.size(); ++i) {
            rw::SceneObject* e = elements[i].Get();
            if (!e) continue;
            if (defaultScale[i] == glm::vec3(0.0f)) defaultScale[i] = e->transform().localScale();
            StartRoutine(Pop(elements[i], static_cast<int>(i), defaultScale[i]));
        }
        return;
    }
    for (size_t i = 0; i < elements.size() && i < defaultScale.size(); ++i) {
        rw::SceneObject* e = elements[i].Get();
        // A destroyed object is skipped but keeps its slot, so the delays of the others do not
        // shift.
        if (!e) continue;
        e->transform().SetLocalScale(defaultScale[i]);
        StartRoutine(Pop(elements[i], static_cast<int>(i), defaultScale[i]));
    }
}

void KAMO_UI_LayoutGroupElementPopper::OnDisabled() {
    if (!initialized) return;
    for (size_t i = 0; i < elements.size() && i < defaultScale.size(); ++i)
        if (rw::SceneObject* e = elements[i].Get()) e->transform().SetLocalScale(defaultScale[i]);
}

rw::Routine KAMO_UI_LayoutGroupElementPopper::Pop(rw::Ref<rw::SceneObject> element, int index, glm::vec3 scale) {
    // Staggers the pops by 0.04 s per position: index 10 starts after 0.4 s.
    co_await rw::WaitForSeconds(static_cast<float>(index) / 25.0f);
    if (rw::SceneObject* e = element.Get()) e->transform().SetLocalScale(e->transform().localScale() * 1.1f);
    float timer = 1.5f;
    while (timer > 0.0f) {
        timer -= rw::Time::deltaTime();
        if (rw::SceneObject* e = element.Get()) {
            const glm::vec3 s = e->transform().localScale();
            e->transform().SetLocalScale(s + (scale - s) * rw::Mathf::Clamp01(rw::Time::unscaledDeltaTime() * 5.0f));
        }
        co_await rw::NextFrame();
    }
    // Ends on the exact recorded scale, which the easing only approaches.
    if (rw::SceneObject* e = element.Get()) e->transform().SetLocalScale(scale);
}
