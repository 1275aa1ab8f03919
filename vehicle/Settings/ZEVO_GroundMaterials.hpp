// The ground materials: by physics material, the tyre grip, skid threshold,
// damping, skid sound, particles and skid marks of each ground, and the
// mapping of terrain texture layers to them. Index 0 is the default ground.
//
// File form ("assets/settings/ZEVO_GroundMaterials.json"):
//   {"type": "ZEVO_GroundMaterials",
//    "frictions": [{"groundMaterial": "<PhysicMaterial asset>", "forwardStiffness": 1, ...}],
//    "terrainFrictions": [{"groundMaterial": "...", "splatmapIndexes": [{"index": 0}, ...]}]}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/physics/Physics.hpp"

class ZEVO_GroundMaterials : public rw::Asset {
    RW_TYPE(ZEVO_GroundMaterials, rw::Asset)
public:
    class GroundMaterialFrictions {
    public:
        std::shared_ptr<rw::PhysicMaterial> groundMaterial;
        float forwardStiffness = 1.0f;
        float sidewaysStiffness = 1.0f;
        float slip = 0.25f;           // total slip at which skidding starts
        float damp = 1.0f;            // wheel damping rate
        float volume = 1.0f;          // skid sound volume
        std::string groundParticles;  // template of the wheel-slip particles (by name)
        std::string groundSound;      // audio clip (by name)
        std::string skidmark;         // skid-mark renderer (by name)
        static void Reflect(rw::TypeBuilder<GroundMaterialFrictions>& t);
    };
    class TerrainFrictions {
    public:
        class SplatmapIndexes {
        public:
            int index = 0;
            static void Reflect(rw::TypeBuilder<SplatmapIndexes>& t);
        };
        std::shared_ptr<rw::PhysicMaterial> groundMaterial;
        std::vector<SplatmapIndexes> splatmapIndexes;  // entry k: terrain layer k -> ground index
        static void Reflect(rw::TypeBuilder<TerrainFrictions>& t);
    };

    std::vector<GroundMaterialFrictions> frictions;
    std::vector<TerrainFrictions> terrainFrictions;

    // The cached asset; when missing, the asset "ZEVO_GroundMaterials" (none
    // when it is missing or of another type; then looked up again next time).
    static std::shared_ptr<ZEVO_GroundMaterials> Instance();
    // Forget the cached asset (tests).
    static void ResetInstance();
    // Index of the first entry of `frictions` for this physics material, -1 when none.
    int IndexOf(const rw::PhysicMaterial* material) const;
};
