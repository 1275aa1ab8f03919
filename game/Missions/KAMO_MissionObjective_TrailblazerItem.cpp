/*
 * Switches one cone between two states: an armed trigger on a kinematic body, and a solid dynamic
 * body once hit. Entering the trigger leads to Collide, which makes the switch and applies the
 * throw; Restart reverses it. The collided flag ties the two together and is what the mission
 * counts.
 */
#include "game/Missions/KAMO_MissionObjective_TrailblazerItem.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/physics/Physics.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Missions/KAMO_MissionHelpers.hpp"
#include "game/Player/KAMO_Player.hpp"

RW_REGISTER(KAMO_MissionObjective_TrailblazerItem, t) {
    t.Field("collisionClip", &KAMO_MissionObjective_TrailblazerItem::collisionClip);
    t.Field("collided", &KAMO_MissionObjective_TrailblazerItem::collided);
    t.Field("rigid", &KAMO_MissionObjective_TrailblazerItem::rigid);
    t.Field("col", &KAMO_MissionObjective_TrailblazerItem::col);
    t.Field("addSeconds", &KAMO_MissionObjective_TrailblazerItem::addSeconds);
    t.Field("seconds", &KAMO_MissionObjective_TrailblazerItem::seconds);
    t.Method("Restart", &KAMO_MissionObjective_TrailblazerItem::Restart);
}

void KAMO_MissionObjective_TrailblazerItem::FindParts() {
    // Fills empty references and leaves assigned ones alone.
    if (!rigid) rigid = GetComponent<rw::Rigidbody>();
    if (!col) col = GetComponentInChildren<rw::Collider>(true);
}

// The physics world takes a collider's trigger switch when the collider is
// added, so a switch re-adds an enabled collider.
void KAMO_MissionObjective_TrailblazerItem::SetTrigger(bool trigger) {
    rw::Collider* c = col.Get();
    if (!c || c->isTrigger == trigger) return;
    c->isTrigger = trigger;
    // A disabled collider just stores the new flag, since it must not be switched on here.
    if (c->enabled()) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
}

void KAMO_MissionObjective_TrailblazerItem::OnEnabled() {
    FindParts();
    Restart();
}

void KAMO_MissionObjective_TrailblazerItem::Restart() {
    // The mission also restarts inactive cones, which may not have looked up their parts through
    // OnEnabled yet.
    FindParts();
    SetTrigger(true);
    if (rw::Rigidbody* body = rigid.Get()) body->isKinematic = true;
    collided = false;
}

void KAMO_MissionObjective_TrailblazerItem::OnVolumeEnter(rw::Collider& other) {
    // One hit per run; further entries would throw the cone and add its seconds again.
    if (collided) return;
    KAMO_Player* player = kamo_missions::GameplayPlayerOf(other);
    if (!player) return;
    Collide(player->transform());
}

void KAMO_MissionObjective_TrailblazerItem::Collide(rw::Transform& playerTransform) {
    collided = true;
    kamo_missions::PlayOnce(object(), collisionClip);
    SetTrigger(false);
    if (rw::Rigidbody* body = rigid.Get()) {
        // Must come before the impulses, because a kinematic body doesn't respond to forces.
        body->isKinematic = false;
        body->AddForce(3.0f * glm::vec3(0, 1, 0), rw::ForceMode::Impulse);
        // Points from the car to the cone and grows with their distance: car at x = -2, cone at x
        // = 0 gives -2 * (-2 - 0) = +4 along x.
        body->AddForce(-2.0f * (playerTransform.position() - transform().position()), rw::ForceMode::Impulse);
    }
    if (addSeconds)
        if (KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance()) gm->AddTime(seconds);
}
