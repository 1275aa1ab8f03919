// Internal: the live GL context, if any (the GL backend sets it).
#pragma once

#include <cstdint>

namespace rw::glctx {
// Generation number of the current GL context; 0 when there is none (headless).
uint64_t Generation();
// Called by the window when a context is made current (returns the new generation) or destroyed.
uint64_t BeginContext();
void EndContext();
}  // namespace rw::glctx
