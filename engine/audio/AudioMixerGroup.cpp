/*
 * Reflects the mixer group's fields and works out the gain a source gets from its group by walking
 * up the parent chain.
 */
#include "engine/audio/AudioMixerGroup.hpp"

#include <algorithm>

namespace rw {

RW_REGISTER(AudioMixerGroup, t) {
    t.Field("volume", &AudioMixerGroup::volume);
    t.Field("mute", &AudioMixerGroup::mute);
    t.Field("parent", &AudioMixerGroup::parent);
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(std::string name, float volume,
                                                         std::shared_ptr<AudioMixerGroup> parent) {
    auto g = std::make_shared<AudioMixerGroup>();
    g->assetName = std::move(name);
    g->volume = volume;
    g->parent = std::move(parent);
    return g;
}

float AudioMixerGroup::EffectiveVolume() const {
    float gain = 1.0f;
    int depth = 0;
    // Clamping each volume means a group can only attenuate: 0.8 under a parent at 0.5 gives 0.4.
    // At most 16 groups count, this one included.
    for (const AudioMixerGroup* g = this; g && depth < 16; g = g->parent.get(), ++depth) {  // 16: cycle guard
        if (g->mute) return 0.0f;
        gain *= std::clamp(g->volume, 0.0f, 1.0f);
    }
    return gain;
}

}  // namespace rw
