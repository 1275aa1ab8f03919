/*
 * Turns a layout file into scene objects when the component is created. OnCreated reads and checks
 * the layout, passes it to city::Generate, and hands the resulting plain data to Build, which
 * wraps it in meshes, colliders, lot objects and props. The layout is kept for later callers, and
 * its outer street lines then set the area of the navigation system. Materials come from one
 * shared set, and the slot order used by the generator ties each submesh to its material. Build
 * adds to the statistics as it goes, so it relies on the guard in OnCreated that lets it run once.
 */
#include "game/City/CityBuilder.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/TextureGenerator.hpp"

RW_REGISTER(CityBuilder, t) { t.Field("layoutFile", &CityBuilder::layoutFile); }

namespace {

// The city's materials, generated once per process (textures are deterministic).
struct CityMaterials {
    std::shared_ptr<rw::Material> asphalt, marking, paving, grass, props;
    // The array holds glass, office and house in that order. Build lists them in the same order,
    // so swapping two entries here puts the wrong texture on the buildings.
    std::shared_ptr<rw::Material> facades[3], roof, shopfront;

    // The set is made on the first call and then shared by every renderer, so changing a property
    // on one of these materials shows on all chunks that use it.
    static const CityMaterials& Get() {
        static const CityMaterials m = Make();
        return m;
    }

private:
    // A null texture leaves _BaseMap unset. Markings and props use this, since the generator
    // stores their colours per vertex (white or yellow lines, bark, leaves, poles).
    static std::shared_ptr<rw::Material> Lit(std::shared_ptr<rw::Texture> tex, float smooth = 0.05f) {
        auto m = std::make_shared<rw::Material>(rw::ShaderKind::Lit);
        if (tex) m->SetTexture("_BaseMap", std::move(tex));
        m->SetFloat("_Smoothness", smooth);
        return m;
    }
    static CityMaterials Make() {
        using TG = rw::TextureGenerator;
        CityMaterials m;
        m.asphalt = Lit(TG::Noise(256, {0.25f, 0.25f, 0.27f, 1}, 0.35f, 8, 11));
        m.asphalt->name = "City Asphalt";
        m.marking = Lit(nullptr, 0.1f);
        m.marking->name = "City Road Marking";
        m.paving = Lit(TG::Paving(128, 4, {0.74f, 0.73f, 0.7f, 1}, {0.5f, 0.5f, 0.48f, 1}, 23));
        m.paving->name = "City Paving";
        m.grass = Lit(TG::Noise(256, {0.3f, 0.5f, 0.2f, 1}, 0.45f, 8, 37));
        m.grass->name = "City Grass";
        m.props = Lit(nullptr, 0.2f);
        m.props->name = "City Props";
        rw::FacadeStyle glass;  // curtain-wall towers: tall panes in thin frames
        glass.window = {0.92f, 0.8f};
        glass.sill = 0.1f;
        glass.glass = {0.2f, 0.3f, 0.4f, 1};
        glass.frame = {0.55f, 0.58f, 0.6f, 1};
        glass.glassVariation = 0.3f;
        rw::FacadeStyle office;  // ribbon windows between concrete bands
        office.bands = true;
        office.window = {1.0f, 0.5f};
        office.sill = 0.3f;
        office.glass = {0.16f, 0.2f, 0.25f, 1};
        office.frame = {0.35f, 0.37f, 0.4f, 1};
        rw::FacadeStyle house;  // punched windows in a rendered or brick wall
        house.window = {0.45f, 0.5f};
        house.sill = 0.28f;
        house.glass = {0.12f, 0.14f, 0.18f, 1};
        house.frame = {0.92f, 0.92f, 0.9f, 1};
        house.mullion = false;
        rw::FacadeStyle shop;  // display windows under a fascia
        // One storey per texture matches the generator, which maps the shopfront with one 4.5 m
        // floor per repeat: a wall from 0 to 4.5 m runs v from 0 to 1. The other facades are
        // mapped with two 3.3 m storeys, 6.6 m per repeat.
        shop.floors = 1;
        shop.window = {0.9f, 0.6f};
        shop.sill = 0.08f;
        shop.glass = {0.22f, 0.26f, 0.3f, 1};
        shop.frame = {0.2f, 0.2f, 0.22f, 1};
        shop.glassVariation = 0.4f;
        m.facades[0] = Lit(TG::Facade(glass, 3), 0.5f);
        m.facades[1] = Lit(TG::Facade(office, 5), 0.3f);
        m.facades[2] = Lit(TG::Facade(house, 7), 0.1f);
        m.facades[0]->name = "City Facade Glass";
        m.facades[1]->name = "City Facade Office";
        m.facades[2]->name = "City Facade House";
        m.roof = Lit(TG::Noise(128, {0.5f, 0.5f, 0.5f, 1}, 0.3f, 8, 41));
        m.shopfront = Lit(TG::Facade(shop, 9), 0.4f);
        m.shopfront->name = "City Facade Shopfront";
        m.roof->name = "City Roof";
        return m;
    }
};

const char* LayerName(city::Layer l) {
    switch (l) {
        case city::Layer::Roads: return "Roads";
        case city::Layer::Paving: return "Paving";
        case city::Layer::Grass: return "Grass";
        case city::Layer::Buildings: return "Buildings";
        case city::Layer::Props: return "Props";
        default: return "Other";
    }
}

// Tests the path by its parts, without touching the disk. "city/../layout.json" is refused because
// one part is "..", even though it would end up inside the folder, while "a..b/layout.json"
// passes.
bool SafeRelative(const std::string& p) {
    const std::filesystem::path path(p);
    if (p.empty() || path.is_absolute()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

// Fails in three stages: path, JSON parsing, layout rules. Each logs its own error and returns
// nothing, so callers need not log again.
std::optional<city::Layout> CityBuilder::ReadLayout(const std::string& relativePath) {
    if (!SafeRelative(relativePath)) {
        rw::Log::Error("City layout '" + relativePath + "': expected a path inside the asset folder");
        return std::nullopt;
    }
    const auto path = rw::Assets::Root() / relativePath;
    std::string error;
    const std::optional<nlohmann::json> json = rw::ReadJsonFile(path, &error);
    if (!json) {
        rw::Log::Error("City layout " + error);
        return std::nullopt;
    }
    city::Layout layout;
    if (!city::Layout::FromJson(*json, layout, error)) {
        rw::Log::Error("City layout " + path.string() + ": " + error);
        return std::nullopt;
    }
    return layout;
}

void CityBuilder::OnCreated() {
    if (built_) return;
    // Set before the read, so a layout that fails to load is not tried again and layout() stays
    // null.
    built_ = true;
    layout_ = ReadLayout(layoutFile);
    if (!layout_) return;
    Build(city::Generate(*layout_));
    // The drivers' navigation covers the streets and a margin, not the open land around the town.
    if (rw::NavigationSystem* nav = rw::NavigationSystem::Current()) {
        constexpr float kMargin = 40.0f;  // m
        // FromJson accepts only ascending street lines, at least two per axis, so front and back
        // are the lowest and highest. Lines from -200 to 300 m give an area from -240 to 340 m.
        nav->settings.areaMin = {layout_->x.front() - kMargin, layout_->z.front() - kMargin};
        nav->settings.areaMax = {layout_->x.back() + kMargin, layout_->z.back() + kMargin};
        nav->settings.cellSize = 0.6f;  // m: streets are wide, a finer grid only costs load time
        nav->MarkDirty();
    }
}

void CityBuilder::Build(const city::Model& model) {
    const CityMaterials& mats = CityMaterials::Get();
    rw::Transform* root = &transform();
    for (const auto& chunk : model.chunks) {
        const auto& d = chunk.mesh;
        // The generator makes a chunk's entry before it drops degenerate faces, so a chunk can
        // arrive without vertices.
        if (d.vertices.empty()) continue;
        auto mesh = std::make_shared<rw::Mesh>();
        mesh->name = std::string("City ") + LayerName(chunk.layer) + " " + std::to_string(chunk.index);
        mesh->SetVertices(d.vertices);
        mesh->SetNormals(d.normals);
        mesh->SetUVs(d.uv);
        mesh->SetColors(d.colors);
        mesh->SetSubMeshCount(static_cast<int>(d.subMeshes.size()));
        // Empty submeshes are still set, because submesh s is paired with material s. A building
        // chunk without shopfronts keeps five submeshes, but the empty one is not counted as a
        // draw call.
        for (size_t s = 0; s < d.subMeshes.size(); ++s) {
            mesh->SetTriangles(d.subMeshes[s], static_cast<int>(s));
            if (!d.subMeshes[s].empty()) ++stats_.drawCalls;
            stats_.triangles += static_cast<int>(d.subMeshes[s].size() / 3);
        }
        mesh->RecalculateBounds();
        rw::SceneObject* o = rw::SceneObject::Create(mesh->name, root);
        o->AddComponent<rw::MeshFilter>()->SetSharedMesh(mesh);
        auto* r = o->AddComponent<rw::MeshRenderer>();
        switch (chunk.layer) {
            // Material order follows the generator's slots: two for roads, five for buildings, one
            // for each other layer. A new slot there needs a material here.
            case city::Layer::Roads: r->sharedMaterials = {mats.asphalt, mats.marking}; break;
            case city::Layer::Paving: r->sharedMaterials = {mats.paving}; break;
            case city::Layer::Grass: r->sharedMaterials = {mats.grass}; break;
            case city::Layer::Buildings:
                r->sharedMaterials = {mats.facades[0], mats.facades[1], mats.facades[2], mats.roof, mats.shopfront};
                break;
            default: r->sharedMaterials = {mats.props}; break;
        }
        // Flat ground casts no shadow worth the pass.
        r->castShadows = chunk.layer == city::Layer::Buildings || chunk.layer == city::Layer::Props;
        ++stats_.meshes;
        stats_.vertices += static_cast<int>(d.vertices.size());
    }
    // Both tables are indexed by position in model.colliders, which the generator fills by Surface
    // value. A new or reordered surface needs the same change in each table.
    static const char* kColliderNames[] = {"City Collider Asphalt", "City Collider Paving", "City Collider Grass",
                                           "City Collider Solid"};
    static const char* kGround[] = {"Ground_Asphalt", "Ground_Asphalt", "Ground_Grass", ""};
    for (size_t s = 0; s < model.colliders.size(); ++s) {
        const auto& c = model.colliders[s];
        if (c.indices.empty()) continue;
        rw::SceneObject* o = rw::SceneObject::Create(kColliderNames[s], root);
        auto* mc = o->AddComponent<rw::MeshCollider>();
        if (*kGround[s]) mc->sharedMaterial = rw::Assets::Get<rw::PhysicMaterial>(kGround[s]);
        mc->SetMesh(c.vertices, c.indices);
        ++stats_.colliders;
        stats_.colliderTriangles += static_cast<int>(c.indices.size() / 3);
    }
    // An object of the lot's name authored before the City (a station, a marker) is
    // moved onto the lot; otherwise an empty marker is made.
    for (const auto& lot : model.lots) {
        // An object found by name keeps its parent, rotation and scale; just its position changes.
        rw::SceneObject* o = rw::TheWorld().FindByName(lot.name);
        if (!o) o = rw::SceneObject::Create(lot.name, root);
        // The centre already includes the terrain height, the curb and the 0.03 m lot lift, so the
        // object rests on the lot's asphalt.
        o->transform().SetPosition(lot.center);
        ++stats_.lots;
    }
    // Loose street props from their templates, under one holder; a missing template is named once.
    rw::SceneObject* holder = rw::SceneObject::Create("City Props", root);
    std::vector<std::string> missing;
    for (const auto& prop : model.props) {
        // The generator's kind completes the template name: "Cone" looks up "Prop_Cone".
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Prop_" + prop.kind);
        if (!tmpl) {
            if (std::find(missing.begin(), missing.end(), prop.kind) == missing.end()) {
                missing.push_back(prop.kind);
                rw::Log::Error("City: no template \"Prop_" + prop.kind + "\" for the street props");
            }
            continue;
        }
        // Yaw is in degrees about the vertical axis, such as 90 for a bench facing the road. A
        // prop counts only if Instantiate returns an object.
        if (rw::Instantiate(*tmpl, prop.position, rw::Mathf::Euler({0.0f, prop.yaw, 0.0f}), &holder->transform()))
            ++stats_.props;
    }
    // These three totals are copied from the generator, because the batched meshes no longer show
    // where one building, light or tree ends.
    stats_.buildings = model.buildings;
    stats_.streetLights = model.streetLights;
    stats_.trees = model.trees;
    rw::Log::Info("City built: " + std::to_string(stats_.buildings) + " buildings, " + std::to_string(stats_.vertices) +
                  " vertices in " + std::to_string(stats_.meshes) + " meshes, " + std::to_string(stats_.colliders) +
                  " colliders, " + std::to_string(stats_.props) + " street props");
}
