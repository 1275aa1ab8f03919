// Collision damage: dents through the vertex octree, the next-frame application on
// worker tasks or the main thread, wheel, light and part damage, repair, and the
// stored damage state.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Mesh.hpp"
#include "tests/vehicle/core/VehicleCoreTest.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_DetachablePart.hpp"
#include "vehicle/Others/ZEVO_WheelBlur.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"
#include "vehicle/Vehicle/ZEVO_Light.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

namespace vehicletest {
namespace {

// A flat panel of (n+1)² vertices across x, y in [-1, 1] at z = 1 (the car's nose).
std::shared_ptr<rw::Mesh> Panel(int n = 40) {
    // The vertices are laid out row by row. With the default n of 40 there are 41 * 41 = 1681 of
    // them, 0.05 apart, and index 1681 / 2 = 840 is row 20, column 20: the exact centre (0, 0, 1).
    // Tests rely on that, so n must stay even, and it must be above zero because it is a divisor.
    auto mesh = std::make_shared<rw::Mesh>();
    std::vector<glm::vec3> v;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) v.emplace_back(-1.0f + 2.0f * x / n, -1.0f + 2.0f * y / n, 1.0f);
    mesh->SetVertices(v);
    mesh->RecalculateBounds();
    return mesh;
}

// The contact has a single point and an impulse along z. The tests hand it straight to the damage
// module, so no physics collision has to be staged.
rw::Contact HitAt(const glm::vec3& world, float impulseNs) {
    rw::Contact c;
    c.impulse = {0, 0, impulseNs};
    rw::ContactPoint p;
    p.point = world;
    c.contacts.push_back(p);
    return c;
}

// The largest distance between same-index vertices (infinite for a size mismatch).
float MaxDiff(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    // Infinity makes a comparison with zero fail, and keeps a waiting Drain from taking two lists
    // of different length for equal. Two empty lists give 0.
    if (a.size() != b.size()) return INFINITY;
    float worst = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, glm::length(a[i] - b[i]));
    return worst;
}
float MaxDiff(const std::vector<std::vector<glm::vec3>>& a, const std::vector<std::vector<glm::vec3>>& b) {
    if (a.size() != b.size()) return INFINITY;
    float worst = 0.0f;
    // A size mismatch in one mesh carries through as infinity, so it cannot be hidden by other
    // meshes that agree.
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, MaxDiff(a[i], b[i]));
    return worst;
}

// Runs the main-thread continuations until done() holds (or 10 s pass), then
// until the workers have gone quiet.
template <class F>
void Drain(F done) {
    // The time limit keeps a condition that is never met from hanging the test run. Running out of
    // time is not reported, so callers check the condition again afterwards.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        // Continuations posted for the main thread run only when this thread pumps them; sleeping
        // alone would leave the condition unmet.
        rw::MainThread::Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Thirty idle passes in a row are required, and one continuation or one queued task starts the
    // count again. With 200 microseconds of sleep per pass that is at least 6 ms of silence, and
    // the loop gives up after 5000 passes.
    int quiet = 0;
    for (int i = 0; i < 5000 && quiet < 30; ++i) {
        const size_t ran = rw::MainThread::Pump();
        quiet = (ran == 0 && rw::ThreadPool::Shared().Queued() == 0) ? quiet + 1 : 0;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

class DamageTest : public VehicleCoreTest {
protected:
    void TearDown() override {
        // The flag is static and outlives a test. Resetting it here also covers a test that stops
        // early on a failed assertion, which would otherwise leave the next one running on
        // workers.
        ZEVO_SceneManager::multithreadingSupported = false;
        VehicleCoreTest::TearDown();
    }

    // The members are plain pointers into the scene and own nothing, so they hold only as long as
    // the root does.
    struct Car {
        rw::SceneObject* root;
        ZEVO_Damage* damage;
        rw::MeshFilter* body;
    };
    // A bare root with a damage module and one panel body, set up by a first frame.
    Car PanelCar(const glm::vec3& at = {0, 0, 0}) {
        rw::SceneObject* root = BareRoot();
        root->transform().SetPosition(at);
        // Without gravity the root stays where it was put, so world positions of hits keep
        // matching the same points on the panel.
        root->GetComponent<rw::Rigidbody>()->useGravity = false;
        auto* damage = Child(root, "Damage")->AddComponent<ZEVO_Damage>();
        // Zero turns the reach limit off, so the dents follow the falloff alone. The clamping test
        // sets a limit of its own.
        damage->maximumDamage = 0.0f;
        rw::SceneObject* body = Child(root, "Body");
        auto* filter = body->AddComponent<rw::MeshFilter>();
        filter->SetSharedMesh(Panel());
        body->AddComponent<rw::MeshRenderer>();
        // The root is activated only after the panel is attached, so the module finds the body
        // when the first frame sets it up.
        root->SetActive(true);
        Steps(1);
        return {root, damage, filter};
    }
    // This returns a reference to the live vertices. A test that wants the earlier shape must copy
    // it, or it would compare the mesh with itself.
    static const std::vector<glm::vec3>& Verts(const Car& c) { return c.body->mesh()->vertices(); }
};

TEST_F(DamageTest, AHitDentsTheVerticesWithinTheRadiusByTheFalloffAndNoOthers) {
    Car car = PanelCar({5, 0, 0});
    const std::vector<glm::vec3> before = Verts(car);
    ASSERT_EQ(car.damage->meshFilters.size(), 1u);
    const glm::vec3 c(0.2f, 0.1f, 1.0f);  // body-local and root-local alike

    // 3000 N·s scales below the minimum: nothing, not even the flags.
    car.damage->OnCollision(HitAt(car.root->transform().TransformPoint(c), 3000.0f));
    EXPECT_FALSE(car.damage->deformingNow);
    EXPECT_TRUE(car.damage->repaired);

    // 150,000 N·s counts as the maximum 10.
    car.damage->OnCollision(HitAt(car.root->transform().TransformPoint(c), 150000.0f));
    EXPECT_TRUE(car.damage->deformingNow);
    EXPECT_FALSE(car.damage->repaired);
    EXPECT_EQ(Verts(car), before) << "the mesh changes only in the next frame";
    Steps(1);
    EXPECT_TRUE(car.damage->deformed);

    const glm::vec3 dir = glm::normalize(c);
    // The radius is read from the module, so the expected values follow its setting instead of
    // repeating it.
    const float r = car.damage->deformationRadius;
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const float d = glm::length(c - before[i]);
        // The push runs from the hit point toward the root's origin, whatever the direction of the
        // impulse. A vertex right at the hit moves 1 * 10 / 10 = 1 unit, one at half the radius
        // moves 0.5, and one beyond the radius must not move.
        const glm::vec3 expect = d > r ? before[i] : before[i] - dir * (1.0f - d / r) * 10.0f * (1.0f / 10.0f);
        ASSERT_NEAR(glm::length(Verts(car)[i] - expect), 0.0f, 1e-5f) << i;
        if (d < r) ++moved;
    }
    // This guards against an empty proof: with a tiny radius the expected shape would equal the
    // old one and the loop would pass without a dent.
    EXPECT_GT(moved, 100);
}

TEST_F(DamageTest, MaximumDamageClampsEveryVertexToItsReach) {
    Car car = PanelCar();
    car.damage->maximumDamage = 0.3f;
    // Four hits arrive before a single frame runs, so they add up in the pending shape, and the
    // limit has to hold for the sum rather than for each hit.
    for (int i = 0; i < 4; ++i) car.damage->OnCollision(HitAt({0, 0, 1}, 100000.0f));
    Steps(1);
    const auto& orig = car.damage->originalMeshData[0].meshVerts;
    float worst = 0.0f;
    for (size_t i = 0; i < orig.size(); ++i) worst = std::max(worst, glm::length(Verts(car)[i] - orig[i]));
    // The worst vertex must sit at the limit itself. A smaller value would mean that the clamp was
    // never reached, a larger one that it leaked.
    EXPECT_NEAR(worst, 0.3f, 1e-4f);
}

TEST_F(DamageTest, TheOctreeFindsTheSameVertexAsABruteForceScan) {
    // The fixed seed gives the same points on each run with the same standard library.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    std::vector<glm::vec3> verts(12000);
    // Halving y keeps the points inside the box given to the tree, which reaches only from -1 to 1
    // on that axis.
    for (auto& v : verts) v = {u(rng), u(rng) * 0.5f, u(rng)};
    glm::vec3 mn(-2, -1, -2), mx(2, 1, 2);
    ZEVO_Octree tree(rw::Bounds::FromMinMax(mn, mx));
    for (const auto& v : verts) tree.Insert(v);
    ASSERT_FALSE(tree.root.IsLeaf()) << "more than 5000 vertices split the root";
    for (int q = 0; q < 200; ++q) {
        // Here y is not halved, so some query points lie outside the tree's box and the search
        // must still find the true nearest vertex.
        const glm::vec3 p(u(rng), u(rng), u(rng));
        glm::vec3 best = verts[0];
        for (const auto& v : verts)
            if (glm::dot(v - p, v - p) < glm::dot(best - p, best - p)) best = v;
        ASSERT_EQ(tree.FindNearestVertex(p, nullptr), best) << q;
    }
    // A vertex on the face shared by two children goes to the lower-numbered one.
    ZEVO_Octree split(rw::Bounds::FromMinMax(mn, mx));
    // A single vertex would not make the root split, so it is divided by hand. The test point then
    // lies in the upper half of x and y and exactly on the middle plane of z.
    split.Subdivide(split.root);
    split.Insert({0.5f, 0.5f, 0.0f});
    EXPECT_EQ((*split.root.children)[3].vertices.size(), 1u);
    // An empty tree answers with (0, 0, 0), which a caller cannot tell from a real vertex at the
    // origin.
    EXPECT_EQ(ZEVO_Octree(rw::Bounds()).FindNearestVertex({1, 2, 3}, nullptr), glm::vec3(0.0f));
}

TEST_F(DamageTest, WorkerAndSameThreadApplicationGiveTheSameVertices) {
    // Car a applies on the main thread, car b on worker tasks; collisions keep
    // arriving at b while its workers dent (the latest shape must still win).
    Car a = PanelCar();
    Car b = PanelCar();
    const glm::vec3 hits[] = {{0, 0, 1}, {0.3f, 0.2f, 1}, {-0.4f, -0.1f, 1}, {0.1f, 0.5f, 1}};
    for (const glm::vec3& h : hits) {
        a.damage->OnCollision(HitAt(h, 40000.0f));
        // The Raw method applies the dent on the calling thread before it returns, so car a is the
        // finished reference for car b. Both routes are called directly here, without the
        // multithreading flag.
        a.damage->CheckDamageRaw();
        b.damage->OnCollision(HitAt(h, 40000.0f));
        b.damage->CheckDamage();
        rw::MainThread::Pump();  // maybe nothing finished yet: the next hit lands mid-loop
    }
    // One more check after the last hit picks up a shape that changed while the workers were still
    // busy with an earlier one.
    b.damage->CheckDamage();
    Drain([&] { return MaxDiff(Verts(a), Verts(b)) == 0.0f; });
    // Drain may have run out of time without saying so, so the result is checked here.
    EXPECT_EQ(MaxDiff(Verts(a), Verts(b)), 0.0f);

    // Repair through both routes restores the original exactly.
    a.damage->repaired = false;
    a.damage->repairNow = true;
    a.damage->CheckRepairRaw();
    b.damage->repaired = false;
    b.damage->repairNow = true;
    b.damage->CheckRepair();
    Drain([&] { return b.damage->repaired && MaxDiff(Verts(b), b.damage->originalMeshData[0].meshVerts) == 0.0f; });
    // The difference must be exactly zero, which holds when the original vertices are copied back
    // and not when the dents are subtracted again.
    EXPECT_EQ(MaxDiff(Verts(a), a.damage->originalMeshData[0].meshVerts), 0.0f);
    EXPECT_EQ(MaxDiff(Verts(b), b.damage->originalMeshData[0].meshVerts), 0.0f);
    EXPECT_TRUE(b.damage->repaired);
    // A finished repair clears its request, so the next damage is not undone at once.
    EXPECT_FALSE(b.damage->repairNow);
}

TEST_F(DamageTest, ReloadDropsAPendingDentWhichTheNextHitApplies) {
    Car car = PanelCar();
    const auto before = Verts(car);
    car.damage->OnCollision(HitAt({0, 0, 1}, 40000.0f));
    // Reload drops the request to apply the dent but leaves the dented vertices in the pending
    // shape.
    car.damage->Reload();
    Steps(1);
    EXPECT_EQ(MaxDiff(Verts(car), before), 0.0f);
    car.damage->OnCollision(HitAt({0.5f, 0, 1}, 40000.0f));
    Steps(1);
    // The mesh takes over the whole pending shape and not just the newest hit, which is how the
    // first dent reappears.
    EXPECT_EQ(MaxDiff(Verts(car), car.damage->damagedMeshData[0].meshVerts), 0.0f);
    // This index is the centre of the panel, where the first hit landed.
    EXPECT_LT(Verts(car)[before.size() / 2].z, 1.0f) << "the first dent is there too";
}

TEST_F(DamageTest, TheDentFollowsTheHolderFrameAndRunTimeObjectsAreNotCollected) {
    // A body turned half round: the dent still goes into the car, not out of it.
    rw::SceneObject* root = BareRoot();
    root->GetComponent<rw::Rigidbody>()->useGravity = false;
    auto* damage = Child(root, "Damage")->AddComponent<ZEVO_Damage>();
    damage->maximumDamage = 0.0f;
    rw::SceneObject* body = Child(root, "Body");
    // Half a turn about y maps (x, y, z) to (-x, y, -z), so the root's and the body's z directions
    // are opposite.
    body->transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    auto* filter = body->AddComponent<rw::MeshFilter>();
    filter->SetSharedMesh(Panel());  // its z = 1 face now lies at root z = -1
    body->AddComponent<rw::MeshRenderer>();
    root->SetActive(true);
    Steps(1);
    // In the root's frame the push from this point goes along +z, which is -z for the turned body.
    // Applied without the conversion it would move the centre vertex beyond z = 1 instead of below
    // 0.5.
    damage->OnCollision(HitAt({0, 0, -1}, 75000.0f));
    Steps(1);
    const auto& v = filter->mesh()->vertices();
    const glm::vec3 centre = v[v.size() / 2];
    EXPECT_LT(centre.z, 0.5f) << "pushed toward the body's centre in its own frame";
}

TEST_F(DamageTest, PartsWeakenByTheirDistanceThenDetachAndRepairPutsThemBack) {
    rw::SceneObject* root = BareRoot();
    auto* damage = Child(root, "Damage")->AddComponent<ZEVO_Damage>();
    rw::SceneObject* hoodObject = Child(root, "Hood", {0, 0.3f, 1.5f});
    auto* hoodBody = hoodObject->AddComponent<rw::Rigidbody>();
    hoodBody->mass = 10;
    hoodBody->useGravity = false;
    hoodObject->AddComponent<rw::BoxCollider>()->size = {1.5f, 0.05f, 1.0f};
    auto* joint = hoodObject->AddComponent<rw::ConfigurableJoint>();
    joint->connectedBody = root->GetComponent<rw::Rigidbody>();
    auto* hood = hoodObject->AddComponent<ZEVO_DetachablePart>();
    hood->partType = ZEVO_DetachablePart::DetachablePartType::Hood;
    // A part without colliders of its own takes the plain impulse by its position.
    rw::SceneObject* trimObject = Child(root, "Trim", {0, 0, -2.0f});
    trimObject->AddComponent<rw::Rigidbody>()->useGravity = false;
    trimObject->AddComponent<rw::ConfigurableJoint>()->connectedBody = root->GetComponent<rw::Rigidbody>();
    auto* bare = trimObject->AddComponent<ZEVO_DetachablePart>();
    bare->partType = ZEVO_DetachablePart::DetachablePartType::Other;
    root->SetActive(true);
    // The root is made kinematic before the first step, so the distances between hits and parts
    // below stay as they were set up.
    root->GetComponent<rw::Rigidbody>()->isKinematic = true;
    Steps(1);
    ASSERT_EQ(damage->parts.size(), 2u);
    // The next lines take the first collider of the list, so an empty one must stop the test here.
    ASSERT_FALSE(hood->partColliders.empty());

    // Exactly partDamageRadius (1 m) beyond the hood's box: half the weighted value.
    const rw::PhysicsBounds box = hood->partColliders.front()->bounds();
    // The extra 0.9999 keeps the hit just inside the radius. At that edge the weight is one half,
    // so the hood loses 25 and is left with 75, while a hit inside the box takes the full 50.
    damage->OnCollision(HitAt({box.center.x, box.center.y, box.max().z + 0.9999f}, 75000.0f));
    EXPECT_NEAR(hood->strength, 75.0f, 0.01f);
    damage->OnCollision(HitAt(box.center, 75000.0f));
    EXPECT_NEAR(hood->strength, 25.0f, 0.01f);
    EXPECT_FALSE(hood->broken);
    // The hood has 25 left and a direct hit costs 50, so this one breaks it.
    damage->OnCollision(HitAt(box.center, 75000.0f));
    EXPECT_TRUE(hood->broken);

    const float trimBefore = bare->strength;
    damage->OnCollision(HitAt({0, 0, -3.0f}, 75000.0f));  // exactly 1 m away: outside
    EXPECT_EQ(bare->strength, trimBefore);
    // This point is half a metre from the trim's position at z = -2, well inside the radius.
    damage->OnCollision(HitAt({0, 0, -2.5f}, 75000.0f));
    EXPECT_LT(bare->strength, trimBefore);

    damage->repaired = false;
    damage->repairNow = true;
    Steps(1);
    EXPECT_FALSE(hood->broken);
    EXPECT_EQ(hood->strength, hood->orgStrength);
    // The trim was weakened but is not expected to be broken; repair must restore the strength of
    // such a part as well.
    EXPECT_EQ(bare->strength, bare->orgStrength);
}

// ---------------------------------------------------------------------------
// The full hatchback: wheels, lights, repair, stored state.

class HatchbackDamageTest : public DamageTest {
protected:
    // Both pointers refer to objects of the scene and are filled anew by SetUp for each test.
    ZEVO_CarController* car = nullptr;
    ZEVO_Damage* damage = nullptr;

    void SetUp() override {
        DamageTest::SetUp();
        // The car hangs 20 m up, with no floor created and gravity switched off below, so the
        // damage comes from the hits the tests hand in.
        car = ZEVO::SpawnZEV("Roadwend_Hatchback", {0, 20, 0}, glm::quat(1, 0, 0, 0), false, false, false);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use car
        // and damage without checking them again.
        ASSERT_NE(car, nullptr);
        car->GetComponent<rw::Rigidbody>()->useGravity = false;
        Steps(1);
        damage = car->Damage();
        ASSERT_NE(damage, nullptr);
        ASSERT_TRUE(damage->initialized);
        ASSERT_FALSE(damage->meshFilters.empty());
        // There is one stored pose for each wheel. The tests use the same index for the stored
        // poses and for the car's list of wheels.
        ASSERT_EQ(damage->originalWheelData.size(), car->AllWheelColliders().size());
    }
    void Hit(const glm::vec3& world, float ns = 75000.0f) { damage->OnCollision(HitAt(world, ns)); }
    // The vertices are copied in the order of the module's mesh list, so two snapshots can be
    // compared mesh by mesh as long as that list does not change.
    std::vector<std::vector<glm::vec3>> Meshes() {
        std::vector<std::vector<glm::vec3>> out;
        for (auto& m : damage->meshFilters) out.push_back(m->mesh()->vertices());
        return out;
    }
};

TEST_F(HatchbackDamageTest, WheelsMoveThenDetachAndRepairRestoresMeshesWheelsAndLights) {
    const auto meshes = Meshes();
    ZEVO_WheelCollider* wheel = car->AllWheelColliders()[0].Get();
    const glm::vec3 localBefore = wheel->transform().localPosition();
    const glm::quat rotBefore = wheel->transform().localRotation();
    // The point on the collider nearest to a spot 3 m to the left lies on the wheel itself, so the
    // hit takes effect at no distance and with full weight.
    const glm::vec3 at = wheel->WheelCollider()->ClosestPoint(wheel->transform().position() + glm::vec3(-3, 0, 0));

    Hit(at);
    // The stored pose moves at the moment of the hit; the wheel's transform follows in the next
    // frame. That is why the same contact point can be reused for the later hits.
    const float first = glm::length(damage->damagedWheelData[0].wheelPosition - localBefore);
    EXPECT_NEAR(first, 1.0f / 3.0f, 0.02f) << "the maximum impulse moves a touching wheel a third of a metre";
    EXPECT_TRUE(wheel->WheelCollider()->enabled());
    // With about a third of a metre per hit, two hits reach roughly 0.67 m and stay under 0.75 m;
    // the third gets to about 1 m.
    Hit(at);
    Hit(at);
    EXPECT_FALSE(wheel->WheelCollider()->enabled()) << "pushed past 0.75 m it detaches";

    // A headlight takes the hit at its own place.
    ZEVO_Light* lamp = nullptr;
    // The car was spawned without rotation, so a larger world z means nearer the nose, and the
    // first light found there is used.
    for (auto& l : damage->lights)
        if (l && l->transform().position().z > car->transform().position().z) {
            lamp = l.Get();
            break;
        }
    ASSERT_NE(lamp, nullptr);
    Hit(lamp->transform().position());
    EXPECT_TRUE(lamp->broken);
    Steps(1);
    EXPECT_GT(MaxDiff(Meshes(), meshes), 0.01f);
    EXPECT_EQ(wheel->transform().localPosition(), damage->damagedWheelData[0].wheelPosition);

    damage->repaired = false;
    damage->repairNow = true;
    Steps(1);
    EXPECT_EQ(MaxDiff(Meshes(), meshes), 0.0f);
    // The pose must come back exactly, including the rotation, although the wheel had been
    // detached.
    EXPECT_EQ(wheel->transform().localPosition(), localBefore);
    EXPECT_EQ(wheel->transform().localRotation(), rotBefore);
    EXPECT_TRUE(wheel->WheelCollider()->enabled());
    EXPECT_FALSE(lamp->broken);
    EXPECT_TRUE(damage->repaired);

    // Only repairNow on an undamaged car does nothing.
    damage->repairNow = true;
    Steps(1);
    // The request stays set, because an undamaged car does not take it up.
    EXPECT_TRUE(damage->repairNow);
}

TEST_F(HatchbackDamageTest, WheelsPairByIdentityAndRunTimeDiscsAreNotDented) {
    // The module's own list in another order (and one short): each wheel still
    // moves its own stored pose.
    std::reverse(damage->wheels.begin(), damage->wheels.end());
    // The module's list now runs backwards and starts with the wheel before the last. With four
    // wheels the car's first wheel sits at place 2, so pairing by place would move the wrong
    // stored pose.
    damage->wheels.erase(damage->wheels.begin());  // the last wheel leaves the list
    const auto& all = car->AllWheelColliders();
    ZEVO_WheelCollider* first = all.front().Get();
    const auto before = damage->damagedWheelData;
    // The weaker impulse is enough to show a shift.
    Hit(first->WheelCollider()->ClosestPoint(first->transform().position() + glm::vec3(-3, 0, 0)), 30000.0f);
    EXPECT_GT(glm::length(damage->damagedWheelData[0].wheelPosition - before[0].wheelPosition), 0.01f);
    // The wheel taken out of the list must keep its stored pose, and the record must not slide up
    // to close the gap.
    EXPECT_EQ(damage->damagedWheelData.back().wheelPosition, before.back().wheelPosition);

    // The blur discs the wheel-blur add-on creates are not among the dented meshes.
    int discs = 0;
    for (ZEVO_WheelBlur* blur : car->object().GetComponentsInChildren<ZEVO_WheelBlur>(true))
        for (const auto& entry : blur->wheelBlurRenderers) {
            rw::MeshRenderer* r = entry.blurredWheel.Get();
            if (!r) continue;
            ++discs;
            // The two components are of different types, so they are compared by the object they
            // sit on.
            for (const auto& m : damage->meshFilters) EXPECT_NE(&m->object(), &r->object());
        }
    // Without a single disc the loops above would have checked nothing.
    EXPECT_GT(discs, 0);
}

TEST_F(HatchbackDamageTest, SavedDamageLoadsBackAndRepairsToTheOriginal) {
    // One capture spans the whole test, so the second save is recognised by a message count of 2.
    rw::LogCapture log;
    const auto meshes = Meshes();
    damage->saveName = "";
    Hit(car->transform().TransformPoint({0.3f, 0.6f, 2.0f}));
    Steps(1);
    const auto dented = Meshes();
    const auto wheelsDamaged = damage->damagedWheelData;
    damage->Save();
    EXPECT_TRUE(rw::Prefs::HasKey("_DamageData"));
    EXPECT_TRUE(log.Contains("Damage Saved For Roadwend_Hatchback"));

    // The car is repaired first, so that the dents seen after Load can only have come from the
    // store.
    damage->repaired = false;
    damage->repairNow = true;
    Steps(1);
    ASSERT_EQ(MaxDiff(Meshes(), meshes), 0.0f);

    damage->Load();
    // On the main thread the load reaches the meshes before it returns; no frame is run in
    // between.
    EXPECT_EQ(MaxDiff(Meshes(), dented), 0.0f);
    EXPECT_FALSE(damage->repaired);
    EXPECT_TRUE(log.Contains("Damage data loaded on vehicle named: Roadwend_Hatchback"));
    for (size_t i = 0; i < wheelsDamaged.size(); ++i)
        EXPECT_EQ(damage->damagedWheelData[i].wheelPosition, wheelsDamaged[i].wheelPosition);

    // A load marks the car damaged: a bare repairNow repairs it.
    damage->repairNow = true;
    Steps(1);
    EXPECT_EQ(MaxDiff(Meshes(), meshes), 0.0f);

    // The same round trip through the worker routines.
    Hit(car->transform().TransformPoint({-0.3f, 0.6f, 2.0f}));
    Steps(1);
    const auto dented2 = Meshes();
    ZEVO_SceneManager::multithreadingSupported = true;
    damage->Save();
    // The repair must wait until the save has reported. Otherwise it could restore the shape while
    // the worker is still writing the dented one.
    Drain([&] { return log.Count("Damage Saved For Roadwend_Hatchback") == 2; });
    damage->repaired = false;
    damage->repairNow = true;
    Steps(1);
    // On the workers a repair may need longer than the one frame above, so the test waits until
    // the meshes have their original shape.
    Drain([&] { return MaxDiff(Meshes(), meshes) == 0.0f; });
    ASSERT_EQ(MaxDiff(Meshes(), meshes), 0.0f);
    damage->Load();
    Drain([&] { return MaxDiff(Meshes(), dented2) == 0.0f; });
    EXPECT_EQ(MaxDiff(Meshes(), dented2), 0.0f);
}

TEST_F(HatchbackDamageTest, BadOrMismatchedStoredDamageChangesNothing) {
    damage->saveName = "Bad";
    Hit(car->transform().TransformPoint({0.3f, 0.6f, 2.0f}));
    Steps(1);
    damage->Save();
    const std::string good = rw::Prefs::GetString("Bad_DamageData");
    // The same record with one mesh fewer, one vertex fewer, one wheel fewer, a
    // non-finite number, a wrong type, cut short, deep nesting.
    rw::Json j = rw::Json::parse(good);
    rw::Json fewerMeshes = j;
    // The mesh is removed from both lists, so the record agrees with itself and only the
    // comparison with the car can reject it.
    fewerMeshes["originalMeshData"].erase(0);
    fewerMeshes["damagedMeshData"].erase(0);
    rw::Json fewerVerts = j;
    fewerVerts["damagedMeshData"][0]["meshVerts"].erase(0);
    rw::Json fewerWheels = j;
    fewerWheels["damagedWheelData"].erase(0);
    rw::Json wrongType = j;
    wrongType["damagedMeshData"][0]["meshVerts"][0]["x"] = "far";
    std::string huge = good;
    const size_t x = huge.find("\"x\":");
    // The old number becomes the value of an added key, so the syntax stays valid: "x":0.5 turns
    // into "x":1e999,"q":0.5. What is left to refuse is a number beyond the range of a double.
    huge.replace(x, 4, "\"x\":1e999,\"q\":");
    const std::string texts[] = {fewerMeshes.dump(),
                                 fewerVerts.dump(),
                                 fewerWheels.dump(),
                                 wrongType.dump(),
                                 huge,
                                 good.substr(0, good.size() / 2),
                                 std::string(5000, '[') + std::string(5000, ']'),
                                 "null",
                                 "{}"};
    // The snapshot is of the dented car, so a rejected load must also leave existing damage alone
    // and not fall back to the original shape.
    const auto meshes = Meshes();
    const auto wheels = damage->damagedWheelData;
    // The records go through the main-thread route and then the worker route, which must refuse
    // them alike.
    for (bool worker : {false, true}) {
        ZEVO_SceneManager::multithreadingSupported = worker;
        for (const std::string& t : texts) {
            // A new capture for each text keeps the message of an earlier one from satisfying this
            // check.
            rw::LogCapture log;
            rw::Prefs::SetString("Bad_DamageData", t);
            // A load that succeeds marks the car as damaged, so starting from true makes a wrongly
            // accepted record visible.
            damage->repaired = true;
            damage->Load();
            Drain([&] { return log.Contains("Damage data couldn't found"); });
            EXPECT_TRUE(log.Contains("Damage data couldn't found on the vehicle named: Roadwend_Hatchback!"))
                << t.substr(0, 60);
            EXPECT_TRUE(damage->repaired) << t.substr(0, 60);
            EXPECT_EQ(MaxDiff(Meshes(), meshes), 0.0f);
            EXPECT_EQ(damage->damagedWheelData.size(), wheels.size());
        }
    }
    // A key never written: the same message, nothing changed.
    ZEVO_SceneManager::multithreadingSupported = false;
    rw::LogCapture log;
    // Delete removes the key, so the load that follows finds nothing stored under this name.
    damage->Delete();
    damage->Load();
    EXPECT_TRUE(log.Contains("Damage data couldn't found on the vehicle named: Roadwend_Hatchback!"));
    EXPECT_EQ(MaxDiff(Meshes(), meshes), 0.0f);
}


// ---------------------------------------------------------------------------
// The shipped car templates: body panels that hold while driving, come off
// under a hard hit and are put back by repair.

class TemplatePanelsTest : public DamageTest {};

TEST_F(TemplatePanelsTest, EveryCarsPanelsHoldWhileDrivingThenDetachAndRepairPutsThemBack) {
    Floor();
    for (const char* name : {"Roadwend_Police", "Roadwend_Hatchback", "Roadwend_Van", "Roadwend_Coupe", "Roadwend_Pickup"}) {
        SCOPED_TRACE(name);
        ZEVO_CarController* car = ZEVO::SpawnZEV(name, {0, 0.3f, 0}, glm::quat(1, 0, 0, 0), false, true, true);
        ASSERT_NE(car, nullptr);
        Steps(1);
        ZEVO_Damage* damage = car->Damage();
        ASSERT_NE(damage, nullptr);
        // The parts are looked up by object name, so names must be unique within a car; a second
        // part of the same name would replace the first.
        std::map<std::string, ZEVO_DetachablePart*> parts;
        for (auto& ref : damage->parts)
            if (ZEVO_DetachablePart* p = ref.Get()) parts[p->object().name()] = p;
        // The lookups further down use the map's index operator, which would add a null pointer
        // for a missing name. This check stops the test before that can happen.
        for (const char* part : {"Hood", "Trunk", "Door_L", "Door_R", "Bumper_F", "Bumper_R"})
            ASSERT_TRUE(parts.count(part)) << part;
        size_t bodyVertices = 0;
        for (auto& m : damage->meshFilters)
            if (m && m->object().name() == "Body") bodyVertices = m->mesh()->vertices().size();
        EXPECT_GE(bodyVertices, 2000u) << "a body with enough vertices to dent";

        std::map<std::string, glm::vec3> rest;
        // The rest positions are kept in the car's own frame, so driving and turning drop out of
        // the later comparisons.
        for (auto& [n, p] : parts) rest[n] = car->transform().InverseTransformPoint(p->transform().position());

        // Five seconds of full throttle with some steering: every panel stays put.
        auto record = ZEVO_NewInputs();
        record->throttleInput = 1.0f;
        record->steerInput = 0.3f;
        car->Inputs()->OverrideInputs(record);
        // Three hundred steps for five seconds means sixty steps per second, which also makes the
        // later runs of 60 and 30 steps one second and half a second.
        Steps(300);
        // The police car waits for its computer driver, which these tests do not load: it holds still.
        if (std::string(name) != "Roadwend_Police") {
            EXPECT_GT(car->speed, 30.0f);
        }
        for (auto& [n, p] : parts) {
            EXPECT_FALSE(p->broken) << n;
            const glm::vec3 now = car->transform().InverseTransformPoint(p->transform().position());
            EXPECT_LT(glm::length(now - rest[n]), 0.05f) << n << " drifted off its place";
        }

        // A loosened rear bumper swings on its own hinge and stays on the car.
        ZEVO_DetachablePart* rearBumper = parts["Bumper_R"];
        // The hit goes straight to the part instead of through the damage module, so the other
        // parts keep their strength. It must loosen the bumper without breaking it.
        rearBumper->OnCollision(10.0f);
        ASSERT_LE(rearBumper->strength, static_cast<float>(rearBumper->loosePoint));
        ASSERT_FALSE(rearBumper->broken);
        Steps(60);
        const glm::vec3 loose = car->transform().InverseTransformPoint(rearBumper->transform().position());
        // A loose part may swing, so the limit is 0.3 here instead of the 0.05 for a firm one.
        EXPECT_LT(glm::length(loose - rest["Bumper_R"]), 0.3f) << "a loose part hangs where it was";

        // Hard hits on the nose: the front bumper comes off, the rear one stays.
        ZEVO_DetachablePart* front = parts["Bumper_F"];
        // The position is read again for each hit because the bumper can shift, and the loop ends
        // as soon as it breaks. Four hits are the most it may take.
        for (int i = 0; i < 4 && !front->broken; ++i) damage->OnCollision(HitAt(front->transform().position(), 150000.0f));
        EXPECT_TRUE(front->broken);
        EXPECT_FALSE(parts["Bumper_R"]->broken);
        // Half a second lets the detached bumper move away, so that the repair has a real distance
        // to undo.
        Steps(30);

        damage->repaired = false;
        damage->repairNow = true;
        // The repair walks the meshes one per frame on the workers, then puts the parts back.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Full frames are run here instead of Drain, which only pumps continuations, because the
        // repair advances with the frames. The short sleep gives the workers real time, and the
        // deadline ends the wait if the bumper never comes back.
        while (front->broken && std::chrono::steady_clock::now() < until) {
            Steps(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(front->broken);
        EXPECT_EQ(front->strength, front->orgStrength);
        const glm::vec3 back = car->transform().InverseTransformPoint(front->transform().position());
        EXPECT_LT(glm::length(back - rest["Bumper_F"]), 0.1f) << "repair puts the bumper back on the car";
        // The next car starts from the same place, so this one has to be gone first.
        rw::Object::Destroy(&car->object());
        Steps(1);
    }
}

}  // namespace
}  // namespace vehicletest
