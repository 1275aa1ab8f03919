// The collision damage module. The vehicle root forwards every contact that
// begins; within that call the module dents a copy of every deformable mesh's
// vertices, pushes the stored wheel positions, and weakens detachable parts and
// lights near the contact. The copies reach the meshes and wheels in the next
// frame, with the per-vertex loop on a worker task when the scene allows it.
// Repair is the request pair repairNow / repaired; the damage state can be
// saved to and loaded from the preference store (ZEVO_DamageData).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Tasks.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Bounds.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"

namespace rw {
class MeshFilter;
class Transform;
}  // namespace rw
class ZEVO_Light;
class ZEVO_DetachablePart;
class ZEVO_WheelCollider;
class ZEVO_Damage;

// One node of a mesh's vertex octree (mesh-local).
class ZEVO_OctreeNode {
public:
    explicit ZEVO_OctreeNode(rw::MeshFilter* holder);
    explicit ZEVO_OctreeNode(const rw::Bounds& box);

    rw::MeshFilter* meshFilter = nullptr;  // root node only
    rw::Bounds bounds;                     // mesh-local box, m
    std::vector<glm::vec3> vertices;
    std::unique_ptr<std::array<ZEVO_OctreeNode, 8>> children;

    ZEVO_OctreeNode() = default;

    // True while the node has no children.
    bool IsLeaf() const { return !children; }
};

// A vertex octree over one mesh, built once from the vertices of that moment.
class ZEVO_Octree {
public:
    explicit ZEVO_Octree(rw::MeshFilter* holder);
    // A tree over an explicit box (no holder), for meshes read elsewhere.
    explicit ZEVO_Octree(const rw::Bounds& box);

    ZEVO_OctreeNode root;
    int maxDepth = 20;
    int maxVerticesPerNode = 5000;

    // Inserts a vertex at the root.
    void Insert(const glm::vec3& vertex);
    // Inserts a vertex below a node at a depth.
    void Insert(ZEVO_OctreeNode& node, const glm::vec3& vertex, int depth);
    // Gives a leaf its eight children.
    void Subdivide(ZEVO_OctreeNode& node);
    // The stored vertex nearest to the point (zero vector when empty).
    glm::vec3 FindNearestVertex(const glm::vec3& point, rw::MeshFilter* holder) const;
    // The same search below one node.
    glm::vec3 FindNearestVertex(const ZEVO_OctreeNode& node, const glm::vec3& point, rw::MeshFilter* holder) const;

private:
    void Nearest(const ZEVO_OctreeNode& node, const glm::vec3& p, float& best, glm::vec3& out, bool& found) const;
};

class ZEVO_Damage : public ZEVO_Component {
    RW_TYPE(ZEVO_Damage, ZEVO_Component)
public:
    // Vertex positions of one mesh, mesh-local, in the mesh's vertex order.
    struct OriginalMeshVerts {
        std::vector<glm::vec3> meshVerts;
    };
    // Local pose of one wheel object.
    struct OriginalWheelPos {
        glm::vec3 wheelPosition{0.0f};        // m, the wheel object's local position
        glm::quat wheelRotation{1, 0, 0, 0};  // its local rotation
    };
    // The record that save and load fill.
    class DamageData {
    public:
        std::vector<OriginalMeshVerts> originalMeshData;
        std::vector<OriginalMeshVerts> damagedMeshData;
        std::vector<OriginalWheelPos> originalWheelData;
        std::vector<OriginalWheelPos> damagedWheelData;
        std::vector<bool> lightData;

        // Fills the record from the module's current arrays and lights.
        void Initialize(ZEVO_Damage& damageComponent);
        // The compact JSON text of the record.
        std::string ToJson() const;
        // Parses a stored text; nullopt (with the reason) when it is not a whole, finite record.
        static std::optional<DamageData> FromJson(const std::string& text, std::string* why = nullptr);
    };

    ZEVO_Damage();
    ~ZEVO_Damage() override;

    bool initialized = false;
    std::unique_ptr<rw::CancellationSource> cancellationTokenSource;
    std::string saveName;
    std::vector<rw::Ref<rw::MeshFilter>> meshFilters;
    std::vector<rw::Ref<ZEVO_Light>> lights;
    std::vector<rw::Ref<ZEVO_DetachablePart>> parts;
    std::vector<rw::Ref<ZEVO_WheelCollider>> wheels;
    bool automaticInstallation = true;
    int damageFilter = -1;        // layer mask (every layer)
    float maximumDamage = 0.75f;  // m, largest vertex travel; wheel detach distance
    bool processInactiveGameobjects = false;
    bool meshDeformation = true;
    float deformationRadius = 0.75f;                   // m (mesh-local units), reach of a contact
    float deformationMultiplier = 1.0f;                // strength of the dent
    float minimumCollisionImpulse = 0.5f;              // scaled impulse (N·s / 7500) below which nothing happens
    float minimumVertDistanceForDamagedMesh = 0.002f;  // m, repair tolerance
    std::vector<OriginalMeshVerts> originalMeshData;
    std::vector<OriginalMeshVerts> damagedMeshData;
    std::vector<OriginalWheelPos> originalWheelData;
    std::vector<OriginalWheelPos> damagedWheelData;
    std::unique_ptr<DamageData> damageData;
    bool repairNow = false;     // repair in the next frame (unless already repaired)
    bool repaired = true;       // nothing to repair since the last repair
    bool deformingNow = false;  // a damaged copy waits to be applied
    bool deformed = false;      // the last damaged copy has been applied
    bool recalculateNormals = false;
    bool recalculateBounds = false;
    bool wheelDamage = true;
    float wheelDamageRadius = 2.0f;  // m
    float wheelDamageMultiplier = 1.0f;
    bool wheelDetachment = true;
    bool lightDamage = true;
    float lightDamageRadius = 0.75f;  // m
    float lightDamageMultiplier = 1.0f;
    bool partDamage = true;
    float partDamageRadius = 1.0f;  // m
    float partDamageMultiplier = 1.0f;
    rw::ContactPoint contactPoint;  // first contact of the last damaging collision
    std::vector<std::unique_ptr<ZEVO_Octree>> octrees;

    // Base start, then the one-time set-up.
    void OnStarted() override;
    // Collects meshes, lights, parts and wheels and takes the original copies (once).
    void Initialize();
    // (Re)builds the original and damaged mesh copies.
    void CheckMeshData();
    // (Re)builds the original and damaged wheel poses.
    void CheckWheelData();
    // A contact of the vehicle body, forwarded by the root when it begins.
    void OnCollision(const rw::Contact& contact);
    // Dents the damaged mesh copies around the current contact point.
    void DamageMesh(float impulse);
    // Pushes the stored wheel positions near the contact; detaches wheels pushed too far.
    void DamageWheel(float impulse);
    // Weakens detachable parts near the contact.
    void DamagePart(float impulse);
    // Weakens lights near the contact.
    void DamageLight(float impulse);
    // Detaches one wheel.
    void DetachWheel(ZEVO_WheelCollider* wheelCollider);
    // Starts a pending repair and a pending damage application (in that order).
    void OnFrame() override;
    // Applies the damaged copies with the vertex loops on worker tasks.
    void CheckDamage();
    // Applies the damaged copies on the calling thread.
    void CheckDamageRaw();
    // A repair pass with the vertex loops on worker tasks.
    void CheckRepair();
    // A repair pass on the calling thread.
    void CheckRepairRaw();
    // Nearest vertex of mesh i's octree to a mesh-local point.
    glm::vec3 NearestVertexWithOctree(int index, const glm::vec3& point, rw::MeshFilter* holder);
    // Nearest mesh vertex to a world point, scanned on the calling thread.
    glm::vec3 NearestVertexRaw(rw::Transform* trans, rw::MeshFilter* holder, const glm::vec3& point);
    // The same with the scan on a worker task.
    std::shared_ptr<rw::Task<glm::vec3>> NearestVertex(rw::Transform* trans, rw::MeshFilter* holder,
                                                       const glm::vec3& point);
    // Saves the damage state (worker or same thread by the scene's switch).
    void Save();
    // Loads the damage state (worker or same thread by the scene's switch).
    void Load();
    // Deletes the stored damage state.
    void Delete();
    // Run by the framework on every enable and disable.
    void Reload() override;
    // Cancels the worker tasks.
    void OnDestroyed() override;

    // The index of a wheel among the vehicle's wheel colliders, -1 when it is not one.
    int WheelIndex(const ZEVO_WheelCollider* wheel);

    // The pure dent of one mesh copy: every vertex within radius of the mesh-local
    // contact c moves along -dir, clamped to maxDamage from its original.
    static void DentVertices(std::vector<glm::vec3>& verts, const std::vector<glm::vec3>& original, const glm::vec3& c,
                             const glm::vec3& dir, float impulse, float radius, float multiplier, float maxDamage);

protected:
    void RegisterInto(ZEVO_CarController& root) override;

private:
    friend class ZEVO_DamageData;
    rw::CancellationSource& Source();
    void WriteMesh(size_t i, std::vector<glm::vec3> verts);
    void ApplyWheels();
    void FinishRepair();
    void RunDamageStep(size_t k, uint64_t generation, rw::CancellationToken token);
    void RunRepairStep(size_t k, rw::CancellationToken token);
    std::vector<uint64_t> appliedGeneration_;  // per mesh: the newest application written
    uint64_t damageGeneration_ = 0;
};

// Saves and loads a vehicle's damage state under its save name + "_DamageData".
class ZEVO_DamageData {
public:
    // Same-thread save.
    static void SaveDamageRaw(ZEVO_CarController* carController, const std::string& saveName);
    // Same-thread load.
    static void LoadDamageRaw(ZEVO_CarController* carController, const std::string& saveName);
    // Save with the record filled on a worker task; returns at once.
    static void SaveDamage(ZEVO_CarController* carController, const std::string& saveName);
    // Load with the record built on a worker task and swapped in on the main thread; returns at once.
    static void LoadDamage(ZEVO_CarController* carController, const std::string& saveName);
};
