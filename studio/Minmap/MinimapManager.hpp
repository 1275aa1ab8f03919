// Keeps the render-texture minimap and the big map in step with the player:
// which map camera the minimap shows when the character gets in or out of a
// vehicle, the driven car's icon, the mission markers turning with the player,
// and the big map opened and closed by its buttons and its key.
#pragma once

#include <vector>

#include "engine/core/Event.hpp"
#include "engine/input/InputControls.hpp"
#include "engine/ui/Minimap.hpp"
#include "studio/Minmap/Bigmap.hpp"
#include "studio/Minmap/MinimapConfig.hpp"

class QHX_EnterExitPlayer;
class QHX_EnterExitVehicle;

class MinimapManager : public rw::Component {
    RW_TYPE(MinimapManager, rw::Component)
public:
    rw::Ref<rw::MapRenderer> minmapRenderer;  // the minimap
    rw::Ref<rw::MapRenderer> bigmapRenderer;  // the big map
    rw::Ref<rw::SceneObject> bigmapPanel;     // the big map's UI panel
    MinimapConfig config;
    rw::Ref<Bigmap> bigmap;
    rw::KeyCode bigmapKey = rw::KeyCode::M;  // opens the big map, and closes it again; None: no key

    void OnVehicleSpawned(QHX_EnterExitVehicle* vehicle);
    void OnEnterVehicle(QHX_EnterExitPlayer* player, QHX_EnterExitVehicle* vehicle);
    void OnExitVehicle(QHX_EnterExitPlayer* player, QHX_EnterExitVehicle* vehicle);
    // Shows the big map (true) or the minimap (false), centred on the player.
    void OpenBigmap(bool isOpen);
    // Whether the big map is shown.
    bool IsBigmapOpen() const;
    // The active character's object when it is switched on, else the vehicle it sits in; none without either.
    static rw::SceneObject* GetPlayerTransform();
    // Markers (map items on the layer "KAMO_Marker") follow their own rotation on the big map, else `item`'s.
    static void SetMarkerItems(rw::MapItem* item, bool isBigmap);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    std::vector<rw::ScopedSubscription> subscriptions_;  // the enter/exit events (static, outlive us)
    rw::Ref<rw::MapRenderer> boundRenderer_;             // the big map whose pointer events reach `bigmap`
    rw::SubscriptionId dragId_ = 0, clickId_ = 0;
};
