/*
 * Eases two groups of lights toward on or off each frame, choosing the targets from the siren mode
 * and the engine clock alone.
 */
#include "vehicle/Others/ZEVO_PoliceLights.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"

RW_REGISTER(ZEVO_PoliceLights, t) {
    t.Field("sirenMode", &ZEVO_PoliceLights::sirenMode);
    t.Field("redLights", &ZEVO_PoliceLights::redLights);
    t.Field("blueLights", &ZEVO_PoliceLights::blueLights);
}

ZEVO_PoliceLights::ZEVO_PoliceLights() = default;
ZEVO_PoliceLights::~ZEVO_PoliceLights() = default;

void ZEVO_PoliceLights::SetSiren(bool state) { sirenMode = state ? SirenMode::On : SirenMode::Off; }

namespace {
void EaseAll(std::vector<rw::Ref<rw::Light>>& lights, float target, float k) {
    for (auto& ref : lights)
        if (rw::Light* l = ref.Get()) l->intensity += (target - l->intensity) * k;
}
}  // namespace

void ZEVO_PoliceLights::OnFrame() {
    // The blend reaches 1 at frames of 0.02 s or longer, where lights switch at once; a 0.01 s
    // frame covers half the remaining gap.
    const float k = std::clamp(rw::Time::deltaTime() * 50.0f, 0.0f, 1.0f);
    if (sirenMode == SirenMode::Off) {
        EaseAll(redLights, 0.0f, k);
        EaseAll(blueLights, 0.0f, k);
        return;
    }
    const double t = rw::Time::time();
    const long seconds = static_cast<long>(std::floor(t));
    const long twentieths = static_cast<long>(std::floor(t * 20.0));
    // Even seconds flash red and odd ones blue, in every third 0.05 s slot: 2.26 s lights red,
    // 3.01 s blue.
    if (seconds % 2 == 0 && twentieths % 3 == 0) {
        EaseAll(redLights, 1.0f, k);
        return;
    }
    EaseAll(redLights, 0.0f, k);
    EaseAll(blueLights, twentieths % 3 == 0 ? 1.0f : 0.0f, k);
}
