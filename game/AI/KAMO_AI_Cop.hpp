// A police car: chases the nearest player with felony 25 or more inside its
// detector radius, stands at the side of a slow player and fills the player's
// busting meter, runs its siren and light bar while chasing, and takes damage
// from hits.
#pragma once

#include <vector>

#include "game/Base/AKAMO_Vehicle.hpp"
#include "game/Player/KAMO_Player.hpp"

namespace rw {
class AudioSource;
}
class ZEVO_PoliceLights;

class KAMO_AI_Cop : public AKAMO_Vehicle {
    RW_TYPE(KAMO_AI_Cop, AKAMO_Vehicle)
public:
    std::vector<rw::Ref<KAMO_Player>> targetsInZone;  // players inside the detector radius
    float detectorRadius = 100.0f;                    // m, chase radius
    rw::Ref<KAMO_Player> targetChase;                 // the player being chased
    rw::Ref<ZEVO_PoliceLights> policeSiren;           // the light bar
    rw::Ref<rw::AudioSource> sirenAudio;              // the siren sound

    // A player is being chased.
    bool InPursue() const { return targetChase.Get() != nullptr; }
    // Refreshes the players in the zone and picks the one to chase.
    void CheckTargets();
    // Stops beside a slow chased player, and stands still without one.
    void Navigation();
    // Of the players with felony 25 or more, the one nearest to this car (none without one).
    KAMO_Player* GetClosestEnemy(const std::vector<KAMO_Player*>& enemies);
    // Makes the driver stop.
    void Stop();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnContactBegin(const rw::Contact& contact) override;

private:
    bool warnedNoSiren_ = false;
    bool warnedNoSirenAudio_ = false;
    void SwitchBarAndSmoke(bool on);
};
