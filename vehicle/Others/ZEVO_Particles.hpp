// The vehicle's particle effects that follow its physics: spark bursts where
// the body hits something, sparks while it scrapes, sparks from a flat wheel
// rolling on its rim, and slip smoke or dust per ground under a sliding wheel.
// All emitters come from pools built once on start.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"

namespace rw {
class ParticleSystem;
struct Contact;
}  // namespace rw
class ZEVO_WheelCollider;
class ZEVO_WheelSlipParticles;

class ZEVO_Particles : public ZEVO_Component {
    RW_TYPE(ZEVO_Particles, ZEVO_Component)
public:
    // One wheel's slip emitters, one per ground material in list order.
    class WheelParticles {
    public:
        rw::Ref<ZEVO_WheelCollider> wheelCollider;
        std::vector<rw::Ref<ZEVO_WheelSlipParticles>> allWheelParticles;
        // Every emitter but index off; emitter index at slip scaled by the tyre's heat.
        void EnableParticleByIndex(int index, float slip, float temperature);
        // Every emitter off.
        void DisableParticles();
    };

    ZEVO_Particles();
    ~ZEVO_Particles() override;

    std::shared_ptr<rw::ObjectTemplate> contactSparkleTemplate;  // spark burst at a hit
    std::shared_ptr<rw::ObjectTemplate> scratchSparkleTemplate;  // sparks while scraping
    std::shared_ptr<rw::ObjectTemplate> wheelSparkleTemplate;    // sparks of a flat wheel
    int collisionFilter = -1;                                    // layers a scrape must touch
    std::vector<rw::Ref<rw::ParticleSystem>> contactSparkeList;
    std::vector<rw::Ref<rw::ParticleSystem>> scratchSparkeList;
    std::vector<rw::Ref<rw::ParticleSystem>> wheelSparkleList;
    std::vector<WheelParticles> wheelParticles;  // one entry per wheel
    int maximumContactSparkle = 5;               // size of the contact and scratch pools

    void OnStarted() override;
    void OnFrame() override;

    // Spark burst at the first contact point of a new collision.
    void OnCollision(const rw::Contact& collision);
    // Scrape sparks at the contact points of a lasting contact.
    void OnContactStay(const rw::Contact& collision);
    // Stops the scrape sparks.
    void OnContactEnd(const rw::Contact& collision);

private:
    // Sets an emitter's rate to its authored rate × multiplier.
    void SetRateMultiplier(rw::ParticleSystem& emitter, float multiplier);
    std::unordered_map<const rw::ParticleSystem*, float> authoredRate_;

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
