#include "vehicle/Others/ZEVO_OtherAddons.hpp"

#include "ai/ZEVO_AI.hpp"

RW_REGISTER(ZEVO_OtherAddons, t) {}

ZEVO_OtherAddons::ZEVO_OtherAddons() = default;
ZEVO_OtherAddons::~ZEVO_OtherAddons() = default;

ZEVO_AI* ZEVO_OtherAddons::AI() { return Find<ZEVO_AI>(ai_); }
void ZEVO_OtherAddons::AI(ZEVO_AI* value) { ai_ = value; }
