// Engine smoke of a damaged game vehicle: particles whose rate grows with the
// vehicle's damage above a limit.
#pragma once

#include <glm/glm.hpp>

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class ParticleSystem;
}
class AKAMO_Vehicle;

class KAMO_EngineSmoke : public AKAMO_Component {
    RW_TYPE(KAMO_EngineSmoke, AKAMO_Component)
public:
    rw::Ref<rw::ParticleSystem> engineSmokeParticle;
    rw::Ref<AKAMO_Vehicle> vehicle;              // found among the parents
    float damageLimit = 60.0f;                   // damage above which it smokes
    float minimumEmission = 10.0f;               // particles per second at the limit
    float maximumEmission = 100.0f;              // particles per second at damage 100
    glm::vec3 positionOffset{0.0f, 0.0f, 1.8f};  // m, local to the vehicle (the engine bay)

    // The particle rate for the vehicle's damage (the maximum without a vehicle).
    float EmissionRate();

    void OnCreated() override;
    void OnFrame() override;
};
