// The look of a car: body paint, spoilers, sirens, four decals and the neon
// glow, each a manager below the customizer that applies its part of the
// loadout, changes the look, stores its state and restores the car's own look.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Material.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Base/ZEVO_UpgradeComponent.hpp"

// True for the loadout's never-painted colour (1, 1, 1, 0).
bool ZEVO_IsUnpainted(const glm::vec4& colour);

// Recolours every instance of one body material on the car.
class ZEVO_VehicleUpgrade_Paint : public ZEVO_Component {
    RW_TYPE(ZEVO_VehicleUpgrade_Paint, ZEVO_Component)
public:
    std::shared_ptr<rw::Material> paintMaterial;                   // the body material asset to recolour
    std::string id = "_BaseColor";                                 // colour property
    std::vector<std::shared_ptr<rw::Material>> instanceMaterials;  // per-renderer instances, found on first use

    // Sets the colour (and "_RimColor" = colour + 0.35) on every instance of paintMaterial.
    void UpdatePaint(const glm::vec4& colour);
};

class ZEVO_VehicleUpgrade_PaintManager : public ZEVO_UpgradeComponent {
    RW_TYPE(ZEVO_VehicleUpgrade_PaintManager, ZEVO_UpgradeComponent)
public:
    std::vector<rw::Ref<ZEVO_VehicleUpgrade_Paint>> paints;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // current colour
    std::vector<glm::vec4> defaultColors;     // one per usable painter

    using ZEVO_UpgradeComponent::Initialize;
    // Paints the loadout colour (or restores an unpainted car) and captures the default colours.
    void Initialize();
    // Paints the body and, when painted, the spoilers; stores and saves.
    void Paint(const glm::vec4& colour);
    // Paints without touching the loadout.
    void PaintWithoutSave(const glm::vec4& colour);
    // Each painter back to its captured colour.
    void Restore();
};

// One selectable spoiler; its body renderer's slot index takes the paint.
class ZEVO_VehicleUpgrade_Spoiler : public ZEVO_Component {
    RW_TYPE(ZEVO_VehicleUpgrade_Spoiler, ZEVO_Component)
public:
    rw::Ref<rw::Renderer> bodyRenderer;
    int index = -1;                 // material slot painted; -1 not painted
    std::string id = "_BaseColor";  // colour property

    // Paints the slot index of the body renderer.
    void UpdatePaint(const glm::vec4& colour);
};

class ZEVO_VehicleUpgrade_SpoilerManager : public ZEVO_UpgradeComponent {
    RW_TYPE(ZEVO_VehicleUpgrade_SpoilerManager, ZEVO_UpgradeComponent)
public:
    std::vector<rw::Ref<ZEVO_VehicleUpgrade_Spoiler>> spoilers;
    int spoilerIndex = -1;  // shown spoiler, -1 none
    bool paintSpoilers = true;

    using ZEVO_UpgradeComponent::Initialize;
    // Shows the loadout's spoiler, painted with the loadout paint.
    void Initialize();
    // Shows spoiler index (-1 none); stores and saves.
    void Upgrade(int index);
    // Shows spoiler index without touching the loadout.
    void UpgradeWithoutSave(int index);
    // Paints every spoiler when one is shown.
    void Paint(const glm::vec4& colour);
    // No spoiler.
    void Restore();
    // Hides / shows every spoiler.
    void DisableAll();
    void EnableAll();

private:
    void Show(int index, bool save);
};

// Marks a selectable siren object.
class ZEVO_VehicleUpgrade_Siren : public ZEVO_Component {
    RW_TYPE(ZEVO_VehicleUpgrade_Siren, ZEVO_Component)
};

class ZEVO_VehicleUpgrade_SirenManager : public ZEVO_UpgradeComponent {
    RW_TYPE(ZEVO_VehicleUpgrade_SirenManager, ZEVO_UpgradeComponent)
public:
    std::vector<rw::Ref<ZEVO_VehicleUpgrade_Siren>> sirens;
    int sirenIndex = -1;  // shown siren, -1 none

    using ZEVO_UpgradeComponent::Initialize;
    // Shows the loadout's siren.
    void Initialize();
    // Shows siren index (-1 none); stores and saves.
    void Upgrade(int index);
    // Shows siren index without touching the loadout.
    void UpgradeWithoutSave(int index);
    // No siren.
    void Restore();
    // Hides / shows every siren.
    void DisableAll();
    void EnableAll();

private:
    void Show(int index, bool save);
};

// One decal projector on the body.
class ZEVO_VehicleUpgrade_Decal : public ZEVO_Component {
    RW_TYPE(ZEVO_VehicleUpgrade_Decal, ZEVO_Component)
public:
    rw::Ref<rw::DecalProjector> decalRenderer;  // found on the object or its children on first use

    // Gives the projector the material.
    void SetDecal(std::shared_ptr<rw::Material> material);
};

class ZEVO_VehicleUpgrade_DecalManager : public ZEVO_UpgradeComponent {
    RW_TYPE(ZEVO_VehicleUpgrade_DecalManager, ZEVO_UpgradeComponent)
public:
    rw::Ref<ZEVO_VehicleUpgrade_Decal> decalFront;  // location 0
    rw::Ref<ZEVO_VehicleUpgrade_Decal> decalBack;   // location 1
    rw::Ref<ZEVO_VehicleUpgrade_Decal> decalLeft;   // location 2
    rw::Ref<ZEVO_VehicleUpgrade_Decal> decalRight;  // location 3
    int index_decalFront = -1;
    int index_decalBack = -1;
    int index_decalLeft = -1;
    int index_decalRight = -1;
    std::vector<std::shared_ptr<rw::Material>> decals;
    std::shared_ptr<rw::Material> decal_Null;  // the empty decal

    using ZEVO_UpgradeComponent::Initialize;
    // Shows the loadout's four decals.
    void Initialize();
    // Shows the material at a location (0 front, 1 back, 2 left, 3 right); stores and saves.
    void Upgrade(int location, std::shared_ptr<rw::Material> material);
    // The same without touching the loadout.
    void UpgradeWithoutSave(int location, std::shared_ptr<rw::Material> material);
    // No decals.
    void Restore();
    // Hides every decal (indices kept) / shows every projector.
    void DisableAll();
    void EnableAll();
    // Position of the material in decals, -1 when absent.
    int FindMaterialIndex(const std::shared_ptr<rw::Material>& material) const;

private:
    ZEVO_VehicleUpgrade_Decal* At(int location);
    int* IndexAt(int location);
    void SetAllNull();
    void ShowAll(bool show);
    bool Apply(int location, std::shared_ptr<rw::Material> material);
};

// The glow projector under the car.
class ZEVO_VehicleUpgrade_Neon : public ZEVO_Component {
    RW_TYPE(ZEVO_VehicleUpgrade_Neon, ZEVO_Component)
public:
    rw::Ref<rw::DecalProjector> neonRenderer;  // found on the object or its children on first use

    // Gives the projector the material.
    void SetNeonMaterial(std::shared_ptr<rw::Material> material);
};

class ZEVO_VehicleUpgrade_NeonManager : public ZEVO_UpgradeComponent {
    RW_TYPE(ZEVO_VehicleUpgrade_NeonManager, ZEVO_UpgradeComponent)
public:
    rw::Ref<ZEVO_VehicleUpgrade_Neon> _neon;
    int index = -1;  // shown neon, -1 none
    std::vector<std::shared_ptr<rw::Material>> neons;
    std::shared_ptr<rw::Material> neon_Null;  // the empty neon

    // The projector: cached, else the first among the children, else a new child "Neon".
    ZEVO_VehicleUpgrade_Neon* Neon();
    using ZEVO_UpgradeComponent::Initialize;
    // Shows the loadout's neon.
    void Initialize();
    // Shows the material under the car; stores and saves.
    void Upgrade(std::shared_ptr<rw::Material> material);
    // The same without touching the loadout.
    void UpgradeWithoutSave(std::shared_ptr<rw::Material> material);
    // No neon.
    void Restore();
    void DisableAll();
    // Shows the empty projector.
    void EnableAll();
    // Position of the material in neons, -1 when absent.
    int FindMaterialIndex(const std::shared_ptr<rw::Material>& material) const;
};
