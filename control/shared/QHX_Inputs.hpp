// The on-foot input record, shared by reference between the on-foot input
// manager and the character controllers.
#pragma once

#include <memory>

#include <glm/glm.hpp>

class QHX_Inputs {
public:
    float horizonalInput = 0.0f;  // sideways movement, -1 to 1
    float verticalInput = 0.0f;   // forward movement, -1 to 1
    glm::vec2 aim{0.0f};          // look delta: x turns, y pitches
    // Every value to 0.
    void Clear() { *this = QHX_Inputs(); }
};

using QHX_InputsRef = std::shared_ptr<QHX_Inputs>;
inline QHX_InputsRef QHX_NewInputs() { return std::make_shared<QHX_Inputs>(); }
