/*
 * Keeps the reported platform in one process-wide variable that tests can overwrite.
 */
#include "engine/services/Platform.hpp"

namespace rw {
namespace {
RuntimePlatform g_platform = RuntimePlatform::LinuxPlayer;
}

RuntimePlatform Application::platform() { return g_platform; }
void Application::SetPlatformForTests(RuntimePlatform p) { g_platform = p; }

}  // namespace rw
