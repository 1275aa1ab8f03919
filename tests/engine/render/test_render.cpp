// Headless renderer: meshes and their copies, materials and their instances,
// renderer bounds, scene fields, particles, cameras and the null backend.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Render.hpp"

namespace {

// Tests the renderer without a window: mesh copies and bounds, material instances, JSON scenes
// with faulty input, particles, camera mapping, culling and quality settings. Assets, quality
// settings and the 2D queue are reached through static calls and outlive a single test, so the
// fixture resets them before each one. Objects are then built by hand with MakeBox or from JSON
// templates, and the checks read component state, frame statistics or captured log lines. A log
// capture has to be opened before the call whose messages it should hold.
struct RenderTest : ::testing::Test {
    void SetUp() override {
        rw::Assets::Clear();
        // Level 2 is High in the list of names. Shadows are switched on separately because that
        // switch is independent of the level.
        rw::QualitySettings::SetQualityLevel(2);
        rw::QualitySettings::SetShadows(true);
        // With no window to ask, the screen size must be set by hand; the camera test relies on
        // its centre being at 640, 360.
        rw::Draw2D::SetHeadlessScreenSize({1280, 720});
        rw::Draw2D::Clear();
    }
    void TearDown() override { rw::Assets::Clear(); }

    // Takes any mesh, not just boxes, and gives the renderer one material slot. The filter and
    // renderer sit on the same object, which is how the renderer finds its mesh. The scene object
    // is reachable from the returned renderer through object().
    rw::MeshRenderer* MakeBox(const char* name, std::shared_ptr<rw::Mesh> mesh, std::shared_ptr<rw::Material> mat,
                              glm::vec3 pos = glm::vec3(0)) {
        auto* o = rw::SceneObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<rw::MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* r = o->AddComponent<rw::MeshRenderer>();
        r->sharedMaterials = {std::move(mat)};
        return r;
    }

    // A new engine for each test. As a member it exists before SetUp and is still alive in
    // TearDown.
    rw::Engine engine;
};

TEST_F(RenderTest, WrittenVerticesMoveTheBoundsOnlyOfTheirOwnHolder) {
    // Each of the six faces has (24 + 1)² vertices, 3750 in all.
    auto shared = rw::MeshBuilder::RoundedBox({2, 1, 4}, 0.2f, 24);
    EXPECT_GT(shared->vertexCount(), 3000u) << "car bodies need several thousand vertices";
    // Held by value, so it can be compared with the shared mesh after the edits.
    const rw::Bounds before = shared->bounds();
    EXPECT_NEAR(before.size().x, 2, 1e-4);
    EXPECT_NEAR(before.size().z, 4, 1e-4);

    auto* a = MakeBox("CarA", shared, rw::Material::Default(), {10, 0, 0});
    auto* b = MakeBox("CarB", shared, rw::Material::Default(), {-10, 0, 0});
    auto* fa = a->GetComponent<rw::MeshFilter>();
    auto* fb = b->GetComponent<rw::MeshFilter>();
    // Renderer bounds are in world space, so the object's position shows up in them.
    EXPECT_EQ(a->bounds().center.x, 10);

    // Dent car A: push every vertex in front of z = 1.5 forward by a metre.
    rw::Mesh* own = fa->mesh();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get()) << "the first write access copies the shared mesh";
    EXPECT_EQ(fa->mesh(), own) << "later accesses return the same copy";
    // A copy of the list: edits reach the mesh only through SetVertices below.
    std::vector<glm::vec3> v = own->vertices();
    for (auto& p : v)
        if (p.z > 1.5f) p.z += 1.0f;
    own->SetVertices(v);
    EXPECT_NEAR(a->bounds().max().z, 2.0f, 1e-4) << "bounds move only on a recompute";
    // Not done by SetVertices, so code that deforms a mesh must call it, or culling goes on using
    // the old box. The front face moves from z = 2 to 3.
    own->RecalculateBounds();
    own->RecalculateNormals();
    EXPECT_NEAR(a->bounds().max().z, 3.0f, 1e-4);
    EXPECT_NEAR(a->bounds().center.x, 10.0f, 1e-4);

    EXPECT_EQ(shared->bounds(), before) << "the shared mesh is unchanged";
    float sharedMaxZ = -1e9f;
    for (const auto& p : shared->vertices()) sharedMaxZ = std::max(sharedMaxZ, p.z);
    EXPECT_NEAR(sharedMaxZ, 2.0f, 1e-4);
    // Read through sharedMesh(), since mesh() would itself give car B a copy and spoil the next
    // check.
    EXPECT_EQ(fb->sharedMesh(), shared);
    EXPECT_FALSE(fb->hasOwnMesh());
    EXPECT_NEAR(b->bounds().max().z, 2.0f, 1e-4) << "the other car keeps its shape";
}

TEST_F(RenderTest, MeshEditsAreCheckedAndNormalsFaceOutward) {
    auto m = rw::MeshBuilder::Box({1, 1, 1});
    rw::LogCapture log;
    // Index 99 is far past the vertices of a plain box, so the whole write is refused.
    EXPECT_FALSE(m->SetTriangles({0, 1, 99}, 0));
    EXPECT_TRUE(log.Contains("past the vertex count", rw::LogLevel::Error));
    // Six faces of two triangles with three indices each.
    EXPECT_EQ(m->GetTriangles(0).size(), 36u) << "a rejected write leaves the mesh as it was";
    // Asking for a submesh that does not exist gives an empty list.
    EXPECT_TRUE(m->GetTriangles(5).empty());

    // Every builder winds its triangles so the geometric normal matches the stored one.
    for (const auto& mesh : {rw::MeshBuilder::Box({1, 2, 3}), rw::MeshBuilder::RoundedBox({2, 1, 4}, 0.3f, 6),
                             rw::MeshBuilder::Cylinder(0.4f, 0.3f, 12), rw::MeshBuilder::Cone(0.5f, 1, 12),
                             rw::MeshBuilder::Grid({10, 10}, {4, 3}),
                             rw::MeshBuilder::RoadStrip({{0, 0, 0}, {0, 0, 10}, {5, 0, 20}}, 6)}) {
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto tris = mesh->triangles();
        ASSERT_FALSE(tris.empty()) << mesh->name;
        int wrong = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            // The direction a triangle faces according to the order of its three vertices.
            const glm::vec3 f = glm::cross(v[tris[i + 1]] - v[tris[i]], v[tris[i + 2]] - v[tris[i]]);
            // Triangles squeezed to a line or a point have no direction to compare.
            if (glm::length(f) < 1e-9f) continue;
            // The three stored normals are summed, so smooth shading may tilt each of them. Only
            // their joint direction has to agree with the winding, and a right angle counts as
            // wrong.
            if (glm::dot(f, n[tris[i]] + n[tris[i + 1]] + n[tris[i + 2]]) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << mesh->name;
    }

    // Recomputed normals of a flat grid point up.
    auto g = rw::MeshBuilder::Grid({4, 4}, {2, 2});
    // Emptied first, so the upward normals checked below can only come from the recalculation.
    g->SetNormals({});
    g->RecalculateNormals();
    for (const auto& n : g->normals()) EXPECT_NEAR(n.y, 1.0f, 1e-5);
    auto road = rw::MeshBuilder::RoadStrip({{0, 0, 0}, {0, 0, 10}}, 6);
    // The path runs 10 m along Z and the strip is 6 m wide, centred on nothing but its own path,
    // so the bounds give both sizes directly.
    EXPECT_NEAR(road->bounds().size().x, 6, 1e-4);
    EXPECT_NEAR(road->bounds().size().z, 10, 1e-4);
}

TEST_F(RenderTest, MaterialInstancesLeaveTheSharedAssetUntouched) {
    // The library returns its base asset type, so the cast also checks that the type key produced
    // a Material.
    auto paint = std::dynamic_pointer_cast<rw::Material>(rw::Assets::AddFromJson(
        "CarPaint",
        R"({"type": "Material", "shader": "Lit", "colors": {"_BaseColor": [1, 0, 0, 1], "_RimColor": [1, 1, 1, 1]},
                       "keywords": ["_EMISSION"]})"));
    ASSERT_TRUE(paint);
    auto glass = rw::Material::FromColor({0.5f, 0.5f, 0.5f, 0.3f}, rw::ShaderKind::Transparent);
    auto* r = MakeBox("Car", rw::MeshBuilder::Box({1, 1, 1}), paint);
    r->sharedMaterials.push_back(glass);
    auto* other = MakeBox("Other", rw::MeshBuilder::Box({1, 1, 1}), paint);

    EXPECT_EQ(r->drawnMaterial(0), paint.get()) << "drawn with the shared asset until instanced";
    // The first call makes an instance for every slot at once, the glass as well as the paint.
    const auto& inst = r->materials();
    ASSERT_EQ(inst.size(), 2u);
    EXPECT_NE(inst[0], paint);
    EXPECT_NE(inst[1], glass);
    EXPECT_EQ(r->materials()[0], inst[0]) << "instances are made once";
    // Written to the instance; the checks below show that neither the asset nor the other renderer
    // using it changes.
    inst[0]->SetColor("_BaseColor", {0, 0, 1, 1});
    inst[0]->DisableKeyword("_EMISSION");

    EXPECT_EQ(paint->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(paint->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(r->sharedMaterials[0], paint) << "the slot still names the asset";
    EXPECT_EQ(r->drawnMaterial(0), inst[0].get());
    EXPECT_EQ(other->drawnMaterial(0), paint.get());
    // The library must keep handing out the original, or later users of CarPaint would get this
    // car's colours.
    EXPECT_EQ(rw::Assets::Get<rw::Material>("CarPaint"), paint);

    EXPECT_TRUE(inst[0]->HasProperty("_RimColor")) << "properties travel with the copy";
    EXPECT_TRUE(glass->HasProperty("_BaseColor")) << "declared by the shader";
    EXPECT_FALSE(glass->HasProperty("_RimColor"));
    EXPECT_EQ(inst[1]->shader(), rw::ShaderKind::Transparent);
}

TEST_F(RenderTest, MaterialFilesReportBadKeys) {
    rw::LogCapture log;
    // One unknown shader and one colour of the wrong type among otherwise good data. Loading still
    // gives a material: a bad key costs only itself, and the smoothness after it is read as
    // written.
    auto m = std::dynamic_pointer_cast<rw::Material>(rw::Assets::AddFromJson(
        "Broken",
        R"({"type": "Material", "shader": "Shiny", "colors": {"_BaseColor": "red"}, "floats": {"_Smoothness": 0.9}})"));
    ASSERT_TRUE(m);
    EXPECT_TRUE(log.Contains("Broken")) << "the file is named";
    EXPECT_TRUE(log.Contains("key 'shader'"));
    EXPECT_TRUE(log.Contains("colors._BaseColor"));
    EXPECT_EQ(m->shader(), rw::ShaderKind::Lit) << "defaults kept";
    EXPECT_FLOAT_EQ(m->GetFloat("_Smoothness"), 0.9f);
}

TEST_F(RenderTest, RendererKindsLetCallersSkipParticlesAndTrails) {
    auto* body = MakeBox("Body", rw::MeshBuilder::Box({2, 1, 4}), rw::Material::Default(), {0, 0.5f, 0});
    auto* smoke = rw::SceneObject::Create("Smoke", &body->transform());
    // Placed 20 m behind the body, so the merged bounds would shift clearly if the smoke were
    // counted.
    smoke->transform().SetLocalPosition({0, 0, -20});
    auto* ps = smoke->AddComponent<rw::ParticleSystem>();
    ps->Emit(5);
    auto* trail = rw::SceneObject::Create("Trail", &body->transform())->AddComponent<rw::TrailRenderer>();
    (void)trail;

    rw::Bounds all;
    bool any = false;
    for (auto* r : body->object().GetComponentsInChildren<rw::Renderer>()) {
        if (r->kind() == rw::RendererKind::Particle || r->kind() == rw::RendererKind::Trail) continue;
        // The first box is assigned rather than merged, so the starting value of all never enters
        // the union.
        if (!any) all = r->bounds();
        else all.Encapsulate(r->bounds());
        any = true;
    }
    EXPECT_EQ(ps->kind(), rw::RendererKind::Particle);
    EXPECT_LT(ps->bounds().center.z, -15) << "particle bounds follow the particles";
    // The body alone is centred at 0; with the smoke included the box would reach from about -20
    // to 2 and centre near -9.
    EXPECT_NEAR(all.center.z, 0, 1e-5);
    EXPECT_NEAR(all.center.y, 0.5f, 1e-5);
}

TEST_F(RenderTest, ScenesBuildCamerasLightsAndProceduralMeshesFromJson) {
    // Registered before the scene is built, so the ground can find the material by name.
    rw::Assets::AddFromJson("Asphalt",
                            R"({"type": "Material", "shader": "Lit", "colors": {"_BaseColor": [0.2, 0.2, 0.2, 1]}})");
    const char* scene = R"({"type": "ObjectTemplate", "root": {"name": "Root", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
         "components": [{"type": "Camera", "fieldOfView": 50, "postProcessing": true, "clearFlags": "SolidColor"}]},
        {"name": "Sun", "rotation": [50, 30, 0],
         "components": [{"type": "Light", "lightType": "Directional", "shadows": "Hard"}]},
        {"name": "Ground", "components": [
            {"type": "MeshFilter", "procedural": {"shape": "grid", "size": [100, 0, 100], "cells": [10, 10]}},
            {"type": "MeshRenderer", "materials": ["Asphalt"]}]},
        {"name": "Crate", "position": [0, 0.5, 0], "components": [
            {"type": "MeshFilter", "procedural": {"shape": "box", "size": [1, 1, 1]}},
            {"type": "MeshRenderer", "materials": [[0.9, 0.1, 0.1, 1], {"shader": "Unlit", "colors": {"_BaseColor": [0, 1, 0, 1]}}]}]},
        {"name": "Bad", "components": [{"type": "MeshFilter", "procedural": {"shape": "teapot"}},
                                       {"type": "MeshRenderer", "materials": ["NoSuchMaterial"]}]}
    ]}})";
    auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson("scene", scene));
    ASSERT_TRUE(tmpl);
    // Opened after the template was loaded, so the messages checked below come from Instantiate
    // and not from parsing.
    rw::LogCapture log;
    rw::SceneObject* root = rw::Instantiate(*tmpl);
    ASSERT_TRUE(root);

    // The main camera is found by its MainCamera tag.
    rw::Camera* cam = rw::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    EXPECT_TRUE(cam->postProcessing);
    EXPECT_EQ(cam->clearFlags, rw::CameraClear::SolidColor);
    ASSERT_NE(rw::Light::Sun(), nullptr);

    auto* ground = root->transform().Find("Ground")->object().GetComponent<rw::MeshRenderer>();
    ASSERT_TRUE(ground && ground->drawnMesh());
    // 10 × 10 cells need 11 × 11 = 121 vertices.
    EXPECT_EQ(ground->drawnMesh()->vertexCount(), 121u);
    // The same pointer as in the library: a material given by name is shared, not copied.
    EXPECT_EQ(ground->sharedMaterial(), rw::Assets::Get<rw::Material>("Asphalt"));
    auto* crate = root->transform().Find("Crate")->object().GetComponent<rw::MeshRenderer>();
    // The crate's materials are written inline, one as a bare colour and one as an object with its
    // own shader; both forms must fill a slot.
    ASSERT_EQ(crate->sharedMaterials.size(), 2u);
    EXPECT_EQ(crate->sharedMaterials[0]->color(), glm::vec4(0.9f, 0.1f, 0.1f, 1));
    EXPECT_EQ(crate->sharedMaterials[1]->shader(), rw::ShaderKind::Unlit);
    EXPECT_NEAR(crate->bounds().center.y, 0.5f, 1e-5);

    EXPECT_TRUE(log.Contains("\"teapot\"")) << "unknown shapes are reported";
    EXPECT_TRUE(log.Contains("NoSuchMaterial"));

    // A clone shares the mesh and the material assets of its original.
    rw::SceneObject* copy = rw::Instantiate(root->transform().Find("Crate")->object());
    auto* cr = copy->GetComponent<rw::MeshRenderer>();
    EXPECT_EQ(cr->drawnMesh(), crate->drawnMesh());
    EXPECT_EQ(cr->sharedMaterials[0], crate->sharedMaterials[0]);
}

TEST_F(RenderTest, ProceduralCountsOutsideTheirRangeAreClampedWithAWarning) {
    using B = rw::MeshBuilder;
    struct Case {
        const char* procedural;
        // Taken from the builder with the clamped count written out, or computed by hand: a grid
        // has (cells + 1) vertices along each side, so 256 × 1 cells give 257 × 2 = 514.
        size_t vertices;  // of the mesh built with the clamped count
        const char* warning;
    };
    // Covers counts far too large, zero, negative and fractional, and numbers too big for an int.
    // 3e38 still fits a float and is clamped to 256, while 2.5 is cut to 2, giving 257 × 3
    // vertices.
    const Case cases[] = {
        {R"({"shape": "roundedBox", "subdivisions": 1000000000})",
         B::RoundedBox({1, 1, 1}, 0.5f, B::kMaxSubdivisions)->vertexCount(),
         "key 'procedural.subdivisions': a count from 1 to 64 was expected; using 64"},
        {R"({"shape": "roundedBox", "subdivisions": -7})", B::RoundedBox({1, 1, 1}, 0.5f, 1)->vertexCount(), "using 1"},
        {R"({"shape": "cylinder", "segments": 2147483647})", B::Cylinder(0.5f, 1, B::kMaxSegments)->vertexCount(),
         "key 'procedural.segments': a count from 3 to 256 was expected; using 256"},
        {R"({"shape": "cone", "segments": 0})", B::Cone(0.5f, 1, 3)->vertexCount(), "key 'procedural.segments'"},
        {R"({"shape": "grid", "cells": [1e9, -5]})", (B::kMaxCells + 1) * 2u,
         "key 'procedural.cells': a count from 1 to 256"},
        {R"({"shape": "grid", "cells": [3e38, 2.5]})", (B::kMaxCells + 1) * 3u, "using 2"},
        // Beyond float range the field keeps its default (10 x 10 cells).
        {R"({"shape": "grid", "cells": [-1e300, 1]})", 121, "procedural.cells': expected an array of 2 numbers"},
    };
    for (const Case& c : cases) {
        // Adds the JSON snippet to failure messages, since all the cases run through the same
        // lines.
        SCOPED_TRACE(c.procedural);
        auto tmpl = std::dynamic_pointer_cast<rw::ObjectTemplate>(rw::Assets::AddFromJson(
            "counts",
            std::string(R"({"type": "ObjectTemplate", "root": {"components": [{"type": "MeshFilter", "procedural": )") +
                c.procedural + "}]}}"));
        ASSERT_TRUE(tmpl);
        // The clamping is reported while the filter is built, so the capture only has to surround
        // Instantiate.
        rw::LogCapture log;
        auto* filter = rw::Instantiate(*tmpl)->GetComponent<rw::MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh());
        EXPECT_EQ(filter->sharedMesh()->vertexCount(), c.vertices);
        EXPECT_TRUE(log.Contains(c.warning, rw::LogLevel::Warning));
    }

    // Code that calls a builder directly is held to the same ranges.
    rw::LogCapture log;
    // The largest int becomes 256 and the smallest becomes 1, which again gives 514 vertices.
    // Clamping has to come before the + 1, because adding one to the largest int would overflow.
    EXPECT_EQ(B::Grid({1, 1}, {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})->vertexCount(),
              (B::kMaxCells + 1) * 2u);
    EXPECT_TRUE(log.Contains("grid cells along x 2147483647 is outside 1..256; using 256", rw::LogLevel::Warning));
    // Six faces of (2 + 1)² vertices make 54, so the count depends on the subdivisions and not on
    // the size.
    EXPECT_EQ(B::RoundedBox({-1, 1, 1}, 0.5f, 2)->vertexCount(), 54u) << "a negative size is no crash";
}

TEST_F(RenderTest, ParticlesEmitAgeAndStop) {
    auto* o = rw::SceneObject::Create("Sparks");
    auto* ps = o->AddComponent<rw::ParticleSystem>();
    ps->playOnAwake = false;
    // Stopping and clearing give a known empty start, and the zero emission rate below leaves Emit
    // as the only source of particles.
    ps->Stop();
    ps->Clear();
    ps->startLifetime = 1.0f;
    ps->startSpeed = 2.0f;
    ps->emissionRate = 0;
    ps->Emit(30);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_FALSE(ps->isPlaying());
    // At 2 m/s a particle moves about 1 m in half a second and is halfway through its life, so the
    // checks allow for some spread and for a partly faded colour.
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 30);
    for (const auto& p : ps->particles()) {
        EXPECT_GT(p.position.z, 0.5f) << "emitted along the object's forward";
        EXPECT_LT(p.color.a, 0.75f) << "fading out";
    }
    // Brings the age to 1.1 s, past the lifetime of 1 s.
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0) << "particles die at the end of their lifetime";

    ps->emissionRate = 20;
    ps->maxParticles = 15;
    ps->Play();
    // Ten updates of 0.05 s at 20 per second give 10 particles. None has reached its lifetime yet,
    // so the count equals the number emitted.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.05f);
    EXPECT_EQ(ps->particleCount(), 10) << "20 per second for half a second";
    // A full second would emit 20, so the cap of 15 is what decides.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.05f);
    EXPECT_EQ(ps->particleCount(), 15) << "capped at maxParticles";
    ps->Stop();
    ps->Simulate(0.1f);
    EXPECT_LE(ps->particleCount(), 15);
    ps->Clear();
    // The argument travels as an int inside std::any, and the four particles below show that it
    // reached Emit.
    EXPECT_EQ(o->SendMessage("Emit", std::any(4)), 1) << "emission by message name";
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(RenderTest, CameraMapsBetweenWorldAndScreen) {
    auto* o = rw::SceneObject::Create("Cam");
    o->transform().SetPosition({0, 0, -10});
    auto* cam = o->AddComponent<rw::Camera>();
    // The camera sits at z = -10 looking along +Z, so the origin lands in the middle of the 1280 ×
    // 720 screen. The third component is the depth in metres, not a value from 0 to 1.
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 640) << "+X is to the right";
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, 0}).y, 360) << "+Y is up (screen y grows down)";

    const rw::ScreenRay ray = cam->ScreenPointToRay({900, 200});
    // Any distance along the ray would do, since every point on it projects to the same pixel.
    const glm::vec3 hit = ray.GetPoint(20);
    const glm::vec3 back = cam->WorldToScreenPoint(hit);
    EXPECT_NEAR(back.x, 900, 0.05);
    EXPECT_NEAR(back.y, 200, 0.05);
    // The third component of the input is the wanted depth, and it must come back unchanged.
    const glm::vec3 w = cam->ScreenToWorldPoint({900, 200, 15});
    EXPECT_NEAR(cam->WorldToScreenPoint(w).z, 15, 1e-3);

    EXPECT_TRUE(cam->IsVisible(rw::Bounds({0, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(cam->IsVisible(rw::Bounds({0, 0, -20}, {1, 1, 1}))) << "behind the camera";

    cam->orthographic = true;
    cam->orthographicSize = 5;
    // Half the view height is 5, so y = 5 lies on the top edge, screen row 0. Depth has no
    // influence here.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 3}).y, 0, 1e-3) << "orthographic size is half the view height";
}

TEST_F(RenderTest, NullBackendCullsQueuesAndRefusesScreenshots) {
    engine.AddSubsystem(std::make_unique<rw::RenderSystem>());
    auto* rs = engine.GetSubsystem<rw::RenderSystem>();
    ASSERT_NE(rs, nullptr);
    EXPECT_FALSE(rs->hasWindow());

    auto* camObj = rw::SceneObject::Create("Cam");
    camObj->SetTag("MainCamera");
    // Every layer except 5, the one the OtherLayer box is moved to.
    camObj->AddComponent<rw::Camera>()->cullingMask = ~(1 << 5);
    auto mesh = rw::MeshBuilder::Box({1, 1, 1});
    MakeBox("InFront", mesh, rw::Material::Default(), {0, 0, 10});
    auto* behind = MakeBox("Behind", mesh, rw::Material::Default(), {0, 0, -10});
    auto* hidden = MakeBox("OtherLayer", mesh, rw::Material::Default(), {0, 0, 12});
    // In front of the camera, so only the layer can keep it from being drawn.
    hidden->object().SetLayer(5);
    auto* glass =
        MakeBox("Glass", mesh, rw::Material::FromColor({1, 1, 1, 0.5f}, rw::ShaderKind::Transparent), {1, 0, 10});

    // The corners go around the square in order.
    rw::Draw2DQuad q;
    q.corners[0] = {0, 0};
    q.corners[1] = {10, 0};
    q.corners[2] = {10, 10};
    q.corners[3] = {0, 10};
    rw::Draw2D::Submit(q);
    EXPECT_EQ(rw::Draw2D::Queued().size(), 1u);
    // One frame runs the culling and takes up the queued quad; the statistics below describe that
    // frame.
    engine.Frame();
    EXPECT_EQ(rs->stats().cameras, 1);
    // InFront and Glass are seen. Behind lies outside the view and OtherLayer fails the mask, and
    // both count as culled.
    EXPECT_EQ(rs->stats().visible, 2);
    EXPECT_EQ(rs->stats().culled, 2);
    EXPECT_EQ(rs->stats().quads2D, 1);
    EXPECT_TRUE(rw::Draw2D::Queued().empty()) << "the overlay queue lasts one frame";
    EXPECT_TRUE(glass->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(hidden->isVisible());

    rw::LogCapture log;
    // Refused with false and a log line, as there is no picture to save without a window.
    EXPECT_FALSE(rs->RequestScreenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Contains("headless"));
    EXPECT_EQ(rw::Draw2D::ScreenSize(), glm::ivec2(1280, 720));
}

TEST_F(RenderTest, QualityLevelsAndTheShadowSwitch) {
    EXPECT_EQ(rw::QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
    // Not a valid level, so the 0 below proves that the handler ran.
    int changed = -1;
    // The handler writes to a local variable. The subscription is declared after it and so ends
    // first, leaving no handler that points to a dead variable.
    rw::ScopedSubscription sub(rw::QualitySettings::onQualityChanged(), [&](int l) { changed = l; });
    EXPECT_TRUE(rw::QualitySettings::SetQualityLevel("Low"));
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(rw::QualitySettings::shadowsEnabled()) << "no shadows on Low";
    // Four levels exist, so 7 is cut to 3, Ultra.
    rw::QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(rw::QualitySettings::GetQualityLevel(), 3) << "clamped";
    // Leaving Low brings shadows back without touching the switch: they need both the switch and a
    // level that allows them.
    EXPECT_TRUE(rw::QualitySettings::shadowsEnabled());
    // Now the level allows shadows and the switch alone turns them off.
    rw::QualitySettings::SetShadows(false);
    EXPECT_FALSE(rw::QualitySettings::shadowsEnabled());
    rw::LogCapture log;
    // Unlike a number out of range, an unknown name is refused and logged as an error.
    EXPECT_FALSE(rw::QualitySettings::SetQualityLevel("Insane"));
    EXPECT_TRUE(log.Contains("Insane", rw::LogLevel::Error));
}

}  // namespace
