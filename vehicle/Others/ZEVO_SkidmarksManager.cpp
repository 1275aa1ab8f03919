/*
 * Routes skid marks to one mesh per ground material. OnCreated instantiates the skid-mark
 * templates and stores their components at the index of their ground, leaving null where a ground
 * has none. AddSkidMark then picks the mesh by ground index and passes the section on, after
 * checking that the caller is still on the same ground as in its previous call. Callers feed the
 * returned index back in as the next lastIndex, which is what joins sections into a strip.
 */
#include "vehicle/Others/ZEVO_SkidmarksManager.hpp"

#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "vehicle/Others/ZEVO_Skidmarks.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"

RW_REGISTER(ZEVO_SkidmarksManager, t) {
    // The cast picks the overload without arguments, since the bare name would be ambiguous.
    t.Method("CleanSkidmarks", static_cast<void (ZEVO_SkidmarksManager::*)()>(&ZEVO_SkidmarksManager::CleanSkidmarks));
}

ZEVO_SkidmarksManager::ZEVO_SkidmarksManager() = default;
ZEVO_SkidmarksManager::~ZEVO_SkidmarksManager() = default;

void ZEVO_SkidmarksManager::OnCreated() {
    ZEVO_GroundMaterials* gm = ZEVOGroundMaterials();
    const size_t n = gm ? gm->frictions.size() : 0;
    // Both lists get their full length before any ground is skipped, so that a position in them
    // stays equal to the ground index. Without a material list they are empty and AddSkidMark
    // accepts no ground.
    skidmarks.assign(n, nullptr);
    skidmarksIndexes.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const auto& ground = gm->frictions[i];
        if (ground.skidmark.empty()) continue;
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>(ground.skidmark);
        if (!tmpl) {
            rw::Log::Warning("Skidmark template " + ground.skidmark + " couldn't be found, ground " +
                             std::to_string(i) + " leaves no marks.");
            continue;
        }
        rw::SceneObject* copy = rw::Instantiate(*tmpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        if (!copy) continue;
        const std::string material = ground.groundMaterial ? ground.groundMaterial->assetName : std::string("None");
        copy->SetName(copy->name() + "_" + material);
        copy->transform().SetParent(&transform(), true);
        skidmarks[i] = copy->GetComponentInChildren<ZEVO_Skidmarks>(true);
    }
}

int ZEVO_SkidmarksManager::AddSkidMark(const glm::vec3& pos, const glm::vec3& normal, float intensity, float width,
                                       int lastIndex, int groundIndex) {
    // All callers of this overload share one ground record. If two wheels on grounds 0 and 1 call
    // it in turn, each call looks like a change and returns -1; such callers need the overload
    // with their own record.
    return AddSkidMark(pos, normal, intensity, width, lastIndex, groundIndex, _lastGroundIndex);
}

int ZEVO_SkidmarksManager::AddSkidMark(const glm::vec3& pos, const glm::vec3& normal, float intensity, float width,
                                       int lastIndex, int groundIndex, int& callerLastGroundIndex) {
    // An index is meaningful only within one mesh's ring, so a strip can't continue on another
    // ground. A wheel going from ground 0 with lastIndex 57 to ground 2 gets -1 here, and its next
    // call on ground 2 starts a new strip. The range check comes later, so an unknown ground is
    // recorded too and coming back from it also breaks the strip.
    if (groundIndex != callerLastGroundIndex) {
        callerLastGroundIndex = groundIndex;
        return -1;
    }
    if (groundIndex < 0 || groundIndex >= static_cast<int>(skidmarks.size())) return -1;
    ZEVO_Skidmarks* marks = skidmarks[static_cast<size_t>(groundIndex)].Get();
    if (!marks) return -1;
    const int index = marks->AddSkidMark(pos, normal, intensity, width, lastIndex);
    skidmarksIndexes[static_cast<size_t>(groundIndex)] = index;
    return index;
}

void ZEVO_SkidmarksManager::CleanSkidmarks() {
    for (size_t i = 0; i < skidmarks.size(); ++i) CleanSkidmarks(static_cast<int>(i));
}

void ZEVO_SkidmarksManager::CleanSkidmarks(int index) {
    if (index < 0 || index >= static_cast<int>(skidmarks.size())) return;
    // Grounds without a mesh are skipped here, which lets the loop over all grounds pass each
    // index unchecked.
    if (ZEVO_Skidmarks* marks = skidmarks[static_cast<size_t>(index)].Get()) marks->Clean();
}
