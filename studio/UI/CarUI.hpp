// The in-car gauge cluster: arcs for damage, felony, engine speed and fuel, a
// felony warning icon, and the speed and gear texts. Shown while the
// character sits in a vehicle; reads the player car's game state.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {
class Image;
class Text;
}  // namespace rw

class CarUI : public rw::Component {
    RW_TYPE(CarUI, rw::Component)
public:
    // Arc spans of the gauge images (fractions of their full circle).
    static constexpr float kSmallArc = 0.31f;  // damage, felony, fuel
    static constexpr float kRpmArc = 0.7004f;  // engine speed

    rw::Ref<rw::SceneObject> DamageLabel, FelonyLabel, SpeedometerLabel, GasLabel;
    rw::Ref<rw::Image> damageSliderImage, felonySliderImage, felonyIconImage, speedometerSliderImage, gasSliderImage;
    rw::Ref<rw::Text> speedText, gearText;  // each optional

    float damageSliderValue = 0.0f;       // 0..1
    float felonySliderValue = 0.0f;       // 0..1
    float speedometerSliderValue = 0.0f;  // 0..1 of the rev limit
    float gasSliderValue = 0.0f;          // 0..1 of the tank
    float rpm = 0.0f;                     // rpm, engine speed last shown

    float DamageSliderValue() const { return damageSliderValue; }
    void DamageSliderValue(float v);
    float FelonySliderValue() const { return felonySliderValue; }
    void FelonySliderValue(float v);
    float SpeedometerSliderValue() const { return speedometerSliderValue; }
    void SpeedometerSliderValue(float v);
    float GasSliderValue() const { return gasSliderValue; }
    void GasSliderValue(float v);

    // Each redraws one arc from its value.
    void SetDamageSliderProgress();
    void SetFelonySliderProgress();
    void SetSpeedometerSliderProgress();
    void SetGasSliderProgress();

    // The fill of an arc for a value: span × clamp(v, 0, 1); a negative or non-finite value gives `below`.
    static float ArcFill(float v, float span, float below);

    void OnCreated() override;
    void OnLateFrame() override;
};
