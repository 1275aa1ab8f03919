// A vehicle's saved customization: paint, spoiler, siren, wheel, the four
// performance levels, four decals, neon and the suspension and colour tuning.
// Stored as one compact JSON object in the preference store under the
// customizer's saveFileName.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace rw {
class Component;
}

// Copies one customization manager's state into a loadout.
class IZEVO_LoadoutComponent {
public:
    virtual ~IZEVO_LoadoutComponent() = default;
    virtual void UpdateLoadout(rw::Component* component) = 0;
};

struct ZEVO_CustomizationData {
    bool initialized = false;                     // values were taken from or applied to a car
    float suspensionDistanceFront = 0.2f;         // m
    float suspensionDistanceRear = 0.2f;          // m
    float suspensionSpringForceFront = 55000.0f;  // N/m
    float suspensionSpringForceRear = 55000.0f;   // N/m
    float suspensionDamperFront = 3500.0f;        // N·s/m
    float suspensionDamperRear = 3500.0f;         // N·s/m
    float suspensionTargetFront = 0.5f;           // 0..1
    float suspensionTargetRear = 0.5f;            // 0..1
    float cambersFront = 0.0f;                    // degrees
    float cambersRear = 0.0f;                     // degrees
    float gearShiftingThreshold = 0.8f;
    float clutchThreshold = 0.1f;
    bool counterSteering = true;
    bool steeringLimiter = true;
    bool ABS = false;
    bool ESP = false;
    bool TCS = false;
    bool SH = false;
    bool NOS = false;
    bool revLimiter = false;
    bool automaticTransmission = false;
    glm::vec4 headlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 wheelSmokeColor{1.0f, 1.0f, 1.0f, 1.0f};

    ZEVO_CustomizationData() = default;
    // All 24 values in field order.
    ZEVO_CustomizationData(bool initialized, float suspensionDistanceFront, float suspensionDistanceRear,
                           float suspensionSpringForceFront, float suspensionSpringForceRear,
                           float suspensionDamperFront, float suspensionDamperRear, float suspensionTargetFront,
                           float suspensionTargetRear, float cambersFront, float cambersRear,
                           float gearShiftingThreshold, float clutchThreshold, bool counterSteering,
                           bool steeringLimiter, bool ABS, bool ESP, bool TCS, bool SH, bool NOS, bool revLimiter,
                           bool automaticTransmission, glm::vec4 headlightColor, glm::vec4 wheelSmokeColor);
};

class ZEVO_CustomizationLoadout : public IZEVO_LoadoutComponent {
public:
    glm::vec4 paint{1.0f, 1.0f, 1.0f, 0.0f};  // exactly (1, 1, 1, 0): never painted
    int spoiler = -1;
    int siren = -1;
    int wheel = -1;       // index into the changeable wheels; -1 the car's own
    int engineLevel = 0;  // 0..5
    int handlingLevel = 0;
    int brakeLevel = 0;
    int speedLevel = 0;
    int decalIndexFront = -1;
    int decalIndexBack = -1;
    int decalIndexLeft = -1;
    int decalIndexRight = -1;
    int neonIndex = -1;
    // Owned by the loadout; the tuning manager edits it in place.
    std::shared_ptr<ZEVO_CustomizationData> customizationData = std::make_shared<ZEVO_CustomizationData>();

    // Copies the state of one customization manager into the loadout; any other component changes nothing.
    void UpdateLoadout(rw::Component* component) override;

    // The stored form: one compact JSON object, keys in field order.
    std::string ToJsonText() const;
    // Reads stored text. Never throws: text that is not a JSON object gives
    // none; keys that are missing or of the wrong type, and non-finite
    // numbers, keep their defaults; negative spring and damper forces become
    // 0 and levels below 0 become 0.
    static std::shared_ptr<ZEVO_CustomizationLoadout> FromJsonText(const std::string& text);
};
