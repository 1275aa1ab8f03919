// One exhaust pipe: smoke that follows the throttle at low speed, and
// backfire flames (with a flickering light and an optional lens flare) when
// the throttle is lifted near the rev limit or the nitrous is on.
#pragma once

#include <glm/glm.hpp>

#include "vehicle/Base/ZEVO_Component.hpp"

namespace rw {
class ParticleSystem;
class Light;
class LensFlare;
class Camera;
}  // namespace rw

class ZEVO_Exhaust : public ZEVO_Component {
    RW_TYPE(ZEVO_Exhaust, ZEVO_Component)
public:
    ZEVO_Exhaust();
    ~ZEVO_Exhaust() override;

    rw::Ref<rw::ParticleSystem> particle;    // smoke emitter on this object (its emission: `emission`)
    rw::Ref<rw::ParticleSystem> flame;       // flame emitter (authored; its emission: `subEmission`)
    rw::Ref<rw::Light> flameLight;           // first light below the object
    rw::Ref<rw::LensFlare> lensFlare_Trund;  // first lens flare below the object
    rw::Ref<rw::Camera> mainCam;             // refreshed every second
    bool flameOnCutOff = false;              // backfire when the throttle is lifted near the rev limit
    float flareBrightness = 1.0f;            // flare strength on the flare's axis
    float finalFlareBrightness = 0.0f;       // computed flare factor
    float flameTime = 0.0f;                  // s the current backfire has lasted
    glm::vec4 flameColor{1, 0, 0, 1};        // normal flame colour
    glm::vec4 boostFlameColor{0, 0, 1, 1};   // flame colour with nitrous
    float minEmission = 5.0f;                // smoke particles per second
    float maxEmission = 20.0f;
    float minSize = 1.0f;  // smoke start size, m
    float maxSize = 4.0f;
    float minSpeed = 0.1f;  // smoke start speed, m/s
    float maxSpeed = 1.0f;
    bool popping = false;  // a flame shows

    void OnStarted() override;
    void OnFrame() override;

    // Looks up the scene's main camera.
    void CheckMainCamera();
    // Smoke rate, speed and size from the throttle.
    void Smoke();
    // Backfire and nitrous flames.
    void Flame();
    // Flare strength from the camera's distance and angle.
    void LensFlare_Trund();

private:
    static void SetEmission(rw::ParticleSystem* p, bool on);
};
