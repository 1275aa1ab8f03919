/*
 * Puts its own record back whenever the car's input module holds another, then runs the script on
 * it.
 */
#include "tests/game/TestDriver.hpp"

#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

RW_REGISTER(GameTestDriver, t) { (void)t; }

void GameTestDriver::OnFrame() {
    ZEVO_CarController* c = car.Get();
    if (!c || !drive) return;
    if (ZEVO_Input* input = c->Inputs(); input && input->inputs != record) input->OverrideInputs(record);
    drive(*c, *record);
}
