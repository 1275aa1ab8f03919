/*
 * Swaps map cameras, icons and marker rotation as the player changes between walking and driving,
 * and switches between the minimap and the big map. OnEnabled hooks the enter/exit events and the
 * big map's pointer events, and OnDisabled releases both. OpenBigmap serves the key as well as
 * callers that reach it by its registered name. It looks the player up on each call, so no player
 * is stored here, and the marker rotation in force is the one set by the latest SetMarkerItems
 * call.
 */
#include "studio/Minmap/MinimapManager.hpp"

#include "control/shared/QHX_EnterExit.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"

void MinimapConfig::Reflect(rw::TypeBuilder<MinimapConfig>& t) {
    t.Field("HumanIcon", &MinimapConfig::HumanIcon);
    t.Field("VehicleIcon", &MinimapConfig::VehicleIcon);
}

RW_REGISTER(MinimapManager, t) {
    t.Field("minmapRenderer", &MinimapManager::minmapRenderer);
    t.Field("bigmapRenderer", &MinimapManager::bigmapRenderer);
    t.Field("bigmapPanel", &MinimapManager::bigmapPanel);
    t.Field("config", &MinimapManager::config);
    t.Field("bigmap", &MinimapManager::bigmap);
    t.Field("bigmapKey", &MinimapManager::bigmapKey);
    t.Method("OpenBigmap", &MinimapManager::OpenBigmap);
}

namespace {
rw::MapItem* MapItemOf(rw::SceneObject& o) { return o.GetComponentInChildren<rw::MapItem>(true); }
rw::MapCamera* MapCameraOf(rw::SceneObject& o) { return o.GetComponentInChildren<rw::MapCamera>(true); }
}  // namespace

void MinimapManager::OnEnabled() {
    subscriptions_.emplace_back(QHX_EnterExitVehicle::OnQHXVehicleSpawned,
                                [this](QHX_EnterExitVehicle* v) { OnVehicleSpawned(v); });
    subscriptions_.emplace_back(QHX_EnterExitPlayer::OnQHXPlayerEnteredAVehicle,
                                [this](QHX_EnterExitPlayer* p, QHX_EnterExitVehicle* v) { OnEnterVehicle(p, v); });
    subscriptions_.emplace_back(QHX_EnterExitPlayer::OnQHXPlayerExitedFromAVehicle,
                                [this](QHX_EnterExitPlayer* p, QHX_EnterExitVehicle* v) { OnExitVehicle(p, v); });
    // The big map's pointer events pan its camera.
    if (rw::MapRenderer* big = bigmapRenderer.Get()) {
        // Remembers which renderer the two ids belong to, because bigmapRenderer may refer to
        // another one by the time OnDisabled runs.
        boundRenderer_ = big;
        dragId_ = big->onDragWorld.Subscribe([this](const glm::vec3& start, const glm::vec3& current) {
            // The reference is resolved at each event, so a Bigmap assigned or replaced after
            // subscribing is still reached.
            if (Bigmap* b = bigmap.Get()) b->OnDrag(start, current);
        });
        clickId_ = big->onClickWorld.Subscribe([this](const glm::vec3& at) {
            if (Bigmap* b = bigmap.Get()) b->OnClick(at);
        });
    }
}

void MinimapManager::OnDisabled() {
    // Destroying the scoped subscriptions ends them, so no handler that captured this object stays
    // registered on the static events.
    subscriptions_.clear();
    // The pointer subscriptions are plain ids and have to be removed by hand. If the renderer is
    // already gone there is nothing to remove them from.
    if (rw::MapRenderer* big = boundRenderer_.Get()) {
        big->onDragWorld.Unsubscribe(dragId_);
        big->onClickWorld.Unsubscribe(clickId_);
    }
    boundRenderer_.Reset();
}

void MinimapManager::OnFrame() {
    // The key inverts the state that IsBigmapOpen reports, so it also closes a big map that was
    // opened by a button.
    if (bigmapKey != rw::KeyCode::None && rw::Input::GetKeyDown(bigmapKey)) OpenBigmap(!IsBigmapOpen());
}

// A new vehicle starts with the icon for vehicles the player is not driving, and its map item
// turns with the vehicle itself. OnEnterVehicle replaces the icon when the player gets in.
void MinimapManager::OnVehicleSpawned(QHX_EnterExitVehicle* vehicle) {
    if (!vehicle) return;
    if (rw::MapItem* item = MapItemOf(vehicle->VehicleObject())) {
        item->icon = config.VehicleIcon;
        item->FollowRotation(&vehicle->VehicleObject());
    }
}

void MinimapManager::OnEnterVehicle(QHX_EnterExitPlayer*, QHX_EnterExitVehicle* vehicle) {
    if (!vehicle) return;
    rw::SceneObject& car = vehicle->VehicleObject();
    // A car without a map camera leaves the minimap on the camera it had; the icon and marker
    // steps below still run.
    if (rw::MapCamera* cam = MapCameraOf(car))
        if (rw::MapRenderer* mini = minmapRenderer.Get()) mini->SetMapCamera(cam);
    if (rw::MapItem* item = MapItemOf(car)) {
        item->icon = config.HumanIcon;
        SetMarkerItems(item, false);
    }
    // (The City's traffic drives fixed loops: it has no focus to move to the car.)
}

// The reverse of OnEnterVehicle: the minimap takes the character's camera, the car gets its
// ordinary icon back and the markers turn with the character. Player and vehicle are tested
// separately, so a null one skips only its own steps.
void MinimapManager::OnExitVehicle(QHX_EnterExitPlayer* player, QHX_EnterExitVehicle* vehicle) {
    if (player)
        if (rw::MapCamera* cam = MapCameraOf(player->object()))
            if (rw::MapRenderer* mini = minmapRenderer.Get()) mini->SetMapCamera(cam);
    if (vehicle)
        if (rw::MapItem* item = MapItemOf(vehicle->VehicleObject())) item->icon = config.VehicleIcon;
    if (player)
        if (rw::MapItem* item = MapItemOf(player->object())) SetMarkerItems(item, false);
    // (The City's traffic drives fixed loops: it has no focus to move to the character.)
}

bool MinimapManager::IsBigmapOpen() const {
    // The panel decides when there is one, and the renderer's object is only the fallback.
    // OpenBigmap gives both the same state; with neither assigned the answer is false.
    if (rw::SceneObject* panel = bigmapPanel.Get()) return panel->activeSelf();
    rw::MapRenderer* big = bigmapRenderer.Get();
    return big && big->object().activeSelf();
}

void MinimapManager::OpenBigmap(bool isOpen) {
    if (rw::MapRenderer* mini = minmapRenderer.Get()) mini->object().SetActive(!isOpen);
    if (rw::MapRenderer* big = bigmapRenderer.Get()) big->object().SetActive(isOpen);
    if (rw::SceneObject* panel = bigmapPanel.Get()) panel->SetActive(isOpen);
    // The views are already switched at this point, so the map opens and closes without a player
    // too; only the centring and the marker update are skipped.
    rw::SceneObject* target = GetPlayerTransform();
    if (!target) return;
    // Runs on opening and on closing alike, so a panned position is not kept from one opening to
    // the next while a player is found.
    if (Bigmap* b = bigmap.Get()) b->SetCameraTransform(target);
    if (rw::MapItem* item = MapItemOf(*target)) SetMarkerItems(item, isOpen);
}

rw::SceneObject* MinimapManager::GetPlayerTransform() {
    QHX_EnterExitManager* eem = QHX_EnterExitManager::Instance();
    QHX_EnterExitPlayer* active = eem ? eem->activePlayer.Get() : nullptr;
    if (!active) return nullptr;
    if (active->object().activeSelf()) return &active->object();
    if (QHX_EnterExitVehicle* v = active->inVehicle.Get()) return &v->VehicleObject();
    return nullptr;
}

void MinimapManager::SetMarkerItems(rw::MapItem* item, bool isBigmap) {
    if (!item) {
        rw::Log::Error("MinimapManager.SetMarkerItems: item is null");
        return;
    }
    const int markerLayer = rw::Layers::NameToLayer("KAMO_Marker");
    // A negative number means there is no such layer. No item could match it, so the search
    // through the scene is skipped.
    if (markerLayer < 0) return;
    // The markers are collected anew on each call and not cached, so a marker created later keeps
    // its own setting until the next call.
    for (rw::MapItem* marker : rw::FindObjectsOfType<rw::MapItem>(true)) {
        if (marker->object().layer() != markerLayer) continue;
        marker->FollowRotation(isBigmap ? nullptr : &item->object());
    }
}
