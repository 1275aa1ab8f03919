/*
 * Turns the loadout's paint, spoiler, siren, decal and neon choices into active objects and
 * material changes on the car. A manager's Initialize reads its choice from the loadout, while the
 * Upgrade and Paint calls go the other way: they change the scene and the manager's own field,
 * then RefreshAndSave copies that field into the loadout. The field must therefore be set before
 * RefreshAndSave runs. The WithoutSave variants stop before that step, so a choice can be shown
 * while the loadout still holds the old one. Paint and spoilers are linked, as a new body colour
 * is passed on to the spoilers.
 */
#include "vehicle/Customization/ZEVO_VehicleUpgrade_Cosmetics.hpp"

#include "engine/core/Log.hpp"
#include "vehicle/Customization/ZEVO_CustomizationLoadout.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_VehicleUpgrade_Paint, t) {
    t.Field("paintMaterial", &ZEVO_VehicleUpgrade_Paint::paintMaterial);
    t.Field("id", &ZEVO_VehicleUpgrade_Paint::id);
}
RW_REGISTER(ZEVO_VehicleUpgrade_PaintManager, t) {
    t.Field("paints", &ZEVO_VehicleUpgrade_PaintManager::paints);
    t.Field("color", &ZEVO_VehicleUpgrade_PaintManager::color);
}
RW_REGISTER(ZEVO_VehicleUpgrade_Spoiler, t) {
    t.Field("bodyRenderer", &ZEVO_VehicleUpgrade_Spoiler::bodyRenderer);
    t.Field("index", &ZEVO_VehicleUpgrade_Spoiler::index);
    t.Field("id", &ZEVO_VehicleUpgrade_Spoiler::id);
}
RW_REGISTER(ZEVO_VehicleUpgrade_SpoilerManager, t) {
    t.Field("spoilers", &ZEVO_VehicleUpgrade_SpoilerManager::spoilers);
    t.Field("spoilerIndex", &ZEVO_VehicleUpgrade_SpoilerManager::spoilerIndex);
    t.Field("paintSpoilers", &ZEVO_VehicleUpgrade_SpoilerManager::paintSpoilers);
}
RW_REGISTER(ZEVO_VehicleUpgrade_Siren, t) {}
RW_REGISTER(ZEVO_VehicleUpgrade_SirenManager, t) {
    t.Field("sirens", &ZEVO_VehicleUpgrade_SirenManager::sirens);
    t.Field("sirenIndex", &ZEVO_VehicleUpgrade_SirenManager::sirenIndex);
}
RW_REGISTER(ZEVO_VehicleUpgrade_Decal, t) { t.Field("decalRenderer", &ZEVO_VehicleUpgrade_Decal::decalRenderer); }
RW_REGISTER(ZEVO_VehicleUpgrade_DecalManager, t) {
    t.Field("decalFront", &ZEVO_VehicleUpgrade_DecalManager::decalFront);
    t.Field("decalBack", &ZEVO_VehicleUpgrade_DecalManager::decalBack);
    t.Field("decalLeft", &ZEVO_VehicleUpgrade_DecalManager::decalLeft);
    t.Field("decalRight", &ZEVO_VehicleUpgrade_DecalManager::decalRight);
    t.Field("index_decalFront", &ZEVO_VehicleUpgrade_DecalManager::index_decalFront);
    t.Field("index_decalBack", &ZEVO_VehicleUpgrade_DecalManager::index_decalBack);
    t.Field("index_decalLeft", &ZEVO_VehicleUpgrade_DecalManager::index_decalLeft);
    t.Field("index_decalRight", &ZEVO_VehicleUpgrade_DecalManager::index_decalRight);
    t.Field("decals", &ZEVO_VehicleUpgrade_DecalManager::decals);
    t.Field("decal_Null", &ZEVO_VehicleUpgrade_DecalManager::decal_Null);
}
RW_REGISTER(ZEVO_VehicleUpgrade_Neon, t) { t.Field("neonRenderer", &ZEVO_VehicleUpgrade_Neon::neonRenderer); }
RW_REGISTER(ZEVO_VehicleUpgrade_NeonManager, t) {
    t.Field("_neon", &ZEVO_VehicleUpgrade_NeonManager::_neon);
    t.Field("index", &ZEVO_VehicleUpgrade_NeonManager::index);
    t.Field("neons", &ZEVO_VehicleUpgrade_NeonManager::neons);
    t.Field("neon_Null", &ZEVO_VehicleUpgrade_NeonManager::neon_Null);
}

// Compares with the unpainted marker (1, 1, 1, 0) by squared distance, so differences below about
// 0.00001 count as equal. Alpha decides for white: (1, 1, 1, 1) differs by 1 and counts as a real
// paint.
bool ZEVO_IsUnpainted(const glm::vec4& colour) {
    const glm::vec4 d = colour - glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    return glm::dot(d, d) < 1e-10f;
}

namespace {

// The sign is tested too, so the -1 used for no choice is never in a list.
template <class T>
bool InList(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

// Switches the whole scene object that carries each part; empty references in the list are
// skipped.
template <class T>
void ShowObjects(std::vector<rw::Ref<T>>& list, bool show) {
    for (auto& r : list)
        if (r) r->object().SetActive(show);
}

// Matches by pointer, not by content: a copy of a listed material is not found and gives -1. Null
// gives -1 even if the list has a null entry, and of duplicates the first index wins.
template <class T>
int IndexOf(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    if (!item) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<int>(i);
    return -1;
}

}  // namespace

// --- paint ---

void ZEVO_VehicleUpgrade_Paint::UpdatePaint(const glm::vec4& colour) {
    if (!paintMaterial) {
        rw::Log::Error("Body material is not selected for this painter, disabling this painter!");
        // The painter switches itself off after the error, as it has no material to look for.
        SetEnabled(false);
        return;
    }
    // The materials are collected on the first paint and kept. Renderers added to the car after
    // that are not picked up as long as this list has entries; if nothing matched, the search runs
    // again at the next paint.
    if (instanceMaterials.empty()) {
        ZEVO_CarController* car = CarController();
        // The search starts at the car so that body parts outside this painter's own branch are
        // found, and falls back to this object when there is no car.
        rw::SceneObject& top = car ? car->object() : object();
        for (rw::Renderer* r : top.GetComponentsInChildren<rw::Renderer>(true)) {
            bool uses = false;
            for (const auto& m : r->sharedMaterials) uses = uses || m == paintMaterial;
            if (!uses) continue;
            // Slots are paired by position: with sharedMaterials {glass, body} and body as
            // paintMaterial, slot 1 matches and own[1] is the one to colour. The loop stops at the
            // shorter of the two lists.
            const auto& own = r->materials();
            for (size_t i = 0; i < r->sharedMaterials.size() && i < own.size(); ++i)
                if (r->sharedMaterials[i] == paintMaterial) instanceMaterials.push_back(own[i]);
        }
    }
    for (auto& m : instanceMaterials) {
        if (!m) continue;
        if (m->HasProperty(id)) m->SetColor(id, colour);
        // The rim colour is the paint plus 0.35 on all four channels, with no upper limit here:
        // (0.2, 0.4, 0.8, 1) gives (0.55, 0.75, 1.15, 1.35).
        if (m->HasProperty("_RimColor")) m->SetColor("_RimColor", colour + glm::vec4(0.35f));
    }
}

void ZEVO_VehicleUpgrade_PaintManager::Initialize() {
    ZEVO_CustomizationLoadout* l = Loadout();
    if (!l) return;
    color = l->paint;
    // The unpainted marker is not a colour to apply, so it goes to Restore instead. On the first
    // call no default colours are captured yet, and Restore then leaves the materials alone.
    if (ZEVO_IsUnpainted(color)) Restore();
    else Paint(color);
    // The list is rebuilt from the paintMaterial of each painter, and clearing it first keeps a
    // repeated Initialize from adding the entries twice. Painters without a material add no entry,
    // which Restore has to mirror.
    defaultColors.clear();
    for (auto& p : paints)
        if (p && p->paintMaterial) defaultColors.push_back(p->paintMaterial->GetColor(p->id));
}

void ZEVO_VehicleUpgrade_PaintManager::PaintWithoutSave(const glm::vec4& colour) {
    // The field is set here because UpdateLoadout copies color when Paint refreshes the loadout
    // afterwards.
    color = colour;
    for (auto& p : paints)
        if (p) p->UpdatePaint(colour);
    ZEVO_CarController* car = CarController();
    ZEVO_Customizer* customizer = car ? car->Customizer() : nullptr;
    // The unpainted marker is not passed on, as it would turn the spoilers white with zero alpha.
    if (customizer && !ZEVO_IsUnpainted(colour))
        if (ZEVO_VehicleUpgrade_SpoilerManager* s = customizer->SpoilerManager()) s->Paint(colour);
}

void ZEVO_VehicleUpgrade_PaintManager::Paint(const glm::vec4& colour) {
    PaintWithoutSave(colour);
    RefreshAndSave();
}

void ZEVO_VehicleUpgrade_PaintManager::Restore() {
    // After Customizer::Delete the loadout is already the default one, so color becomes the marker
    // (1, 1, 1, 0).
    if (ZEVO_CustomizationLoadout* l = Loadout()) color = l->paint;
    // Painter i takes the colour captured for it: painters without a material captured none.
    size_t next = 0;
    for (auto& p : paints) {
        if (next >= defaultColors.size()) break;
        // With painters A, B and C, where B has no material, two colours were captured: A takes
        // entry 0, B is skipped without moving next, and C takes entry 1.
        if (!p || !p->paintMaterial) continue;
        p->UpdatePaint(defaultColors[next++]);
    }
}

// --- spoilers ---

void ZEVO_VehicleUpgrade_Spoiler::UpdatePaint(const glm::vec4& colour) {
    // The index is a material slot of bodyRenderer, and -1 marks a spoiler that is not painted.
    if (index == -1) return;
    if (!bodyRenderer) {
        rw::Log::Error("Body renderer of this spoiler is not selected!");
        return;
    }
    const auto& own = bodyRenderer->materials();
    // A slot past the end or an empty one is passed over without a message: with two materials,
    // index 2 does nothing.
    if (index < 0 || index >= static_cast<int>(own.size()) || !own[static_cast<size_t>(index)]) return;
    own[static_cast<size_t>(index)]->SetColor(id, colour);
}

void ZEVO_VehicleUpgrade_SpoilerManager::Initialize() {
    // Everything is hidden before the choice is read, so a car without a customizer ends up with
    // no spoiler shown, and a repeated call leaves no earlier one visible.
    ShowObjects(spoilers, false);
    ZEVO_CustomizationLoadout* l = Loadout();
    if (!l) return;
    spoilerIndex = l->spoiler;
    // An index outside the list shows nothing and is kept.
    if (spoilerIndex == -1 || !InList(spoilers, spoilerIndex) || !spoilers[static_cast<size_t>(spoilerIndex)]) return;
    spoilers[static_cast<size_t>(spoilerIndex)]->object().SetActive(true);
    if (!ZEVO_IsUnpainted(l->paint)) Paint(l->paint);
}

void ZEVO_VehicleUpgrade_SpoilerManager::Show(int index, bool save) {
    // Must be set before Paint is called below, because Paint returns at once while spoilerIndex
    // is -1. Passing -1 removes the spoiler.
    spoilerIndex = index;
    ShowObjects(spoilers, false);
    if (index != -1 && InList(spoilers, index) && spoilers[static_cast<size_t>(index)]) {
        ZEVO_VehicleUpgrade_Spoiler* chosen = spoilers[static_cast<size_t>(index)].Get();
        chosen->object().SetActive(true);
        // The colour comes from the loadout, so a body colour set through PaintWithoutSave is not
        // used for a newly chosen spoiler.
        ZEVO_CustomizationLoadout* l = Loadout();
        if (l && !ZEVO_IsUnpainted(l->paint) && chosen->bodyRenderer) Paint(l->paint);
    }
    if (save) RefreshAndSave();
}

void ZEVO_VehicleUpgrade_SpoilerManager::Upgrade(int index) { Show(index, true); }
void ZEVO_VehicleUpgrade_SpoilerManager::UpgradeWithoutSave(int index) { Show(index, false); }

void ZEVO_VehicleUpgrade_SpoilerManager::Paint(const glm::vec4& colour) {
    // Without a chosen spoiler there is nothing to colour. Otherwise the listed spoilers are all
    // painted, hidden ones included.
    if (spoilerIndex == -1) return;
    for (auto& s : spoilers)
        if (s) s->UpdatePaint(colour);
}

void ZEVO_VehicleUpgrade_SpoilerManager::Restore() {
    // Only the manager changes here; the loadout keeps its value until this manager is refreshed
    // into it.
    spoilerIndex = -1;
    ShowObjects(spoilers, false);
}
void ZEVO_VehicleUpgrade_SpoilerManager::DisableAll() { ShowObjects(spoilers, false); }
void ZEVO_VehicleUpgrade_SpoilerManager::EnableAll() { ShowObjects(spoilers, true); }

// --- sirens ---

void ZEVO_VehicleUpgrade_SirenManager::Initialize() {
    // Hiding comes first for the same reason as with spoilers: at most the stored siren is
    // switched on afterwards.
    ShowObjects(sirens, false);
    ZEVO_CustomizationLoadout* l = Loadout();
    if (!l) return;
    sirenIndex = l->siren;
    if (sirenIndex != -1 && InList(sirens, sirenIndex) && sirens[static_cast<size_t>(sirenIndex)])
        sirens[static_cast<size_t>(sirenIndex)]->object().SetActive(true);
}

void ZEVO_VehicleUpgrade_SirenManager::Show(int index, bool save) {
    // Recorded before the save below, which copies sirenIndex into the loadout. With three sirens,
    // 2 shows the last one, while -1 and 3 both leave all hidden.
    sirenIndex = index;
    ShowObjects(sirens, false);
    if (index != -1 && InList(sirens, index) && sirens[static_cast<size_t>(index)])
        sirens[static_cast<size_t>(index)]->object().SetActive(true);
    if (save) RefreshAndSave();
}

void ZEVO_VehicleUpgrade_SirenManager::Upgrade(int index) { Show(index, true); }
void ZEVO_VehicleUpgrade_SirenManager::UpgradeWithoutSave(int index) { Show(index, false); }

void ZEVO_VehicleUpgrade_SirenManager::Restore() {
    sirenIndex = -1;
    ShowObjects(sirens, false);
}
void ZEVO_VehicleUpgrade_SirenManager::DisableAll() { ShowObjects(sirens, false); }
void ZEVO_VehicleUpgrade_SirenManager::EnableAll() { ShowObjects(sirens, true); }

// --- decals ---

void ZEVO_VehicleUpgrade_Decal::SetDecal(std::shared_ptr<rw::Material> material) {
    // The projector is looked up on first use, inactive children included. Without one the call
    // does nothing, and the next call searches again.
    if (!decalRenderer)
        decalRenderer = rw::Ref<rw::DecalProjector>(object().GetComponentInChildren<rw::DecalProjector>(true));
    if (!decalRenderer) return;
    decalRenderer->SetSharedMaterial(std::move(material));
}

// Maps a location to its decal: 0 front, 1 back, 2 left, 3 right. Null means either an unknown
// location or an unassigned decal, so callers have to test the result.
ZEVO_VehicleUpgrade_Decal* ZEVO_VehicleUpgrade_DecalManager::At(int location) {
    switch (location) {
        case 0: return decalFront.Get();
        case 1: return decalBack.Get();
        case 2: return decalLeft.Get();
        case 3: return decalRight.Get();
        default: return nullptr;
    }
}

// Returns the address of the field so that Apply can write through it. The numbering has to stay
// the same as in At, or a material would show on one side and be stored for another.
int* ZEVO_VehicleUpgrade_DecalManager::IndexAt(int location) {
    switch (location) {
        case 0: return &index_decalFront;
        case 1: return &index_decalBack;
        case 2: return &index_decalLeft;
        case 3: return &index_decalRight;
        default: return nullptr;
    }
}

void ZEVO_VehicleUpgrade_DecalManager::SetAllNull() {
    // Without a decal_Null material the decals keep what they carry, so hiding them then rests on
    // ShowAll(false).
    if (!decal_Null) return;
    for (int i = 0; i < 4; ++i)
        if (ZEVO_VehicleUpgrade_Decal* d = At(i)) d->SetDecal(decal_Null);
}

void ZEVO_VehicleUpgrade_DecalManager::ShowAll(bool show) {
    for (int i = 0; i < 4; ++i)
        if (ZEVO_VehicleUpgrade_Decal* d = At(i)) d->object().SetActive(show);
}

void ZEVO_VehicleUpgrade_DecalManager::Initialize() {
    SetAllNull();
    ZEVO_CustomizationLoadout* l = Loadout();
    if (!l) return;
    // The indexes are taken over even when the decal list is empty, so a later refresh writes the
    // stored values back instead of losing them.
    index_decalFront = l->decalIndexFront;
    index_decalBack = l->decalIndexBack;
    index_decalLeft = l->decalIndexLeft;
    index_decalRight = l->decalIndexRight;
    ShowAll(false);
    if (decals.empty()) return;
    for (int i = 0; i < 4; ++i) {
        // The dereference relies on i staying within 0..3, where IndexAt never returns null.
        const int index = *IndexAt(i);
        ZEVO_VehicleUpgrade_Decal* d = At(i);
        // An index outside the list shows nothing there and is kept.
        if (index == -1 || !d || !InList(decals, index)) continue;
        // With two decals and stored indexes front 1 and back -1, the front object is switched on
        // with decals[1] and the back stays hidden.
        d->object().SetActive(true);
        d->SetDecal(decals[static_cast<size_t>(index)]);
    }
}

bool ZEVO_VehicleUpgrade_DecalManager::Apply(int location, std::shared_ptr<rw::Material> material) {
    int* index = IndexAt(location);
    if (!index) return false;
    // The index below is stored even if this location has no decal object. A material missing from
    // decals still shows, but is recorded as -1, so the next Initialize from the saved loadout
    // leaves that location empty.
    if (ZEVO_VehicleUpgrade_Decal* d = At(location)) {
        d->object().SetActive(true);
        d->SetDecal(material);
    }
    *index = FindMaterialIndex(material);
    return true;
}

void ZEVO_VehicleUpgrade_DecalManager::Upgrade(int location, std::shared_ptr<rw::Material> material) {
    Apply(location, std::move(material));
    // Runs whatever Apply returned; with an unknown location the four indexes are unchanged, and
    // the same values are written again.
    RefreshAndSave();
}

void ZEVO_VehicleUpgrade_DecalManager::UpgradeWithoutSave(int location, std::shared_ptr<rw::Material> material) {
    Apply(location, std::move(material));
}

void ZEVO_VehicleUpgrade_DecalManager::Restore() {
    SetAllNull();
    ShowAll(false);
    // Decal indexes go back to -1 here, whereas DisableAll leaves them as they are.
    index_decalFront = index_decalBack = index_decalLeft = index_decalRight = -1;
}

void ZEVO_VehicleUpgrade_DecalManager::DisableAll() {
    SetAllNull();
    ShowAll(false);
}

void ZEVO_VehicleUpgrade_DecalManager::EnableAll() {
    SetAllNull();
    ShowAll(true);
}

int ZEVO_VehicleUpgrade_DecalManager::FindMaterialIndex(const std::shared_ptr<rw::Material>& material) const {
    return IndexOf(decals, material);
}

// --- neon ---

void ZEVO_VehicleUpgrade_Neon::SetNeonMaterial(std::shared_ptr<rw::Material> material) {
    // Works like SetDecal: the projector is found on first use, and without one the material is
    // dropped.
    if (!neonRenderer)
        neonRenderer = rw::Ref<rw::DecalProjector>(object().GetComponentInChildren<rw::DecalProjector>(true));
    if (!neonRenderer) return;
    neonRenderer->SetSharedMaterial(std::move(material));
}

// Tries the cached neon, then the children, and finally creates one, so callers use the result
// without a null test. Even reading or restoring the neon can therefore add a child object to the
// car.
ZEVO_VehicleUpgrade_Neon* ZEVO_VehicleUpgrade_NeonManager::Neon() {
    if (_neon) return _neon.Get();
    if (ZEVO_VehicleUpgrade_Neon* found = object().GetComponentInChildren<ZEVO_VehicleUpgrade_Neon>(true)) {
        _neon = rw::Ref<ZEVO_VehicleUpgrade_Neon>(found);
        return found;
    }
    rw::SceneObject* child = rw::SceneObject::Create("Neon", &object().transform());
    child->transform().SetLocalPosition(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation, and the new child lines up with its
    // parent.
    child->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    _neon = rw::Ref<ZEVO_VehicleUpgrade_Neon>(child->AddComponent<ZEVO_VehicleUpgrade_Neon>());
    return _neon.Get();
}

void ZEVO_VehicleUpgrade_NeonManager::Initialize() {
    ZEVO_VehicleUpgrade_Neon* n = Neon();
    // Set before the loadout is read, so without a usable index the neon carries neon_Null and not
    // an earlier choice.
    n->SetNeonMaterial(neon_Null);
    ZEVO_CustomizationLoadout* l = Loadout();
    if (!l) return;
    index = l->neonIndex;
    // An index outside the list shows nothing and is kept.
    if (index == -1 || !InList(neons, index)) return;
    n->object().SetActive(true);
    n->SetNeonMaterial(neons[static_cast<size_t>(index)]);
}

void ZEVO_VehicleUpgrade_NeonManager::UpgradeWithoutSave(std::shared_ptr<rw::Material> material) {
    ZEVO_VehicleUpgrade_Neon* n = Neon();
    n->object().SetActive(true);
    n->SetNeonMaterial(material);
    // The index is worked out from the material and has to be set before Upgrade refreshes the
    // loadout. A material that is not in neons is shown but recorded as -1.
    index = FindMaterialIndex(material);
}

void ZEVO_VehicleUpgrade_NeonManager::Upgrade(std::shared_ptr<rw::Material> material) {
    UpgradeWithoutSave(std::move(material));
    RefreshAndSave();
}

void ZEVO_VehicleUpgrade_NeonManager::Restore() {
    ZEVO_VehicleUpgrade_Neon* n = Neon();
    n->SetNeonMaterial(neon_Null);
    n->object().SetActive(false);
}

void ZEVO_VehicleUpgrade_NeonManager::DisableAll() { Restore(); }

void ZEVO_VehicleUpgrade_NeonManager::EnableAll() {
    ZEVO_VehicleUpgrade_Neon* n = Neon();
    // The material is changed before the object is switched on, so it comes back with neon_Null
    // and not with the last chosen neon.
    n->SetNeonMaterial(neon_Null);
    n->object().SetActive(true);
}

int ZEVO_VehicleUpgrade_NeonManager::FindMaterialIndex(const std::shared_ptr<rw::Material>& material) const {
    return IndexOf(neons, material);
}
