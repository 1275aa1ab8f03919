// Reads the "inputActions" field of a settings asset that carries an action
// asset: the name of an InputActionAsset or one written inline.
#pragma once

#include <memory>
#include <string>

#include "engine/input/InputActions.hpp"

namespace rw {

// The action asset the field names or holds; none (with a warning naming the
// key) when the field is missing, unknown or of the wrong type.
std::shared_ptr<InputActionAsset> ReadInputActionsField(const Json& json, const std::string& ownerName,
                                                        LoadContext& ctx);

}  // namespace rw
