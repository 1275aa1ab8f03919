// A headless world with physics for the vehicle framework tests: frames are
// exactly one physics step, the real asset folder, a private data folder and
// fresh settings copies for every test.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "tests/support/PackageTestEnv.hpp"

namespace vehicletest {

class VehicleCoreTest : public ::testing::Test {
protected:
    rw::Engine engine{rwtest::HeadlessStepConfig()};
    rwtest::PackageTestEnv env_{{.dataDirPrefix = "roadwend_vehicle_core_"}};
    const std::filesystem::path& dataDir = env_.dataDir();

    void SetUp() override {
        env_.SetUp();
        env_.Attach(engine);
    }
    // The engine lives on until the fixture goes, so the assets stay loaded.
    void TearDown() override { env_.TearDown(); }

    void Steps(int n) { engine.RunFrames(static_cast<uint64_t>(n)); }

    rw::SceneObject* Floor() { return rwtest::MakeFloor(); }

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
