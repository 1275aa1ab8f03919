// A mixer group: a named gain that sources are routed to. Groups nest; a
// source's level is multiplied by its group's gain and every parent's.
//   {"type": "AudioMixerGroup", "volume": 0.8, "parent": "Master"}
#pragma once

#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Assets.hpp"

namespace rw {

class AudioMixerGroup : public Asset {
    RW_TYPE(AudioMixerGroup, Asset)
public:
    float volume = 1.0f;  // linear gain, 0..1
    bool mute = false;
    std::shared_ptr<AudioMixerGroup> parent;  // none: straight to the output

    // A group made in code.
    static std::shared_ptr<AudioMixerGroup> Create(std::string name, float volume = 1.0f,
                                                   std::shared_ptr<AudioMixerGroup> parent = nullptr);
    // This group's gain times its parents' (0 when any of them is muted).
    float EffectiveVolume() const;
};

template <>
struct Codec<std::shared_ptr<AudioMixerGroup>> {
    static bool Read(const Json& j, std::shared_ptr<AudioMixerGroup>& v, LoadContext& ctx) {
        std::shared_ptr<Asset> a;
        if (!detail::ReadAssetRef(j, a, AudioMixerGroup::StaticType(), ctx)) return false;
        v = std::dynamic_pointer_cast<AudioMixerGroup>(a);
        return true;
    }
    static Json Write(const std::shared_ptr<AudioMixerGroup>& v, SaveContext& ctx) {
        return detail::WriteAssetRef(v, ctx);
    }
};

}  // namespace rw
