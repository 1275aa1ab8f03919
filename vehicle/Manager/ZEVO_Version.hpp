// The vehicle package's version text.
#pragma once

class ZEVO_Version {
public:
    static constexpr const char* version = "1.0.0";
};
