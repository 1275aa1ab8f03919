// A headless world with physics for the vehicle framework tests: frames are
// exactly one physics step, the real asset folder, a private data folder and
// fresh settings copies for every test.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Settings/ZEVO_ChangableWheels.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"

namespace vehicletest {

inline void ResetSettingsCaches() {
    ZEVO_RuntimeSettings::Clear();
    ZEVO_Settings::ResetInstance();
    ZEVO_GroundMaterials::ResetInstance();
    ZEVO_ChangableWheels::ResetInstance();
}

class VehicleCoreTest : public ::testing::Test {
protected:
    rw::Engine engine{rw::EngineConfig{.headless = true, .frameLength = 0.02f, .fixedDeltaTime = 0.02f}};
    std::filesystem::path dataDir;

    void SetUp() override {
        rw::Log::SetQuiet(true);
        rw::Log::ResetOnce();
        dataDir = std::filesystem::temp_directory_path() /
                  ("roadwend_vehicle_core_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        rw::DataDir::Set(dataDir);
        rw::Prefs::ResetForTests();
        rw::Assets::Clear();
        rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
        ResetSettingsCaches();
        rw::Time::SetFixedDeltaTime(0.02f);
        engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    }
    void TearDown() override {
        ResetSettingsCaches();
        rw::Log::SetQuiet(false);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void Steps(int n) { engine.RunFrames(static_cast<uint64_t>(n)); }

    rw::SceneObject* Floor() {
        rw::SceneObject* o = rw::SceneObject::Create("Floor");
        o->transform().SetPosition({0, -0.5f, 0});
        o->AddComponent<rw::BoxCollider>()->size = {400, 1, 400};
        return o;
    }

    // The minimal car template, spawned through the static API.
    ZEVO_CarController* SpawnCar(const glm::vec3& pos = {0, 0.6f, 0}, bool registerAsPlayer = false,
                                 bool controllable = true, bool engineRunning = true,
                                 const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
        return ZEVO::SpawnZEV("ZEVO_MinimalCar", pos, rot, registerAsPlayer, controllable, engineRunning);
    }

    static ZEVO_SceneManager* Manager() { return ZEVO_Singleton<ZEVO_SceneManager>::Instance(); }

    // An empty vehicle root built in code (no template): root with a rigid body.
    static rw::SceneObject* BareRoot(const std::string& name = "Car") {
        rw::SceneObject* root = rw::SceneObject::Create(name);
        root->SetActive(false);
        root->AddComponent<rw::Rigidbody>();
        root->AddComponent<ZEVO_CarController>();
        return root;
    }
    static rw::SceneObject* Child(rw::SceneObject* parent, const std::string& name, const glm::vec3& local = {}) {
        rw::SceneObject* o = rw::SceneObject::Create(name, &parent->transform());
        o->transform().SetLocalPosition(local);
        return o;
    }
};

}  // namespace vehicletest
