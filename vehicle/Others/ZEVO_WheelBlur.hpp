// Motion-blurred discs over the wheels: one copy of the settings' wheel-blur
// template per wheel, placed on the wheel and turned with its spin and
// steering, with the shader value "_BlurIntensity" following the wheel speed
// (full blur at 2000 rpm), smoothed over time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "vehicle/Base/ZEVO_Component.hpp"

namespace rw {
class Material;
class MeshRenderer;
}  // namespace rw
class ZEVO_WheelCollider;

class ZEVO_WheelBlur : public ZEVO_Component {
    RW_TYPE(ZEVO_WheelBlur, ZEVO_Component)
public:
    // One wheel's disc.
    class Wheel {
    public:
        rw::Ref<rw::MeshRenderer> blurredWheel;  // the copy's renderer
        rw::Ref<ZEVO_WheelCollider> wheelCollider;
        float wheelRPM = 0.0f;  // accumulated spin angle, degrees
        uint64_t blurMaterialId = 0;  // instance id of the material the blur value was last written to
        uint64_t blurVersion = 0;     // that material's version right after the write
        float blurWritten = 0.0f;     // the value written
    };

    ZEVO_WheelBlur();
    ~ZEVO_WheelBlur() override;

    std::vector<Wheel> wheelBlurRenderers;         // one entry per wheel
    std::shared_ptr<rw::Material> targetMaterial;  // when set, every disc draws with it
    glm::vec3 offset{0.1f, 0.0f, 0.0f};            // m, sideways from the wheel centre in this object's axes
    float scale = 0.06f;                           // uniform scale of the disc renderer
    float rotationSpeed = 0.25f;                   // accumulated wheel degrees → disc spin
    std::vector<float> blurIntensity;              // smoothed blur per wheel
    float smoothness = 20.0f;                      // smoothing rate, 1/s

    void OnStarted() override;
    void OnLateFrame() override;

    // Makes one disc per active wheel (after removing the old ones).
    void CreateRenderers();
    // Destroys every child object of this module.
    void DestroyRenderers();
    // Zero spin and blur, discs placed again (on every enable and disable).
    void Reload() override;
    // Places the discs on the models' bounds centres with their plain spin.
    void Toggle();

private:
    void WriteBlur(Wheel& entry, rw::Material& material, float intensity);
    void Place(Wheel& entry, const glm::vec3& at, float spinDegrees);

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
