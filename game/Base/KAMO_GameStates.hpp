// The gameplay manager's game state. Paused is never entered: pausing is the time scale.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Reflect.hpp"

class KAMO_GameStates {
public:
    enum class GameState { Stopped = 0, Countdown = 1, Paused = 2, Started = 3 };
    // The enumerator's name ("Started"); "" for a value outside the enum.
    static std::string_view Name(GameState state);
};

// The kinds of mission (used by the authoring-time mission factory only).
class KAMO_GameModes {
public:
    enum class Mode { Race = 0, Trailblazer = 1, Pursuit = 2, Checkpoint = 3 };
};

template <>
struct rw::EnumNames<KAMO_GameStates::GameState> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 4> names{"Stopped", "Countdown", "Paused", "Started"};
};
