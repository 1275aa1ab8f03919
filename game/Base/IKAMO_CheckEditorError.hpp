// Setup checks that authoring tools run on a scene's game objects.
#pragma once

#include <optional>
#include <string>
#include <vector>

class IKAMO_CheckEditorError {
public:
    virtual ~IKAMO_CheckEditorError() = default;
    // The setup error texts, or none when there is no error.
    virtual std::optional<std::vector<std::string>> CheckErrors() = 0;
};
