// The settings asset that holds the action asset of the vehicle controls
// (maps "Vehicle", "Camera" and "Optional").
//
// File form: {"type": "ZEVO_InputActions", "inputActions": "<name of an InputActionAsset>"}
// or with the action asset inline: {"type": "ZEVO_InputActions", "inputActions": {"maps": [...]}}.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Assets.hpp"
#include "engine/input/InputActions.hpp"

class ZEVO_InputActions : public rw::Asset {
    RW_TYPE(ZEVO_InputActions, rw::Asset)
public:
    // The action asset of the vehicle controls (shared by every input hub).
    std::shared_ptr<rw::InputActionAsset> inputActions;

    void Load(const rw::Json& json, rw::LoadContext& ctx) override;

    // The cached asset, else the settings asset named "ZEVO_InputActions";
    // none when nothing of that kind loads (the next call tries again).
    // A plain action asset stored under that name is accepted and wrapped.
    static std::shared_ptr<ZEVO_InputActions> Instance();
    // Forget the cached asset (tests).
    static void ResetInstance();

private:
    static std::shared_ptr<ZEVO_InputActions>& Cached();
};
