// The on-screen message (toast): a text shown for 1.5 seconds of game time
// from its last Info call.
#pragma once

#include <string>

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Text;
class Animator;
}  // namespace rw

class KAMO_UI_Informer : public AKAMO_Component {
    RW_TYPE(KAMO_UI_Informer, AKAMO_Component)
public:
    static constexpr float kShowSeconds = 1.5f;

    rw::Ref<rw::SceneObject> content;  // the toast panel, shown and hidden
    rw::Ref<rw::Text> infoText;        // keeps the last message after the panel hides
    rw::Ref<rw::Animator> animator;    // optional: restarted on every message
    float timer = 0.0f;                // s, remaining display time

    // The scene's informer (cached); none when the scene has none.
    static KAMO_UI_Informer* Instance();
    // Shows a message, replacing the current one, for 1.5 seconds.
    void Info(const std::string& info);
    // Info on the scene's informer; without one the message is skipped with one warning.
    static void Show(const std::string& info);

    void OnFrame() override;

private:
    static inline rw::Ref<KAMO_UI_Informer> instance;
};
