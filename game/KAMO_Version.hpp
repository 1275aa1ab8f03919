// The game layer's version text.
#pragma once

class KAMO_Version {
public:
    static constexpr const char* version = "V4.1.2";
};
