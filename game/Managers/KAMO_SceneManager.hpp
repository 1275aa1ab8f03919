// The scene hub: whether the scene is the garage main menu or a gameplay
// scene, and lazily found references to the scene's managers, the vehicle
// package's scene manager and the vehicle camera.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Base/IKAMO_CheckEditorError.hpp"
#include "game/Base/KAMO_Singleton.hpp"

class KAMO_GameplayManager;
class KAMO_MainMenuManager;
class KAMO_UI_MainMenuManager;
class KAMO_Camera_Orbit;
class KAMO_UI_Manager;
class KAMO_SoundtrackManager;
class ZEVO_SceneManager;
class ZEVO_Camera;

class KAMO_SceneManager;
using KAMO_SceneManagerBase = KAMO_Singleton<KAMO_SceneManager>;

class KAMO_SceneManager : public KAMO_SceneManagerBase, public IKAMO_CheckEditorError {
    RW_TYPE(KAMO_SceneManager, KAMO_SceneManagerBase)
public:
    enum class LevelType { MainMenu = 0, Gameplay = 1 };

    LevelType levelType = LevelType::Gameplay;

    // Each: the cached reference; when empty or destroyed, the first of its type in the scene (none without one).
    KAMO_GameplayManager* GameplayManager();
    ZEVO_SceneManager* ZEVOSceneManager();
    ZEVO_Camera* ZEVOCamera();
    KAMO_MainMenuManager* MainMenuManager();
    KAMO_UI_MainMenuManager* MainMenuUIManager();
    KAMO_Camera_Orbit* CameraOrbit();
    KAMO_UI_Manager* KAMOUIManager();
    KAMO_SoundtrackManager* SoundtrackManager();

    // The setup errors of this scene, or none (authoring tools).
    std::optional<std::vector<std::string>> CheckErrors() override;
    // The list of setup errors (authoring tools).
    std::vector<std::string> CheckMisconfigurations();

    void OnCreated() override;

private:
    rw::Ref<KAMO_GameplayManager> gameplayManager;
    rw::Ref<ZEVO_SceneManager> zevoSceneManager;
    rw::Ref<ZEVO_Camera> zevoCamera;
    rw::Ref<KAMO_MainMenuManager> mainmenuManager;
    rw::Ref<KAMO_UI_MainMenuManager> mainmenuUIManager;
    rw::Ref<KAMO_Camera_Orbit> orbitCamera;
    rw::Ref<KAMO_UI_Manager> gameplayUIManager;
    rw::Ref<KAMO_SoundtrackManager> soundtrackManager;
};

template <>
struct rw::EnumNames<KAMO_SceneManager::LevelType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 2> names{"MainMenu", "Gameplay"};
};
