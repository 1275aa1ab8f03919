/*
 * Keeps the vehicle's lamp list and the switch states, and each frame derives the brake and
 * reverse switches from the root and advances the blink timer. Lamps enter through RegisterLight
 * or a full rebuild by GetAllLights, and the typed queries filter that list afresh on each call.
 * An entry can turn null when its lamp is destroyed, so the queries skip such entries and OnFrame
 * removes them.
 */
#include "vehicle/Vehicle/ZEVO_Lights.hpp"

#include "engine/core/Engine.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Light.hpp"

RW_REGISTER(ZEVO_Lights, t) {
    t.Field("lowBeamHeadlights", &ZEVO_Lights::lowBeamHeadlights);
    t.Field("highBeamHeadlights", &ZEVO_Lights::highBeamHeadlights);
    t.Field("indicatorsLeft", &ZEVO_Lights::indicatorsLeft);
    t.Field("indicatorsRight", &ZEVO_Lights::indicatorsRight);
    t.Field("indicatorsAll", &ZEVO_Lights::indicatorsAll);
    t.Field("highBeamWithLowBeamOnly", &ZEVO_Lights::highBeamWithLowBeamOnly);
}

ZEVO_Lights::ZEVO_Lights() = default;
ZEVO_Lights::~ZEVO_Lights() = default;

void ZEVO_Lights::RegisterInto(ZEVO_CarController& root) { root.Lights(this); }

// A lamp registered twice is listed once, but its type is still noted again. The two found flags
// are only ever raised here, not lowered.
void ZEVO_Lights::RegisterLight(ZEVO_Light* newLight) {
    if (!newLight) return;
    bool listed = false;
    for (const auto& l : lights) listed = listed || l.Get() == newLight;
    if (!listed) lights.emplace_back(newLight);
    if (newLight->lightType == ZEVO_Light::LightType::Headlight_HighBeam) highBeamLightFound = true;
    if (newLight->lightType == ZEVO_Light::LightType::Taillight) tailLightFound = true;
}

namespace {
// Keeps list order. The result holds plain pointers, so use it at once rather than store it across
// frames.
std::vector<ZEVO_Light*> OfTypes(const std::vector<rw::Ref<ZEVO_Light>>& lights, ZEVO_Light::LightType a,
                                 ZEVO_Light::LightType b) {
    std::vector<ZEVO_Light*> out;
    for (const auto& ref : lights)
        if (ZEVO_Light* l = ref.Get(); l && (l->lightType == a || l->lightType == b)) out.push_back(l);
    return out;
}
}  // namespace

std::vector<ZEVO_Light*> ZEVO_Lights::Headlights() const {
    return OfTypes(lights, ZEVO_Light::LightType::Headlight_LowBeam, ZEVO_Light::LightType::Headlight_HighBeam);
}
// Tail lights count as brake lights here.
std::vector<ZEVO_Light*> ZEVO_Lights::Brakelights() const {
    return OfTypes(lights, ZEVO_Light::LightType::Brakelight, ZEVO_Light::LightType::Taillight);
}
// One type is wanted, so it fills both filter places.
std::vector<ZEVO_Light*> ZEVO_Lights::Reverselights() const {
    return OfTypes(lights, ZEVO_Light::LightType::Reverselight, ZEVO_Light::LightType::Reverselight);
}
std::vector<ZEVO_Light*> ZEVO_Lights::Indicatorlights() const {
    return OfTypes(lights, ZEVO_Light::LightType::IndicatorLeftLight, ZEVO_Light::LightType::IndicatorRightLight);
}

void ZEVO_Lights::GetAllLights() {
    lights.clear();
    for (ZEVO_Light* l : GetComponentsInChildren<ZEVO_Light>(true)) lights.emplace_back(l);
}

// Restarts the blink phase only; the switches keep their state.
void ZEVO_Lights::Reload() { indicatorTimer = 0.0f; }

void ZEVO_Lights::OnFrame() {
    // Forget destroyed lamps; the entry that moves into a removed place is
    // looked at on the next frame.
    for (size_t i = 0; i < lights.size(); ++i)
        if (!lights[i].Get()) lights.erase(lights.begin() + static_cast<std::ptrdiff_t>(i));

    // Without a root both switches keep their last values.
    if (ZEVO_CarController* root = CarController()) {
        brakeLights = root->brakeInput_V >= 0.1f;
        reverseLights = root->reversingNow;
    }

    if (indicatorsLeft || indicatorsRight || indicatorsAll) {
        indicatorTimer += rw::Time::deltaTime();
        // The excess is dropped, not carried over: 0.98 + 0.03 gives 0, not 0.01.
        if (indicatorTimer >= 1.0f) indicatorTimer = 0.0f;
    } else {
        // The next indicator switched on thus starts a full cycle.
        indicatorTimer = 0.0f;
    }
}
