// Dim a light's lens flare with the viewing angle and the distance to the
// camera: KAMO_LensFlare against the vehicle camera, KAMO_HeskLensFlare
// against the engine's main camera.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Light;
class LensFlare;
}  // namespace rw

// The flare factor for a light seen from a camera: full `flareBrightness` straight
// along the light's axis, else fading linearly to nothing at 100° off-axis or 600 m.
float KAMO_FlareBrightness(const glm::vec3& lightPosition, const glm::vec3& lightForward,
                           const glm::vec3& cameraPosition, float flareBrightness);

class KAMO_LensFlare : public AKAMO_Component {
    RW_TYPE(KAMO_LensFlare, AKAMO_Component)
public:
    rw::Ref<rw::Light> _lightSource;         // the light on the same object
    rw::Ref<rw::LensFlare> lensFlare_Trund;  // the flare on the same object, found on creation
    float finalFlareBrightness = 0.0f;       // the last factor applied
    float flareBrightness = 1.5f;
    bool useCameraAngle = true;

    // The light on the same object, found on first use.
    rw::Light* LightSource();
    // Applies the angle and distance rule against the vehicle camera (one frame's step).
    void LensFlare_Trund();

    void OnCreated() override;
    void OnFrame() override;
};

class KAMO_HeskLensFlare : public rw::Component {
    RW_TYPE(KAMO_HeskLensFlare, rw::Component)
public:
    rw::Ref<rw::Light> _lightSource;         // the light on the same object
    rw::Ref<rw::LensFlare> lensFlare_Trund;  // the flare on the same object, found on creation
    float finalFlareBrightness = 0.0f;       // the last factor applied
    float flareBrightness = 1.5f;

    void OnCreated() override;
    void OnFrame() override;
};
