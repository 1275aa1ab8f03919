/*
 * Runs a demo menu that outlives the scenes it loads. OnCreated lets one launcher persist and
 * destroys later ones, and OnStarted sets up the buttons and listens for scene changes. LoadScene
 * validates the name, raises the loading panel, starts the load and picks the panels for the
 * target scene; the scene change event later lowers the loading panel.
 */
#include "control/Demo/ZEVO_DemoAIO.hpp"

#include "control/Demo/ZEVO_DemoScenes.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Widgets.hpp"

RW_REGISTER(ZEVO_DemoAIO, t) {
    t.Field("content", &ZEVO_DemoAIO::content);
    t.Field("credits", &ZEVO_DemoAIO::credits);
    t.Field("back", &ZEVO_DemoAIO::back);
    t.Field("loading", &ZEVO_DemoAIO::loading);
    t.Field("networkingButtons", &ZEVO_DemoAIO::networkingButtons);
    t.Field("networkingInfo", &ZEVO_DemoAIO::networkingInfo);
    t.Field("sharedAssetsButtons", &ZEVO_DemoAIO::sharedAssetsButtons);
    t.Field("sharedAssetsInfo", &ZEVO_DemoAIO::sharedAssetsInfo);
    t.Field("cityTrafficButtons", &ZEVO_DemoAIO::cityTrafficButtons);
    t.Field("cityTrafficInfo", &ZEVO_DemoAIO::cityTrafficInfo);
    t.Method("LoadScene", &ZEVO_DemoAIO::LoadScene);
}

namespace {
void Show(const rw::Ref<rw::SceneObject>& o, bool on) {
    if (rw::SceneObject* s = o.Get()) s->SetActive(on);
}
void Interactable(const std::vector<rw::Ref<rw::Button>>& buttons, bool on) {
    for (const auto& b : buttons)
        if (rw::Button* button = b.Get()) button->SetInteractable(on);
}
// Gives the first build index with that name, or -1 when there is none.
int BuildIndexOf(const std::string& name) {
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == name) return i;
    return -1;
}
}  // namespace

void ZEVO_DemoAIO::OnCreated() {
    // Coming back to a scene that holds its own launcher creates a second one, which removes
    // itself here before it can claim the instance or persist.
    if (ZEVO_DemoAIO* first = instance_.Get(); first && first != this) {
        rw::Object::Destroy(&object());
        return;
    }
    instance_ = this;
    object().DontDestroyOnLoad();
}

void ZEVO_DemoAIO::OnStarted() {
    // The callback captures this, so the subscription is held in a member and released in
    // OnDestroyed.
    sceneChanged_ = rw::ScopedSubscription(rw::SceneManager::activeSceneChanged(),
                                           [this](std::string, std::string) { SceneManager_OnActiveSceneChanged(); });
    Interactable(networkingButtons, false);
    Show(networkingInfo, true);
    Interactable(sharedAssetsButtons, true);
    Show(sharedAssetsInfo, false);
    Interactable(cityTrafficButtons, true);
    Show(cityTrafficInfo, false);
}

void ZEVO_DemoAIO::OnDestroyed() {
    sceneChanged_ = rw::ScopedSubscription();
    // A duplicate being destroyed isn't the registered instance, so it must not clear the first
    // launcher's entry.
    if (instance_.Get() == this) instance_ = nullptr;
}

bool ZEVO_DemoAIO::LoadScene(std::string path) {
    if (path.empty()) {
        rw::Log::Warning("ZEVO_DemoAIO: no scene given to load, this demo is not part of the build.");
        return false;
    }
    const int index = BuildIndexOf(path);
    if (index < 0) {
        rw::Log::Warning("ZEVO_DemoAIO: the scene \"" + path + "\" is not in the build list.");
        return false;
    }
    // A returned text is the reason the scene can't load; an empty optional means it can. All
    // refusals come before the first panel change, so the menu stays usable.
    if (std::optional<std::string> problem = rw::SceneManager::CheckScene(index)) {
        rw::Log::Warning("ZEVO_DemoAIO: the scene \"" + path + "\" can't be loaded: " + *problem);
        return false;
    }
    Show(loading, true);
    rw::SceneManager::LoadSceneAsync(index);
    const std::shared_ptr<ZEVO_DemoScenes> scenes = ZEVO_DemoScenes::Instance();
    // Loading the scene named by path_city_AIO shows content and credits and hides the back
    // button. Without the scene list asset every target counts as a non-menu scene.
    const bool menu = scenes && path == scenes->path_city_AIO;
    Show(content, menu);
    Show(credits, menu);
    Show(back, !menu);
    // True means the load has begun, not that the scene is active yet.
    return true;
}

void ZEVO_DemoAIO::SceneManager_OnActiveSceneChanged() { Show(loading, false); }
