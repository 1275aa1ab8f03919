/*
 * Loads the settings asset once and shares it, with built-in defaults standing in while it is
 * missing.
 */
#include "control/shared/QHX_EnterExitSettings.hpp"

#include "engine/core/Log.hpp"

RW_REGISTER(QHX_EnterExitSettings, t) {
    t.Field("keepEnginesAlive", &QHX_EnterExitSettings::keepEnginesAlive);
    t.Field("startStopEngine", &QHX_EnterExitSettings::startStopEngine);
    t.Field("enterExitSpeedLimit", &QHX_EnterExitSettings::enterExitSpeedLimit);
    t.Field("mobileController", &QHX_EnterExitSettings::mobileController);
    t.Field("autoLockMouseCursor", &QHX_EnterExitSettings::autoLockMouseCursor);
}

namespace {
std::shared_ptr<QHX_EnterExitSettings> cached;
bool warned = false;
}  // namespace

std::shared_ptr<QHX_EnterExitSettings> QHX_EnterExitSettings::Instance() {
    // Only a successful load is kept, so an asset that becomes available later is picked up.
    if (!cached) cached = rw::Assets::Get<QHX_EnterExitSettings>("QHX_EnterExitSettings");
    return cached;
}

// The returned reference outlives the local pointer because cached also owns the asset.
// ResetInstance may end that, so fetch the settings again instead of storing the reference.
const QHX_EnterExitSettings& QHX_EnterExitSettings::InstanceOrDefaults() {
    if (auto s = Instance()) return *s;
    static const QHX_EnterExitSettings defaults;
    if (!warned) {
        warned = true;
        rw::Log::Warning("QHX_EnterExitSettings is missing: using the keyboard controls and the default values");
    }
    return defaults;
}

void QHX_EnterExitSettings::ResetInstance() {
    cached.reset();
    warned = false;
}
