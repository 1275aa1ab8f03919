// Starts the analytics service and switches analytics collection on.
#pragma once

#include "engine/core/Reflect.hpp"

class LumetraInitalizer : public rw::Component {
    RW_TYPE(LumetraInitalizer, rw::Component)
public:
    // Checks the service's dependencies and, when they are available, switches collection on.
    void InitializeLumetra();

    void OnStarted() override;
};
