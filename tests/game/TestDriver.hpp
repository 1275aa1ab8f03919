// A scripted driver for game tests: every frame it hands the car's input module
// its own input record (overriding the player's) and lets `drive` fill it.
#pragma once

#include <functional>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "vehicle/Base/ZEVO_Inputs.hpp"

class ZEVO_CarController;

class GameTestDriver : public rw::Component {
    RW_TYPE(GameTestDriver, rw::Component)
public:
    std::function<void(ZEVO_CarController&, ZEVO_Inputs&)> drive;
    rw::Ref<ZEVO_CarController> car;
    ZEVO_InputsRef record = ZEVO_NewInputs();
    void OnFrame() override;
};
