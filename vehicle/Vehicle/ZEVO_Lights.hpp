// The vehicle's lights manager: the light switches (set by the input module
// and the game layer; brake and reverse lights follow the root every frame),
// the indicator blink timer and the list of the vehicle's lamps.
#pragma once

#include <vector>

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Light;

class ZEVO_Lights : public ZEVO_Component {
    RW_TYPE(ZEVO_Lights, ZEVO_Component)
public:
    ZEVO_Lights();
    ~ZEVO_Lights() override;

    std::vector<rw::Ref<ZEVO_Light>> lights;
    bool lowBeamHeadlights = false;
    bool highBeamHeadlights = false;
    bool brakeLights = false;    // derived every frame from the root's brake input
    bool reverseLights = false;  // derived every frame from the root's reversing state
    bool indicatorsLeft = false;
    bool indicatorsRight = false;
    bool indicatorsAll = false;
    float indicatorTimer = 0.0f;  // s, wraps at 1
    bool tailLightFound = false;
    bool highBeamLightFound = false;
    bool highBeamWithLowBeamOnly = false;  // a high beam shines only while the low beam is on

    // Lists the lamp once and notes high beams and tail lights.
    void RegisterLight(ZEVO_Light* newLight);
    std::vector<ZEVO_Light*> Headlights() const;
    std::vector<ZEVO_Light*> Brakelights() const;
    std::vector<ZEVO_Light*> Reverselights() const;
    std::vector<ZEVO_Light*> Indicatorlights() const;
    // Replaces the list by every lamp below the manager, inactive ones included.
    void GetAllLights();
    void Reload() override;

    void OnFrame() override;

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
