// Ray casts, sphere casts and overlaps.
#include "PhysicsTest.hpp"

using namespace rwtest;

// Exercises ray casts, sphere casts, overlaps and collider bounds against small rows of boxes,
// then the rules for when a query sees an object that was moved by hand. Box sizes are full
// lengths, so a box 1 m deep at z = 5 has its near face at 4.5; most expected distances follow
// from that. The last two tests depend on scope: the guard objects change what queries see only
// while they are alive.
class QueryTest : public PhysicsScene {};

TEST_F(QueryTest, RayMasksTriggersAndSortedHits) {
    Box("Near", {0, 0, 5}, {2, 2, 1});
    rw::SceneObject* ignored = Box("Ignored", {0, 0, 7}, {2, 2, 1});
    ignored->SetLayer(2);  // "Ignore Raycast"
    rw::SceneObject* trig = Box("Trigger", {0, 0, 9}, {2, 2, 1});
    trig->GetComponent<rw::BoxCollider>()->isTrigger = true;
    rw::SceneObject* far = Box("Far", {0, 0, 11}, {2, 2, 1});
    far->SetLayer(5);

    // Reduces hits to collider names in the order returned, so one comparison checks both the
    // filtering and the sorting by distance.
    auto names = [](const std::vector<rw::RaycastHit>& hits) {
        std::vector<std::string> n;
        for (auto& h : hits) n.push_back(h.collider->name());
        return n;
    };
    using V = std::vector<std::string>;
    // With no mask given, layer 2 is skipped but triggers still count.
    EXPECT_EQ(names(rw::Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (V{"Near", "Trigger", "Far"}));
    EXPECT_EQ(names(rw::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, rw::Physics::Infinity, rw::Physics::AllLayers)),
              (V{"Near", "Ignored", "Trigger", "Far"}));
    // The mask has one bit per layer: 1 << 5 admits layer 5 alone, which is where Far was put.
    EXPECT_EQ(names(rw::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, 1 << 5)), (V{"Far"}));
    EXPECT_EQ(names(rw::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, rw::Physics::DefaultRaycastLayers,
                                            rw::QueryTriggerInteraction::Ignore)),
              (V{"Near", "Far"}));
    rw::RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out in metres, 5 - 0.5 =
    // 4.5, and not in multiples of the vector.
    ASSERT_TRUE(rw::Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The near face is at 4.5 m, just beyond this 4 m reach.
    EXPECT_FALSE(rw::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    // A ray starting inside a collider does not report it.
    ASSERT_TRUE(rw::Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Trigger");
}

TEST_F(QueryTest, SphereCastDropsInitialOverlapsAndOverlapSphereFindsColliders) {
    Box("Start", {0, 0, 0}, {1, 1, 1});
    Box("Target", {0, 0, 6}, {2, 2, 1});
    rw::RaycastHit hit;
    // The sphere starts inside Start, which must not be reported. It touches Target's face at z =
    // 5.5 when its centre has travelled 5.5 - 0.5 = 5 m.
    ASSERT_TRUE(rw::Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider->name(), "Target");
    EXPECT_NEAR(hit.distance, 5.0f, 0.05f);
    EXPECT_NEAR(hit.point.z, 5.5f, 0.05f);
    auto all = rw::Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20);
    ASSERT_EQ(all.size(), 1u);
    // Reaches from z = 4.7 to 5.7 and so crosses Target's face at 5.5.
    auto near = rw::Physics::OverlapSphere({0, 0, 5.2f}, 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->name(), "Target");
    EXPECT_TRUE(rw::Physics::OverlapSphere({0, 0, 3}, 0.5f).empty());
    // The second argument holds half extents: z runs from 0 to 6 and meets both boxes. Read as a
    // full size it would span 1.5 to 4.5 and meet neither.
    EXPECT_EQ(rw::Physics::OverlapBox({0, 0, 3}, {0.5f, 0.5f, 3}).size(), 2u);
}

TEST_F(QueryTest, BoundsAndClosestPoint) {
    rw::SceneObject* o = Box("Box", {1, 2, 3}, {2, 4, 6}, 0, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto* c = o->GetComponent<rw::BoxCollider>();
    const rw::PhysicsBounds b = c->bounds();
    // The quarter turn about Y swaps the X and Z sizes, so the world half extents become 3, 2 and
    // 1.
    EXPECT_NEAR(b.extents.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
    // The point is straight above the centre, so the nearest spot is on the top face at 2 + 4 / 2
    // = 4.
    EXPECT_NEAR(glm::length(c->ClosestPoint({1, 10, 3}) - glm::vec3(1, 4, 3)), 0.0f, 1e-4f);
    // These tiny bounds lie wholly inside the box, which shows that the collider counts as solid
    // and not as a shell.
    EXPECT_EQ(rw::Physics::OverlapBounds(rw::PhysicsBounds{{1, 2, 3}, {0.1f, 0.1f, 0.1f}}).size(), 1u);
}

TEST_F(QueryTest, LayerMatrixSeparatesBodies) {
    Floor();
    rw::SceneObject* ghost = Box("Ghost", {0, 2, 0}, {1, 1, 1}, 1);
    ghost->SetLayer(8);
    rw::Physics::IgnoreLayerCollision(0, 8);
    Steps(100);
    EXPECT_LT(ghost->transform().position().y, -2.0f);  // fell through the floor
}

// Inside a batch the world is brought up to date once; once the last batch closes,
// queries see moves again.
TEST_F(QueryTest, AQueryBatchSyncsOnceAndLaterQueriesSeeMoves) {
    rw::SceneObject* box = Box("Box", {0, 0, 5}, {2, 2, 1});
    rw::RaycastHit hit;
    {
        const rw::Physics::QueryBatch outer;
        ASSERT_TRUE(rw::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        box->transform().SetPosition({0, 0, 8});
        {
            const rw::Physics::QueryBatch inner;
            ASSERT_TRUE(rw::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
            EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);  // still where the batch found it
        }
    }
    // Both guards are gone here, so the move to z = 8 shows up as 8 - 0.5 = 7.5.
    ASSERT_TRUE(rw::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

// Last-step queries skip the sync for moves but never miss a collider added since.
TEST_F(QueryTest, LastStepQueriesSeeTheLastSyncedPosesAndEveryNewCollider) {
    rw::SceneObject* box = Box("Box", {0, 0, 5}, {2, 2, 1});
    // Fixes z = 5 as the last synced pose before the box is moved.
    rw::Physics::SyncTransforms();
    box->transform().SetPosition({0, 0, 8});
    rw::RaycastHit hit;
    {
        const rw::Physics::LastStepQueries lastStep;
        ASSERT_TRUE(rw::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);  // the pose of the last sync
        // Added while the guard is alive, with no sync asked for, and still expected in the very
        // next query.
        Box("Near", {0, 0, 2}, {2, 2, 1});
        ASSERT_TRUE(rw::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider->name(), "Near");
    }
    ASSERT_EQ(rw::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
    EXPECT_NEAR(rw::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).back().distance, 7.5f, 1e-3f);
}
