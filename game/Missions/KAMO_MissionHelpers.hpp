// Small steps the mission objectives and their items and vehicles share: the
// player test of gates, cones and finish lines, the one-shot item sound, the
// mission vehicles' collision damage, health bar and smoke, and moving a
// vehicle back to its recorded start pose.
#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rw {
class AudioClip;
class Collider;
class SceneObject;
struct Contact;
}  // namespace rw
class AKAMO_Vehicle;
class KAMO_Player;

namespace kamo_missions {

// The gameplay manager's player when the collider belongs to its car (a KAMO_Player among its parents); else none.
KAMO_Player* GameplayPlayerOf(rw::Collider& other);
// Plays a clip once on the object: 2D, volume 1, not looping, gone when finished. Nothing without a clip.
void PlayOnce(rw::SceneObject& on, const std::shared_ptr<rw::AudioClip>& clip);
// A solid hit of 5 m/s or more adds impulse / 10000 × damageMP to a living vehicle; above 100 it is wrecked.
void ApplyContactDamage(AKAMO_Vehicle& vehicle, const rw::Contact& contact);
// Shows or hides the vehicle's health bar and engine smoke as the settings allow (hiding never builds them).
void ShowBarAndSmoke(AKAMO_Vehicle& vehicle, bool show);
// Puts a mission car's driver on the car's path from its closest waypoint and shows its bar and smoke;
// without a driver or a path it logs, switches the component off and returns false.
bool StartOnPath(AKAMO_Vehicle& vehicle);
// A recorded position counts unless it is the world origin (a length below 1e-5).
inline bool IsRecorded(const glm::vec3& p) { return glm::length(p) >= 1e-5f; }
// Keeps a mission car in its template's look: its customizers neither read nor write the player's loadout.
void KeepTemplateLook(rw::SceneObject& vehicle);
// Moves the vehicle's controller to a recorded pose; a pose recorded at the origin leaves it where it is.
void TransportToRecorded(AKAMO_Vehicle& vehicle, const glm::vec3& position, const glm::quat& rotation);

}  // namespace kamo_missions
