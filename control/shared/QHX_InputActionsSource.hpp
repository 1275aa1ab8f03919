// The settings asset "QHX_InputActions" that holds the on-foot action asset
// (map "Character"). A plain action asset stored under that name is accepted.
#pragma once

#include <memory>

#include "engine/core/Assets.hpp"
#include "engine/input/InputActions.hpp"

class QHX_InputActionsSource : public rw::Asset {
    RW_TYPE(QHX_InputActionsSource, rw::Asset)
public:
    std::shared_ptr<rw::InputActionAsset> inputActions;  // the on-foot action asset

    void Load(const rw::Json& json, rw::LoadContext& ctx) override;
    // The cached asset, else the one named "QHX_InputActions"; none when missing (the next call tries again).
    static std::shared_ptr<QHX_InputActionsSource> Instance();
    // Forget the cached asset (tests).
    static void ResetInstance();

private:
    static std::shared_ptr<QHX_InputActionsSource>& Cached();
};
