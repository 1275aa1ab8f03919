// The HUD's toast: shows a notice for a few seconds (a newer one restarts the time).
#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/ui/Graphic.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_Informer : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_Informer, ZEVO_UIComponent)
public:
    rw::Ref<rw::Text> informerText;
    rw::Ref<rw::SceneObject> cGroup;  // the toast's group object
    float timer = 3.0f;               // s, display time
    float time = 0.0f;                // s, remaining display time

    // The cached informer, else the first one in the scene.
    static ZEVO_UI_Informer* Instance();
    // Shows the text as a toast (also the handler of ZEVO_Events.OnZEVOUIInformer).
    void Display(const std::string& text);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    static inline rw::Ref<ZEVO_UI_Informer> instance_;
    rw::ScopedSubscription informer_;
};
