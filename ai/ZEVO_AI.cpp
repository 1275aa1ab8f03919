#include "ai/ZEVO_AI.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_AI, t) {}

ZEVO_AI::ZEVO_AI() = default;
ZEVO_AI::~ZEVO_AI() = default;

void ZEVO_AI::Reload() {}

void ZEVO_AI::RegisterInto(ZEVO_CarController& root) {
    if (ZEVO_OtherAddons* registry = ZEVO_OtherAddons::RegistryFor(root, *this)) registry->AI(this);
}
