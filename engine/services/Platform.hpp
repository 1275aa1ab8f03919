// The kind of platform the game runs on.
#pragma once

#include <array>
#include <string_view>

namespace rw {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
public:
    // The running platform (LinuxPlayer for this build, unless a test set another).
    static RuntimePlatform platform();
    // Pretends to run on another platform (tests); LinuxPlayer restores the real one.
    static void SetPlatformForTests(RuntimePlatform p);
};

}  // namespace rw
