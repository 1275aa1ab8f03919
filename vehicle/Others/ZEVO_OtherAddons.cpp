#include "vehicle/Others/ZEVO_OtherAddons.hpp"

#include "ai/ZEVO_AI.hpp"
#include "vehicle/Others/ZEVO_Exhausts.hpp"
#include "vehicle/Others/ZEVO_WheelBlur.hpp"

RW_REGISTER(ZEVO_OtherAddons, t) {}

ZEVO_OtherAddons::ZEVO_OtherAddons() = default;
ZEVO_OtherAddons::~ZEVO_OtherAddons() = default;

ZEVO_AI* ZEVO_OtherAddons::AI() { return Find<ZEVO_AI>(ai_); }
void ZEVO_OtherAddons::AI(ZEVO_AI* value) { ai_ = value; }
ZEVO_Exhausts* ZEVO_OtherAddons::Exhausts() { return Find<ZEVO_Exhausts>(exhausts_); }
void ZEVO_OtherAddons::Exhausts(ZEVO_Exhausts* value) { exhausts_ = value; }
ZEVO_WheelBlur* ZEVO_OtherAddons::WheelBlur() { return Find<ZEVO_WheelBlur>(wheelBlur_); }
void ZEVO_OtherAddons::WheelBlur(ZEVO_WheelBlur* value) { wheelBlur_ = value; }
