// The ears of the scene. Sound is heard from the enabled listener that was
// enabled last; with none, from the origin looking along +Z.
#pragma once

#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {

class AudioListener : public Component {
    RW_TYPE(AudioListener, Component)
public:
    // Master level of every source that does not ignore it (0..1).
    static float volume;
    // While set, every source that does not ignore the pause is held where it is.
    static bool pause;

    // The listener sound is heard from; null when no listener is enabled.
    static AudioListener* active();

    void OnEnabled() override;
    void OnDisabled() override;
    ~AudioListener() override;

private:
    static std::vector<AudioListener*>& Enabled();
};

}  // namespace rw
