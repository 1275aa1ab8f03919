// Mission markers: a trigger volume connected to one mission objective whose
// entry by the player's car opens the studio's start-mission popup, with a
// floating label turned toward the viewer; and the garage marker, which sends
// the player back to the garage main menu after 3 seconds inside.
#pragma once

#include "game/Base/AKAMO_Component.hpp"

class AKAMO_Mission;
class KAMO_Player;
namespace rw {
class Collider;
}

class KAMO_Marker : public AKAMO_Component {
    RW_TYPE(KAMO_Marker, AKAMO_Component)
public:
    rw::Ref<AKAMO_Mission> connectedMission;  // the mission this marker offers (the progression may replace it)
    rw::Ref<rw::SceneObject> teleportPoint;   // where the finish sequence moves the car ("Teleport Point")
    rw::Ref<rw::SceneObject> UI;              // the label, turned toward the viewer (optional)

    // teleportPoint = the direct child named "Teleport Point" (none without one).
    void SetTeleportPoint();
    // Logs the missing connected mission; true when the marker has one.
    bool CheckConnectedMission() const;

    void OnCreated() override;
    void OnFrame() override;
    void OnVolumeEnter(rw::Collider& other) override;
    void OnVolumeExit(rw::Collider& other) override;

    static constexpr const char* kTeleportPointName = "Teleport Point";
};

class KAMO_Marker_Garage : public AKAMO_Component {
    RW_TYPE(KAMO_Marker_Garage, AKAMO_Component)
public:
    static constexpr float kGarageSeconds = 3.0f;  // s inside the volume before the main menu loads

    rw::Ref<KAMO_Player> targetPlayer;  // the last player that entered
    rw::Ref<rw::SceneObject> UI;        // the sign, turned toward the main camera (optional)

    void OnFrame() override;
    void OnVolumeEnter(rw::Collider& other) override;
    void OnVolumeExit(rw::Collider& other) override;
};

// Turns a label to the rotation of the camera the person looks through: the
// active character's own camera on foot, else its vehicle's camera.
void KAMO_FaceActiveCharacterCamera(rw::SceneObject& label);
