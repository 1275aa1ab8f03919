#include "ai/ZEVO_AI.hpp"

RW_REGISTER(ZEVO_AI, t) {}

ZEVO_AI::ZEVO_AI() = default;
ZEVO_AI::~ZEVO_AI() = default;

void ZEVO_AI::Reload() {}
