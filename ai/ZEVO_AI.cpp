#include "ai/ZEVO_AI.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_AI, t) {}

ZEVO_AI::ZEVO_AI() = default;
ZEVO_AI::~ZEVO_AI() = default;

void ZEVO_AI::Reload() {}

void ZEVO_AI::RegisterInto(ZEVO_CarController& root) {
    // Without an add-on registry the driver switches itself off silently.
    ZEVO_OtherAddons* registry = root.OtherAddonsManager();
    if (!registry) {
        SetEnabled(false);
        return;
    }
    registry->AI(this);
}
