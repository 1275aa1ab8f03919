// The gearbox module: gear ratios, the current gear and gear state, shifting by
// a timed routine (automatically by engine speed and per-gear target speeds, or
// on request), and the torque times the current ratio shared equally among the
// active differentials.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Routine.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Vehicle/ZEVO_Event_Output.hpp"
#include "vehicle/Vehicle/ZEVO_Output.hpp"

class ZEVO_Gearbox : public ZEVO_Component {
    RW_TYPE(ZEVO_Gearbox, ZEVO_Component)
public:
    class CurrentGearState {
    public:
        enum class GearState { Park, InReverseGear, Neutral, InForwardGear };
        GearState gearState = GearState::InForwardGear;
        static void Reflect(rw::TypeBuilder<CurrentGearState>& t);
    };
    using GearState = CurrentGearState::GearState;
    enum class TransmissionType { Manual, Automatic, Automatic_DNRP };
    enum class SemiAutomaticDNRPGear { D, N, R, P };

    ZEVO_Gearbox();
    ~ZEVO_Gearbox() override;

    bool overrideGear = false;  // held by OverrideGear; no shifting logic runs
    std::vector<float> gearRatios{4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f};
    std::vector<float> gearRPMs;  // filled by GearRPMs()
    int currentGear = 0;          // 0-based; 0 also in reverse
    float gearInput = 0.0f;       // 1 when a gear transmits, 0 in neutral and park
    bool forceToNGear = false;
    bool forceToRGear = false;
    CurrentGearState currentGearState;
    GearState defaultGearState = GearState::InForwardGear;
    std::vector<float> targetSpeeds;  // km/h per gear
    float shiftingTime = 0.2f;        // s
    bool shiftingNow = false;
    bool dontShiftTimer = true;
    float lastTimeShifted = 0.0f;       // 1 when a shift completes, counts down by the frame time (s)
    bool automaticTransmission = true;  // status for the HUD
    TransmissionType transmissionType = TransmissionType::Automatic;
    SemiAutomaticDNRPGear automaticGearSelector = SemiAutomaticDNRPGear::D;
    float shiftThreshold = 0.8f;      // fraction of the gear's target speed needed to shift up
    float shiftUpRPM = 5500.0f;       // rpm at which the automatic shifts up
    float shiftDownRPM = 2750.0f;     // rpm at which the automatic shifts down
    float receivedTorqueAsNM = 0.0f;  // N·m from the clutch this step
    float producedTorqueAsNM = 0.0f;  // N·m after the gear ratio
    ZEVO_Event_Output outputEvent;
    ZEVO_Output output;

    void OnFrame() override;
    void OnPhysicsStep() override;

    void ShiftUp();
    void ShiftDown();
    void ShiftReverse();
    void ShiftToN();
    void ShiftToGear(int gear);
    const std::vector<float>& FindTargetSpeed();
    const std::vector<float>& TargetSpeeds() { return FindTargetSpeed(); }
    const std::vector<float>& GearRPMs();
    int FindEligibleGear();
    void OverrideGear(int targetGear, float targetGearInput, GearState gearState);
    void DisableOverride();
    void ReceiveOutput(const ZEVO_Output& payload);
    void Reload() override;
    void InitGears(int totalGears);
    void AutomaticTransmission();
    void AutomaticTransmissionDNRP();

    // The ratio of a gear; 0 for a gear outside the list (an empty list is neutral).
    float GearRatio(int gear) const;
    int NumberOfGears() const { return static_cast<int>(gearRatios.size()); }
    bool IsShifting() const { return shiftingNow; }

    // --- pure helpers ---
    // maximumSpeed / ratio[i] × last ratio for every gear; 0 for a zero ratio.
    static void TargetSpeedsFor(float maximumSpeed, const std::vector<float>& ratios, std::vector<float>& out);
    // The first gear whose target speed is above the speed, else 0.
    static int EligibleGear(const std::vector<float>& targetSpeeds, float speed);
    // The authoring preset for a number of gears.
    static std::vector<float> GearPreset(int totalGears);

private:
    rw::Routine ShiftTo(int gear);
    rw::RoutineHandle shiftRoutine_;

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};

template <>
struct rw::EnumNames<ZEVO_Gearbox::GearState> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 4> names{"Park", "InReverseGear", "Neutral", "InForwardGear"};
};
template <>
struct rw::EnumNames<ZEVO_Gearbox::TransmissionType> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 3> names{"Manual", "Automatic", "Automatic_DNRP"};
};
template <>
struct rw::EnumNames<ZEVO_Gearbox::SemiAutomaticDNRPGear> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 4> names{"D", "N", "R", "P"};
};
