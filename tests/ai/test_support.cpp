#include "tests/ai/AiWorld.hpp"

namespace aitest {
RW_REGISTER(MovingTarget, t) {}
}  // namespace aitest
