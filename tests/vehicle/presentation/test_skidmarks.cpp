// Skid-mark rings and their meshes, and the scene-wide service that feeds them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/render/Components.hpp"
#include "engine/render/Mesh.hpp"
#include "tests/vehicle/core/VehicleCoreTest.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_Skidmarks.hpp"
#include "vehicle/Others/ZEVO_SkidmarksManager.hpp"

namespace {

using vehicletest::VehicleCoreTest;
const glm::vec3 kUp(0, 1, 0);

class Skidmarks : public VehicleCoreTest {
protected:
    // Rebuilds on the main thread unless a test asks for the worker.
    void SetUp() override {
        VehicleCoreTest::SetUp();
        ZEVO_SceneManager::multithreadingSupported = false;
    }
    void TearDown() override {
        ZEVO_SceneManager::multithreadingSupported = false;
        VehicleCoreTest::TearDown();
    }
    ZEVO_Skidmarks* MakeMarks() {
        rw::SceneObject* o = rw::SceneObject::Create("Marks");
        o->SetActive(false);
        o->AddComponent<rw::MeshFilter>();
        o->AddComponent<rw::MeshRenderer>();
        auto* m = o->AddComponent<ZEVO_Skidmarks>();
        o->SetActive(true);
        return m;
    }
    // A straight strip along +Z from z0, one section per metre; returns the last index.
    static int Strip(ZEVO_Skidmarks& m, int sections, float z0 = 1.0f, float x = 0.0f) {
        int last = -1;
        for (int i = 0; i < sections; ++i)
            last = m.AddSkidMark({x, 0, z0 + static_cast<float>(i)}, kUp, 0.8f, 0.3f, last);
        return last;
    }
    static size_t Quads(ZEVO_Skidmarks& m) { return m.mesh ? m.mesh->vertexCount() / 4 : 0; }
    // Area of quad k of the mesh (0 for a degenerate one).
    static float QuadArea(ZEVO_Skidmarks& m, size_t k) {
        const auto& v = m.mesh->vertices();
        return glm::length(glm::cross(v[4 * k + 1] - v[4 * k], v[4 * k + 2] - v[4 * k]));
    }
};

TEST_F(Skidmarks, AStripDrawsOneQuadPerSegmentFromItsFirstSection) {
    ZEVO_Skidmarks* m = MakeMarks();
    EXPECT_EQ(Strip(*m, 3), 2);
    Steps(1);  // the rebuild runs after the frame
    ASSERT_EQ(Quads(*m), 2u);
    // The first segment has width too: its first edges sit around the first centre.
    for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(QuadArea(*m, k), 0.3f, 1e-4f) << k;
    const auto& v = m->mesh->vertices();
    EXPECT_NEAR(v[0].z, 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(v[0].x - v[1].x), 0.3f, 1e-5f);
    EXPECT_NEAR(v[0].y, m->groundOffset, 1e-6f);  // lifted off the ground
    EXPECT_FLOAT_EQ(m->mesh->colors()[0].a, 0.8f);
    EXPECT_EQ(m->mesh->GetTriangles(0).size(), 12u);
}

TEST_F(Skidmarks, TheRingWrapsAndDropsSegmentsWhosePredecessorIsGone) {
    ZEVO_Skidmarks* m = MakeMarks();
    Strip(*m, 1100);
    EXPECT_EQ(m->numMarks, 1100);
    Steps(1);
    // 1024 live sections (76..1099); only the oldest one's predecessor was overwritten.
    EXPECT_EQ(Quads(*m), 1023u);
    EXPECT_EQ(ZEVO_Skidmarks::Build(m->skidmarks, m->numMarks, m->maxMarks).vertices.size(), 4u * 1023u);
}

TEST_F(Skidmarks, SectionsThatCannotJoinTheirStrip) {
    ZEVO_Skidmarks* m = MakeMarks();
    const int last = Strip(*m, 3);  // indices 0..2, z = 1..3
    struct Row {
        const char* what;
        glm::vec3 pos, normal;
        float intensity;
        int lastIndex, expected;
    } rows[] = {
        {"closer than 0.2 m adds nothing", {0, 0, 3.15f}, kUp, 0.5f, last, last},
        {"negative intensity", {0, 0, 5}, kUp, -0.1f, last, -1},
        {"zero normal", {0, 0, 5}, {0, 0, 0}, 0.5f, last, -1},
        {"zero position", {0, 0, 0}, kUp, 0.5f, last, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(m->AddSkidMark(r.pos, r.normal, r.intensity, 0.3f, r.lastIndex), r.expected) << r.what;
    EXPECT_EQ(m->numMarks, 3);
    // Predecessors outside the live ring start a new strip instead of joining.
    for (int ahead : {4, 0, -100}) {
        const int stale = ahead == -100 ? -5 : m->numMarks + ahead;  // never added, not added yet, nonsense
        const int added = m->AddSkidMark({0, 0, 10.0f + static_cast<float>(m->numMarks)}, kUp, 0.5f, 0.3f, stale);
        ASSERT_GE(added, 0) << stale;
        EXPECT_EQ(m->skidmarks[static_cast<size_t>(added)].lastIndex, -1) << stale;
    }
    // Intensity above 1 is capped.
    const int capped = m->AddSkidMark({0, 0, 4}, kUp, 3.0f, 0.3f, last);
    EXPECT_FLOAT_EQ(m->skidmarks[static_cast<size_t>(capped)].intensity, 1.0f);
}

TEST_F(Skidmarks, AJumpOfTenMetresLeavesAGap) {
    ZEVO_Skidmarks* m = MakeMarks();
    int last = m->AddSkidMark({0, 0, 1}, kUp, 1, 0.3f, -1);
    last = m->AddSkidMark({0, 0, 2}, kUp, 1, 0.3f, last);
    m->AddSkidMark({0, 0, 12}, kUp, 1, 0.3f, last);  // a teleport
    Steps(1);
    ASSERT_EQ(Quads(*m), 2u);
    EXPECT_GT(QuadArea(*m, 0), 0.0f);
    EXPECT_EQ(QuadArea(*m, 1), 0.0f);
}

TEST_F(Skidmarks, CleaningEmptiesTheMeshAndRestartsTheRing) {
    ZEVO_Skidmarks* m = MakeMarks();
    const int last = Strip(*m, 5);
    Steps(1);
    ASSERT_EQ(Quads(*m), 4u);
    m->Clean();
    Steps(1);
    EXPECT_EQ(Quads(*m), 0u);
    // A wheel that still holds its old index starts a new strip at slot 0.
    EXPECT_EQ(m->AddSkidMark({0, 0, 20}, kUp, 1, 0.3f, last), 0);
    EXPECT_EQ(m->skidmarks[0].lastIndex, -1);
}

TEST_F(Skidmarks, TheWorkerBuildsFromASnapshotOfTheRing) {
    ZEVO_SceneManager::multithreadingSupported = true;
    ZEVO_Skidmarks* m = MakeMarks();
    const int last = Strip(*m, 4);
    Steps(1);  // starts the worker with the four sections
    EXPECT_TRUE(m->asyncDrawing);
    // Sections added while it runs are not in this build.
    Strip(*m, 6, 40.0f);
    EXPECT_EQ(last, 3);
    for (int i = 0; i < 200 && m->asyncDrawing; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        rw::MainThread::Pump();
    }
    ASSERT_FALSE(m->asyncDrawing);
    EXPECT_EQ(Quads(*m), 3u);
    // The next section brings them in.
    m->AddSkidMark({5, 0, 50}, kUp, 1, 0.3f, -1);
    Steps(1);
    for (int i = 0; i < 200 && m->asyncDrawing; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        rw::MainThread::Pump();
    }
    EXPECT_EQ(Quads(*m), 8u);
}

TEST_F(Skidmarks, DestroyingTheMeshDuringAWorkerBuildLeavesItAlone) {
    ZEVO_SceneManager::multithreadingSupported = true;
    ZEVO_Skidmarks* m = MakeMarks();
    Strip(*m, 50);
    Steps(1);
    ASSERT_TRUE(m->asyncDrawing);
    const rw::CancellationToken token = m->cancellationTokenSource->Token();
    rw::Object::Destroy(&m->object());
    engine.world().FlushDestroyed();  // gone before the build comes back
    EXPECT_TRUE(token.IsCancelled());
    rw::ThreadPool::Shared().Shutdown();  // the build has finished
    // Its continuation must not reach the destroyed mesh (the address sanitizer watches).
    rw::MainThread::Pump();
    Steps(1);
}

class SkidmarksService : public Skidmarks {};

TEST_F(SkidmarksService, OneMeshPerGroundAndWheelsOnTwoGroundsBothLayMarks) {
    ZEVO_SkidmarksManager* service = ZEVO_Singleton<ZEVO_SkidmarksManager>::Instance();
    ASSERT_EQ(service->skidmarks.size(), 3u);  // asphalt, grass, sand
    for (const auto& s : service->skidmarks) ASSERT_TRUE(s.Get());
    EXPECT_EQ(service->skidmarks[1]->object().name(), "Skidmarks_Grass_Ground_Grass");
    // Two wheels on different grounds take turns; each breaks only its own strip.
    int lastA = -1, lastB = -1, groundA = 0, groundB = 0;
    for (int i = 0; i < 6; ++i) {
        lastA = service->AddSkidMark({0, 0, 1.0f + i}, kUp, 1, 0.3f, lastA, 0, groundA);
        lastB = service->AddSkidMark({3, 0, 1.0f + i}, kUp, 1, 0.3f, lastB, 1, groundB);
    }
    EXPECT_EQ(service->skidmarks[0]->numMarks, 6);
    EXPECT_EQ(service->skidmarks[1]->numMarks, 5);  // its first call announced the change of ground
    EXPECT_EQ(service->skidmarksIndexes[1], 4);
    // An unknown ground adds nothing.
    for (int bad : {3, -1, 1000}) {
        int g = bad;
        EXPECT_EQ(service->AddSkidMark({0, 0, 9}, kUp, 1, 0.3f, -1, bad, g), -1) << bad;
    }
    service->CleanSkidmarks();
    for (const auto& s : service->skidmarks) EXPECT_EQ(s->numMarks, 0);
}

}  // namespace
