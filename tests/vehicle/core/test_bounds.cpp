// Render bounds of an object tree.
#include "VehicleCoreTest.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Mesh.hpp"
#include "vehicle/Base/ZEVO_GetBounds.hpp"

using namespace vehicletest;

// Builds a car from box meshes and checks the centre, largest half-extent and biggest mesh
// reported for its tree. Part supplies the boxes that count. The inactive box and the particle
// system lie far off along z, so counting either would visibly shift the centre.
class BoundsTest : public VehicleCoreTest {
protected:
    template <class R = rw::MeshRenderer>
    rw::SceneObject* Part(rw::SceneObject* parent, const std::string& name, const glm::vec3& local,
                          const glm::vec3& size) {
        rw::SceneObject* o = Child(parent, name, local);
        o->AddComponent<rw::MeshFilter>()->SetSharedMesh(rw::MeshBuilder::Box(size));
        o->AddComponent<R>();
        return o;
    }
};

TEST_F(BoundsTest, CentreOfActiveRenderersWithoutParticlesAndTrails) {
    rw::SceneObject* root = rw::SceneObject::Create("Car");
    root->transform().SetPosition({10, 0, 0});
    Part(root, "Body", {0, 1, 0}, {2, 1, 4});
    Part(root, "Roof", {0, 2, -1}, {1, 1, 1});  // box spans y 0.5..2.5, z -2..2
    rw::SceneObject* hidden = Part(root, "Hidden", {0, 0, 50}, {1, 1, 1});
    hidden->SetActive(false);
    Child(root, "Smoke", {0, 0, -40})->AddComponent<rw::ParticleSystem>();
    const glm::vec3 c = ZEVO_GetBounds::GetBoundsCenter(root->transform());
    EXPECT_NEAR(c.x, 10.0f, 1e-4f);
    EXPECT_NEAR(c.y, 1.5f, 1e-4f);
    EXPECT_NEAR(c.z, 0.0f, 1e-4f);

    // Largest half-extent measured with the rotation at identity, which is restored.
    const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    root->transform().SetRotation(turned);
    // Unturned, the boxes span 2 by 2 by 4, so the largest half-extent is 2. Measured at 45
    // degrees, the body alone would give about 2.12, so the result shows that the turn was left
    // out.
    EXPECT_NEAR(ZEVO_GetBounds::MaxBoundsExtent(root->transform()), 2.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(root->transform().rotation(), turned), 1.0f, 1e-5f);

    rw::MeshFilter* biggest = ZEVO_GetBounds::GetBiggestMesh(root->transform());
    ASSERT_NE(biggest, nullptr);
    EXPECT_EQ(biggest->object().name(), "Body");
}
