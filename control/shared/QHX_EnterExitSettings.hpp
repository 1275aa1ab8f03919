// Tuning of entering and leaving vehicles: the settings asset "QHX_EnterExitSettings".
#pragma once

#include <memory>

#include "engine/core/Assets.hpp"

class QHX_EnterExitSettings : public rw::Asset {
    RW_TYPE(QHX_EnterExitSettings, rw::Asset)
public:
    bool keepEnginesAlive = true;       // engine state sent with "SetEngine" to a vehicle its driver leaves
    bool startStopEngine = true;        // start the engine on entering; send "SetEngine" on leaving
    float enterExitSpeedLimit = 20.0f;  // km/h, the driver may leave only at an absolute speed of at most this
    bool mobileController = false;      // the on-foot controls are the touch controls; the cursor is never locked
    bool autoLockMouseCursor = true;    // lock the cursor on foot and unlock it in a vehicle

    // The cached asset, else the one named "QHX_EnterExitSettings"; none when missing (the next call tries again).
    static std::shared_ptr<QHX_EnterExitSettings> Instance();
    // The asset, or built-in defaults (the keyboard path) with one warning per run when it is missing.
    static const QHX_EnterExitSettings& InstanceOrDefaults();
    // Forget the cached asset and the warning (tests).
    static void ResetInstance();
};
