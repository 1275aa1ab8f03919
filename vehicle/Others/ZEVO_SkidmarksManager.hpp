// The scene-wide skid-mark service: one ZEVO_Skidmarks mesh per ground
// material, in the order of the ground-material list. Wheels add one section
// per physics step while they slide; a change of ground breaks the strip.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "vehicle/Manager/ZEVO_Singleton.hpp"

class ZEVO_Skidmarks;

class ZEVO_SkidmarksManager;
using ZEVO_SkidmarksManagerBase = ZEVO_Singleton<ZEVO_SkidmarksManager>;

class ZEVO_SkidmarksManager : public ZEVO_SkidmarksManagerBase {
    RW_TYPE(ZEVO_SkidmarksManager, ZEVO_SkidmarksManagerBase)
public:
    ZEVO_SkidmarksManager();
    ~ZEVO_SkidmarksManager() override;

    std::vector<rw::Ref<ZEVO_Skidmarks>> skidmarks;  // one per ground material (none where it has no template)
    std::vector<int> skidmarksIndexes;               // last section added per ground
    int _lastGroundIndex = 0;                        // ground of the previous call without a caller's own record

    void OnCreated() override;

    // Adds a section to the mesh of groundIndex after section lastIndex and
    // returns its index (the caller's next lastIndex); -1 when the ground
    // changed since the previous call (the strip breaks) or is unknown.
    int AddSkidMark(const glm::vec3& pos, const glm::vec3& normal, float intensity, float width, int lastIndex,
                    int groundIndex);
    // The same with the caller's own last ground (a wheel's), so that wheels
    // on different grounds break only their own strips.
    int AddSkidMark(const glm::vec3& pos, const glm::vec3& normal, float intensity, float width, int lastIndex,
                    int groundIndex, int& callerLastGroundIndex);
    // Every mesh loses its marks at the next rebuild.
    void CleanSkidmarks();
    // One ground's mesh loses its marks at the next rebuild.
    void CleanSkidmarks(int index);
};
