// The demo launcher: one instance survives scene loads and shows the menu
// panels (content and credits on the menu scene, the back button elsewhere)
// and a loading panel while a demo scene loads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {
class Button;
}

class ZEVO_DemoAIO : public rw::Component {
    RW_TYPE(ZEVO_DemoAIO, rw::Component)
public:
    rw::Ref<rw::SceneObject> content;  // the scene menu
    rw::Ref<rw::SceneObject> credits;
    rw::Ref<rw::SceneObject> back;                       // the button back to the menu
    rw::Ref<rw::SceneObject> loading;                    // shown while a scene loads
    std::vector<rw::Ref<rw::Button>> networkingButtons;  // demos this build does not contain
    rw::Ref<rw::SceneObject> networkingInfo;
    std::vector<rw::Ref<rw::Button>> sharedAssetsButtons;  // the enter/exit demos
    rw::Ref<rw::SceneObject> sharedAssetsInfo;
    std::vector<rw::Ref<rw::Button>> cityTrafficButtons;
    rw::Ref<rw::SceneObject> cityTrafficInfo;

    // The first launcher (none before one was created or after it was destroyed).
    static ZEVO_DemoAIO* Instance() { return instance_.Get(); }

    // Loads the scene of that name asynchronously behind the loading panel; an
    // empty or unknown name is refused with a log line and changes nothing.
    // Returns whether the load was started.
    bool LoadScene(std::string path);

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    void SceneManager_OnActiveSceneChanged();
    static inline rw::Ref<ZEVO_DemoAIO> instance_;
    rw::ScopedSubscription sceneChanged_;
};
