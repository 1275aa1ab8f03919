/*
 * Gives vehicles their minimap icons in OnFrame and moves the minimap camera in OnLateFrame; both
 * stop at once when the settings turn minimap icons off. OnFrame walks the scene manager's vehicle
 * list and notes handled cars in registeredVehicles, so a car is looked at for an icon once.
 * OnLateFrame gets its camera through MinimapCamera, which finds or builds one on demand, and then
 * places it from the player's position and heading.
 */
#include "game/Managers/KAMO_MinimapManager.hpp"

#include <algorithm>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Minimap.hpp"
#include "game/AI/KAMO_AI_Cop.hpp"
#include "game/Cameras/KAMO_Minimap_Camera.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Misc/KAMO_MinimapItem.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(KAMO_MinimapManager, t) {
    t.Field("minimapCamera", &KAMO_MinimapManager::minimapCamera);
    t.Field("height", &KAMO_MinimapManager::height);
    t.Field("positionOffset", &KAMO_MinimapManager::positionOffset);
    t.Method("Reset", &KAMO_MinimapManager::Reset);
}

KAMO_MinimapManager* KAMO_MinimapManager::Instance() {
    // A cached manager that is about to be destroyed counts as absent, so the scene is searched
    // again. When the search finds nothing the cache stays empty, and the next call searches anew.
    if (KAMO_MinimapManager* m = instance.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists()) return nullptr;
    KAMO_MinimapManager* found = rw::FindObjectOfType<KAMO_MinimapManager>();
    instance = found;
    return found;
}

KAMO_Minimap_Camera* KAMO_MinimapManager::MinimapCamera() {
    if (KAMO_Minimap_Camera* c = minimapCamera.Get(); c && !c->IsDestroyPending()) return c;
    if (KAMO_Minimap_Camera* below = GetComponentInChildren<KAMO_Minimap_Camera>(true)) {
        minimapCamera = below;
        return below;
    }
    auto tmpl = KAMO_Settings::Instance()->minimapCamera;
    if (!tmpl) return nullptr;
    rw::SpawnOptions opts;
    opts.parent = &transform();
    opts.worldPositionStays = false;
    rw::SceneObject* made = rw::Instantiate(*tmpl, opts);
    if (!made) return nullptr;
    if (!tmpl->assetName.empty()) made->SetName(tmpl->assetName);
    // The local pose is zeroed first, so the new object sits exactly on the manager. The height is
    // then added along the world's up axis, whatever way the manager is turned: with the manager
    // at (10, 2, 5) and a height of 100 the object lands at (10, 102, 5).
    made->transform().SetLocalPosition(glm::vec3(0.0f));
    made->transform().SetLocalRotation(rw::Mathf::Identity());
    made->transform().SetPosition(made->transform().position() + glm::vec3(0.0f, height, 0.0f));
    made->transform().SetRotation(rw::Mathf::Euler(90.0f, 0.0f, 0.0f));
    minimapCamera = made->GetComponentInChildren<KAMO_Minimap_Camera>(true);
    return minimapCamera.Get();
}

// Called for its side effect: the camera ends up in minimapCamera, and the returned pointer is not
// needed.
void KAMO_MinimapManager::Reset() { MinimapCamera(); }

// Compares raw pointers, so pass a live vehicle: null would match an entry whose car is gone.
// OnFrame tests for null before it asks.
bool KAMO_MinimapManager::IsRegistered(const ZEVO_CarController* vehicle) const {
    return std::any_of(registeredVehicles.begin(), registeredVehicles.end(),
                       [vehicle](const rw::Ref<ZEVO_CarController>& r) { return r.Get() == vehicle; });
}

void KAMO_MinimapManager::OnFrame() {
    auto settings = KAMO_Settings::Instance();
    if (!settings->showMinimapIcons) return;
    ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    if (!sm || sm->allVehicles.empty()) return;
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    ZEVO_CarController* playerCar = gm ? gm->PlayerCar() : nullptr;
    if (!playerCar && gm && gm->player.Get()) playerCar = gm->player->CarController();
    // Iterates over a copy, because creating icons inside the loop may run code that changes the
    // scene manager's list.
    const auto vehicles = sm->allVehicles;
    for (const auto& ref : vehicles) {
        ZEVO_CarController* v = ref.Get();
        // An inactive car is skipped without being registered, so it is looked at again each frame
        // and gets its icon once it is switched on.
        if (!v || v->IsDestroyPending() || IsRegistered(v) || !v->object().activeInHierarchy()) continue;
        // Registered before the icon is made, so a car with its own icon, or one whose template is
        // not set, is not tried again every frame.
        registeredVehicles.push_back(v);
        // A vehicle whose template already carries its icon keeps that one.
        if (v->object().GetComponentInChildren<rw::MapItem>(true) ||
            v->object().GetComponentInChildren<KAMO_MinimapItem>(true))
            continue;
        std::shared_ptr<rw::ObjectTemplate> icon;
        // The player test comes first, so a player's car that also carries the police component
        // still gets the player icon.
        if (v == playerCar) icon = settings->minimapIconForPlayerVehicle;
        else if (v->GetComponent<KAMO_AI_Cop>()) icon = settings->minimapIconForPoliceVehicle;
        else icon = settings->minimapIconForOpponentVehicle;
        if (!icon) continue;
        rw::SpawnOptions opts;
        opts.parent = &v->transform();
        opts.worldPositionStays = false;
        rw::SceneObject* made = rw::Instantiate(*icon, opts);
        if (!made) continue;
        made->transform().SetLocalPosition(glm::vec3(0.0f));
        made->transform().SetLocalRotation(rw::Mathf::Identity());
        if (KAMO_MinimapItem* item = made->GetComponentInChildren<KAMO_MinimapItem>(true)) item->SetRoot(&v->object());
    }
}

void KAMO_MinimapManager::OnLateFrame() {
    if (!KAMO_Settings::Instance()->showMinimapIcons) return;
    KAMO_Minimap_Camera* cam = MinimapCamera();
    if (!cam) {
        // The key holds this object's id, so the message is not repeated every frame, yet a second
        // manager can still report its own missing camera.
        rw::Log::Once(rw::LogLevel::Error, "KAMO_MinimapManager camera " + std::to_string(object().InstanceId()),
                      "Minimap camera is not selected on the " + object().name() +
                          "! Please select the minimap camera if you're going to use it...");
        return;
    }
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    KAMO_Player* player = gm ? gm->player.Get() : nullptr;
    if (!player) return;
    // Only the yaw is taken from the player, so the map does not tilt when the car pitches or
    // rolls. Repeat wraps it into 0 to 360, so -30 becomes 330.
    const float heading = rw::Mathf::Repeat(player->transform().eulerAngles().y, 360.0f);
    rw::Transform& t = cam->transform();
    const glm::quat rot = rw::Mathf::Euler(90.0f, heading, 0.0f);
    t.SetPositionAndRotation(player->transform().position() + glm::vec3(0.0f, height, 0.0f), rot);
    // The offset is turned by the camera's rotation, so it follows the heading. At heading 0 the
    // camera's y axis lies along world z, so an offset of (0, 20, 0) shifts the camera 20 m along
    // z and leaves its height unchanged.
    t.SetPosition(t.position() + rot * positionOffset);
}
