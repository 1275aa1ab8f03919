// Add-on for the animated cockpit: turns the steering wheel with the steering,
// turns the engine-speed and speed needles and writes their numbers, and
// switches the interior lights with the low beams.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Reflect.hpp"
#include "engine/render/Components.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Visual_Dashboard : public ZEVO_Component {
    RW_TYPE(ZEVO_Visual_Dashboard, ZEVO_Component)
public:
    enum class SteeringWheelRotateAround { XAxis, YAxis, ZAxis };
    enum class RotateAround { X, Y, Z };

    // A needle turned by a value, with an optional text object showing it.
    struct RPMDial {
        rw::Ref<rw::SceneObject> dial;  // the needle
        float multiplier = 0.05f;       // needle degrees per unit
        RotateAround rotateAround = RotateAround::Z;
        glm::quat dialOrgRotation{1, 0, 0, 0};  // captured by Init
        rw::Ref<rw::SceneObject> text;          // receives "SetText" with the value ("F0")
        std::string textValue;                  // the last text written

        void Init();
        void Update(float value);
        static void Reflect(rw::TypeBuilder<RPMDial>& t);
    };

    struct InteriorLight {
        rw::Ref<rw::Light> lightSource;
        float intensity = 1.0f;
        rw::LightRenderMode renderMode = rw::LightRenderMode::Auto;

        void Init();
        void Update(bool state);
        static void Reflect(rw::TypeBuilder<InteriorLight>& t);
    };

    rw::Ref<rw::SceneObject> steeringWheel;
    glm::quat orgSteeringWheelRot{1, 0, 0, 0};  // the wheel's rest rotation (captured when zero)
    SteeringWheelRotateAround steeringWheelRotateAround = SteeringWheelRotateAround::ZAxis;
    float steeringAngleMultiplier = 3.0f;  // wheel degrees per degree of steer angle
    float steeringAngleSmoother = 5.0f;    // smoothing rate
    RPMDial rPMDial;
    RPMDial speedDial;
    std::vector<InteriorLight> interiorLights;

    void OnStarted() override;
    void OnFrame() override;
    void Reload() {}

    void SteeringWheel();
    void Dials();
    void Lights();

private:
    bool orgSteeringWheelRotCaptured_ = false;
};

template <>
struct rw::EnumNames<ZEVO_Visual_Dashboard::SteeringWheelRotateAround> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 3> names{"XAxis", "YAxis", "ZAxis"};
};
template <>
struct rw::EnumNames<ZEVO_Visual_Dashboard::RotateAround> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 3> names{"X", "Y", "Z"};
};
