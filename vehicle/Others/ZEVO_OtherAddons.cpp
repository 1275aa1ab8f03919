#include "vehicle/Others/ZEVO_OtherAddons.hpp"

#include "ai/ZEVO_AI.hpp"
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_Limiter.hpp"
#include "vehicle/Others/ZEVO_Nos.hpp"

RW_REGISTER(ZEVO_OtherAddons, t) {}

ZEVO_OtherAddons::ZEVO_OtherAddons() = default;
ZEVO_OtherAddons::~ZEVO_OtherAddons() = default;

ZEVO_AI* ZEVO_OtherAddons::AI() { return Find<ZEVO_AI>(ai_); }
void ZEVO_OtherAddons::AI(ZEVO_AI* value) { ai_ = value; }
ZEVO_Nos* ZEVO_OtherAddons::Nos() { return Find<ZEVO_Nos>(nos_); }
void ZEVO_OtherAddons::Nos(ZEVO_Nos* value) { nos_ = value; }
ZEVO_Limiter* ZEVO_OtherAddons::Limiter() { return Find<ZEVO_Limiter>(limiter_); }
void ZEVO_OtherAddons::Limiter(ZEVO_Limiter* value) { limiter_ = value; }
ZEVO_FuelTank* ZEVO_OtherAddons::FuelTank() { return Find<ZEVO_FuelTank>(fuelTank_); }
void ZEVO_OtherAddons::FuelTank(ZEVO_FuelTank* value) { fuelTank_ = value; }
