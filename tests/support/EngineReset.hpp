// The one reset that headless tests and benchmarks of the vehicle package start
// from: a quiet log, the real asset folder read afresh, fresh copies of the
// package's shared settings, a headless engine whose frames are one physics
// step, and the objects of a scene file built into it. No test framework here:
// the benchmarks use it too.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Settings/ZEVO_ChangableWheels.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"

namespace rwtest {

// Fresh copies of the vehicle package's shared settings and caches.
inline void ResetVehicleCaches() {
    ZEVO_RuntimeSettings::Clear();
    ZEVO_Settings::ResetInstance();
    ZEVO_GroundMaterials::ResetInstance();
    ZEVO_ChangableWheels::ResetInstance();
}

// A quiet log, the asset folder read afresh from the source tree, fresh caches.
inline void ResetEngineState() {
    rw::Log::SetQuiet(true);
    rw::Assets::Clear();
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    ResetVehicleCaches();
}

// A headless engine whose frames are exactly one 0.02 s physics step, with a physics world.
inline std::unique_ptr<rw::Engine> MakeStepEngine() {
    auto engine = std::make_unique<rw::Engine>(rw::EngineConfig{.headless = true, .frameLength = 0.02f});
    engine->AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    return engine;
}

// Builds the objects of a scene asset into the running engine, leaving out the
// one named `skip`; `loaded` hears each object's name and its loader warnings.
// False when the scene is missing.
inline bool BuildSceneObjects(const char* scene, std::string_view skip = {},
                              const std::function<void(const std::string&, int)>& loaded = {}) {
    auto path = rw::Assets::PathOf(scene);
    if (!path) return false;
    std::ifstream in(*path);
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("objects")) return false;
    for (const auto& d : j["objects"]) {
        const std::string name = d.value("name", "?");
        if (!skip.empty() && name == skip) continue;
        rw::LoadContext ctx(path->string());
        rw::BuildObject(d, ctx, nullptr);
        if (loaded) loaded(name, ctx.warnings());
    }
    return true;
}

}  // namespace rwtest
