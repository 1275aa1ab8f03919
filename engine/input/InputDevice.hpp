// An input device: a layout and the current state of its controls.
//
// Devices come from SDL (keyboard, mouse, game controllers, touch, the
// accelerometer), from a scripted input record, or from code (tests). Every
// change of a control goes through the input update at the start of a frame,
// in the order the changes were made, so several changes within one frame
// (a press and a release) each reach the actions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputControls.hpp"

namespace rw {

class Input;
namespace detail {
struct InputState;
}

class InputDevice {
public:
    InputDevice(int id, const InputLayout& layout, std::string name);

    // Unique for the process; never reused.
    int id() const { return id_; }
    const std::string& name() const { return name_; }
    const InputLayout& layout() const { return *layout_; }
    const std::string& layoutName() const { return layout_->name; }
    // True when the device's layout is `layoutName` or is based on it.
    bool IsA(std::string_view layoutName) const { return layout_->IsBasedOn(layoutName); }
    // Disabled devices keep their state but feed no action (sensors start disabled).
    bool enabled() const { return enabled_; }
    // True for devices made by code or an input script rather than by SDL.
    bool isVirtual() const { return sdlId_ < 0; }

    // Changes a Button or Axis control at the next input update; delta
    // controls (mouse delta, scroll) add up within the frame. A two-axis or
    // three-axis control takes its components. False (with an error) when the
    // device has no such control.
    bool SetControl(std::string_view controlPath, float value);
    bool SetVector2(std::string_view controlPath, glm::vec2 value);
    bool SetVector3(std::string_view controlPath, glm::vec3 value);

    // Current values (as of the last input update).
    float ReadFloat(std::string_view controlPath) const;
    glm::vec2 ReadVector2(std::string_view controlPath) const;
    glm::vec3 ReadVector3(std::string_view controlPath) const;
    // The value of a control: Button/Axis in x, vectors in x, y (, z).
    glm::vec3 Read(const InputControlDesc& control) const;
    float ReadSlot(int slot) const { return slot >= 0 && slot < static_cast<int>(state_.size()) ? state_[slot] : 0.0f; }

    // SDL's instance id of the device (-1 for virtual devices).
    int sdlId() const { return sdlId_; }
    void SetSdlId(int id) { sdlId_ = id; }

private:
    friend struct detail::InputState;
    friend class Input;
    bool QueueSlot(int slot, float value);
    int id_;
    const InputLayout* layout_;
    std::string name_;
    bool enabled_ = true;
    bool removed_ = false;
    int sdlId_ = -1;
    std::vector<float> state_;
    std::vector<float> deltaAccum_;
};

// Magnitude of a control value: |x| for one axis, the length for vectors.
float ControlMagnitude(const InputControlDesc& control, glm::vec3 value);

}  // namespace rw
