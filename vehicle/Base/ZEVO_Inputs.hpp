// The driver input record: what the player's devices, an AI driver or a replay
// ask of a vehicle this frame. Shared by reference (std::shared_ptr): every
// holder sees later writes into the same record.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Reflect.hpp"

class ZEVO_Inputs {
public:
    float throttleInput = 0.0f;   // 0..1 as delivered by the device
    float brakeInput = 0.0f;      // 0..1
    float steerInput = 0.0f;      // -1 (left) .. 1 (right)
    float handbrakeInput = 0.0f;  // 0..1
    float clutchInput = 0.0f;     // 0..1
    float nosInput = 0.0f;        // 0..1
    glm::vec2 mouseInput{0.0f};   // look input: mouse delta or stick value

    ZEVO_Inputs() = default;
    ZEVO_Inputs(float throttle, float brake, float steer, float handbrake, float clutch, float nos, float mouseX,
                float mouseY)
        : throttleInput(throttle),
          brakeInput(brake),
          steerInput(steer),
          handbrakeInput(handbrake),
          clutchInput(clutch),
          nosInput(nos),
          mouseInput(mouseX, mouseY) {}

    // Sets every value to 0.
    void Clear() { *this = ZEVO_Inputs(); }

    static void Reflect(rw::TypeBuilder<ZEVO_Inputs>& t) {
        t.Field("throttleInput", &ZEVO_Inputs::throttleInput);
        t.Field("brakeInput", &ZEVO_Inputs::brakeInput);
        t.Field("steerInput", &ZEVO_Inputs::steerInput);
        t.Field("handbrakeInput", &ZEVO_Inputs::handbrakeInput);
        t.Field("clutchInput", &ZEVO_Inputs::clutchInput);
        t.Field("nosInput", &ZEVO_Inputs::nosInput);
        t.Field("mouseInput", &ZEVO_Inputs::mouseInput);
    }
};

// How every holder keeps the record.
using ZEVO_InputsRef = std::shared_ptr<ZEVO_Inputs>;

inline ZEVO_InputsRef ZEVO_NewInputs() { return std::make_shared<ZEVO_Inputs>(); }
