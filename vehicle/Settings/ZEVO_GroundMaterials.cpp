/*
 * Describes the ground and terrain tables for loading, caches the asset that holds them, and finds
 * a ground's index from its physics material.
 */
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"

void ZEVO_GroundMaterials::GroundMaterialFrictions::Reflect(rw::TypeBuilder<GroundMaterialFrictions>& t) {
    t.Field("groundMaterial", &GroundMaterialFrictions::groundMaterial);
    t.Field("forwardStiffness", &GroundMaterialFrictions::forwardStiffness);
    t.Field("sidewaysStiffness", &GroundMaterialFrictions::sidewaysStiffness);
    t.Field("slip", &GroundMaterialFrictions::slip);
    t.Field("damp", &GroundMaterialFrictions::damp);
    t.Field("volume", &GroundMaterialFrictions::volume);
    t.Field("groundParticles", &GroundMaterialFrictions::groundParticles);
    t.Field("groundSound", &GroundMaterialFrictions::groundSound);
    t.Field("skidmark", &GroundMaterialFrictions::skidmark);
}

// The position in the list is the terrain layer and the value is the ground: indexes 0 and 2 send
// layer 1 to ground 2.
void ZEVO_GroundMaterials::TerrainFrictions::SplatmapIndexes::Reflect(rw::TypeBuilder<SplatmapIndexes>& t) {
    t.Field("index", &SplatmapIndexes::index);
}

void ZEVO_GroundMaterials::TerrainFrictions::Reflect(rw::TypeBuilder<TerrainFrictions>& t) {
    t.Field("groundMaterial", &TerrainFrictions::groundMaterial);
    t.Field("splatmapIndexes", &TerrainFrictions::splatmapIndexes);
}

RW_REGISTER(ZEVO_GroundMaterials, t) {
    t.Field("frictions", &ZEVO_GroundMaterials::frictions);
    t.Field("terrainFrictions", &ZEVO_GroundMaterials::terrainFrictions);
}

namespace {
// Returns a reference to the one cache slot, so Instance can fill it and ResetInstance can empty
// it.
std::shared_ptr<ZEVO_GroundMaterials>& Cached() {
    static std::shared_ptr<ZEVO_GroundMaterials> cached;
    return cached;
}
}  // namespace

std::shared_ptr<ZEVO_GroundMaterials> ZEVO_GroundMaterials::Instance() {
    auto& c = Cached();
    if (!c) c = rw::Assets::Get<ZEVO_GroundMaterials>("ZEVO_GroundMaterials");
    return c;
}

void ZEVO_GroundMaterials::ResetInstance() { Cached().reset(); }

// Compares pointers, so a different material with equal settings does not match. A null material
// matches the first entry that has none; callers must check for -1 before indexing.
int ZEVO_GroundMaterials::IndexOf(const rw::PhysicMaterial* material) const {
    for (size_t i = 0; i < frictions.size(); ++i)
        if (frictions[i].groundMaterial.get() == material) return static_cast<int>(i);
    return -1;
}
