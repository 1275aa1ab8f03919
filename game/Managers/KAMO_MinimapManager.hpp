// Keeps the heading-up minimap camera above the player's car and gives every
// listed vehicle its minimap icon (player, police or other) once.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/Base/AKAMO_Component.hpp"

class KAMO_Minimap_Camera;
class ZEVO_CarController;

class KAMO_MinimapManager : public AKAMO_Manager {
    RW_TYPE(KAMO_MinimapManager, AKAMO_Manager)
public:
    rw::Ref<KAMO_Minimap_Camera> minimapCamera;
    float height = 100.0f;                                        // m above the player
    glm::vec3 positionOffset{0.0f};                               // m, in the camera's own orientation
    std::vector<rw::Ref<ZEVO_CarController>> registeredVehicles;  // vehicles that already have an icon

    // The scene's minimap manager (cached); none when the scene has none.
    static KAMO_MinimapManager* Instance();
    // The cached camera, else one below the manager, else one made from the settings' template.
    KAMO_Minimap_Camera* MinimapCamera();
    // Authoring reset: gets or creates the minimap camera.
    void Reset();
    // Whether a vehicle already has its icon.
    bool IsRegistered(const ZEVO_CarController* vehicle) const;

    void OnFrame() override;
    void OnLateFrame() override;

private:
    static inline rw::Ref<KAMO_MinimapManager> instance;
};
