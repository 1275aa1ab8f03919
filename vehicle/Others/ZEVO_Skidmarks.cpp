/*
 * Turns a stream of wheel contact points into ribbon geometry. AddSkidMark writes sections into a
 * fixed-size ring and links each to its predecessor by a running index, whose slot is that index
 * modulo maxMarks. Adding or cleaning sets the updated flag, which OnLateFrame consumes by
 * starting a rebuild. Build turns the ring into vertex streams without touching the object, so it
 * can run on a worker, and Apply hands those streams to the mesh on the main thread. OnCreated
 * must run first, because it sizes the ring and finds the mesh.
 */
#include "vehicle/Others/ZEVO_Skidmarks.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Mesh.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"

RW_REGISTER(ZEVO_Skidmarks, t) {
    t.Field("maxMarks", &ZEVO_Skidmarks::maxMarks);
    t.Field("groundOffset", &ZEVO_Skidmarks::groundOffset);
    t.Field("minDistance", &ZEVO_Skidmarks::minDistance);
    t.Method("Clean", &ZEVO_Skidmarks::Clean);
}

ZEVO_Skidmarks::ZEVO_Skidmarks() = default;
ZEVO_Skidmarks::~ZEVO_Skidmarks() = default;

namespace {
// Compares the squared length, so a vector shorter than 0.00001 counts as zero and no square root
// is needed.
bool IsZero(const glm::vec3& v) { return glm::dot(v, v) < 1e-10f; }
}  // namespace

void ZEVO_Skidmarks::OnCreated() {
    // Section positions go into the mesh exactly as they were passed in, so the object sits at the
    // origin; any offset here would shift all the marks.
    transform().SetPosition(glm::vec3(0.0f));
    if (maxMarks < 1) {
        rw::Log::Warning(name() + ": maxMarks must be at least 1, using 1024.");
        maxMarks = 1024;
    }
    // The ring must hold exactly maxMarks slots, because slots are found by index % maxMarks.
    // Changing maxMarks afterwards without resizing the ring breaks that match.
    skidmarks.assign(static_cast<size_t>(maxMarks), MarkSection{});
    if (rw::MeshFilter* filter = GetComponent<rw::MeshFilter>()) {
        meshFilter = filter;
        // The filter gets an empty mesh first, so that the mesh() call below has something to hand
        // out. Without a filter, mesh stays null: sections are still recorded, but Apply drops the
        // result.
        if (!filter->sharedMesh()) {
            auto empty = std::make_shared<rw::Mesh>();
            empty->name = name();
            filter->SetSharedMesh(std::move(empty));
        }
        mesh = filter->mesh();
        if (mesh) mesh->MarkDynamic();
    }
    asyncDrawing = false;
    updated = false;
}

void ZEVO_Skidmarks::OnEnabled() {
    asyncDrawing = false;
    updated = false;
}

void ZEVO_Skidmarks::OnDisabled() {
    asyncDrawing = false;
    updated = false;
}

void ZEVO_Skidmarks::OnDestroyed() {
    if (!cancellationTokenSource) cancellationTokenSource = std::make_unique<rw::CancellationSource>();
    // A continuation still waiting sees the cancelled token and returns before it touches this
    // object. The source is kept, so a token taken from it later is cancelled from the start.
    cancellationTokenSource->Cancel();
}

int ZEVO_Skidmarks::AddSkidMark(const glm::vec3& pos, const glm::vec3& normal, float intensity, float width,
                                int lastIndex) {
    // The argument order matters for NaN: std::min returns its first argument when the comparison
    // is false, so a NaN intensity survives to the test below instead of becoming 1.
    intensity = std::min(intensity, 1.0f);
    if (!(intensity >= 0.0f)) return -1;  // negative or NaN
    if (IsZero(pos) || IsZero(normal) || skidmarks.empty()) return -1;
    // A predecessor that is not in the live ring (never added, overwritten, or
    // wiped by a clean) starts a new strip instead of joining a stranger.
    if (lastIndex < -1 || lastIndex >= numMarks || (lastIndex != -1 && lastIndex <= numMarks - maxMarks))
        lastIndex = -1;
    if (lastIndex >= 1) {
        const glm::vec3 d = pos - skidmarks[static_cast<size_t>(lastIndex % maxMarks)].pos;
        // Both sides are squared: the default 0.04 m² means 0.2 m. Returning lastIndex lets the
        // caller keep extending the same strip once the wheel has moved far enough.
        if (glm::dot(d, d) < minDistance) return lastIndex;
    }
    MarkSection& s = skidmarks[static_cast<size_t>(numMarks % maxMarks)];
    s.pos = pos + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    s.lastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& last = skidmarks[static_cast<size_t>(lastIndex % maxMarks)];
        // Direction of travel cross normal gives the sideways axis. Travelling along +z on ground
        // with normal +y gives (-1, 0, 0), so a width of 0.2 puts posl 0.1 m towards -x and posr
        // 0.1 m towards +x.
        glm::vec3 side = glm::cross(s.pos - last.pos, normal);
        const float len = glm::length(side);
        // Two sections at practically the same point have no direction; a zero side collapses the
        // edges onto the centre instead of dividing by zero.
        side = len < 1e-5f ? glm::vec3(0.0f) : side / len;
        s.tangent = glm::vec4(side, 1.0f);
        s.posl = s.pos + side * width * 0.5f;
        s.posr = s.pos - side * width * 0.5f;
        // A first section has no direction of its own until its successor arrives. Until then its
        // slot may still hold the edges of an overwritten section, which does no harm because
        // Build draws no quad for a section without a predecessor.
        if (last.lastIndex == -1) {
            // The first section of a strip takes its edges around its own
            // centre, so the strip's first quad shows too.
            last.tangent = s.tangent;
            last.posl = last.pos + side * width * 0.5f;
            last.posr = last.pos - side * width * 0.5f;
        }
    }
    const int index = numMarks;
    ++numMarks;
    updated = true;
    return index;
}

void ZEVO_Skidmarks::Clean() {
    // The ring keeps its old contents, but a count of 0 makes Build return empty streams, and new
    // sections overwrite the slots from 0 upwards.
    numMarks = 0;
    updated = true;
}

void ZEVO_Skidmarks::OnLateFrame() {
    if (!updated) return;
    updated = false;
    if (!ZEVO_SceneManager::multithreadingSupported) {
        DrawRaw();
    } else if (!asyncDrawing) {
        Draw();
    }
}

ZEVO_Skidmarks::MeshData ZEVO_Skidmarks::Build(const std::vector<MarkSection>& ring, int numMarks, int maxMarks) {
    MeshData d;
    // Before the ring has filled, only the first numMarks slots hold sections. After that all
    // slots are live, in slot order rather than in order of age.
    const int live = std::min({numMarks, maxMarks, static_cast<int>(ring.size())});
    // A segment is drawn while its predecessor is still in the ring (the oldest
    // live index is numMarks - maxMarks).
    auto counted = [&](const MarkSection& s) { return s.lastIndex != -1 && s.lastIndex >= numMarks - maxMarks; };
    // The first pass counts the segments so that the streams can be sized once; the second must
    // apply the same test, or the writes would run past the arrays.
    size_t n = 0;
    for (int i = 0; i < live; ++i)
        if (counted(ring[static_cast<size_t>(i)])) ++n;
    d.vertices.assign(4 * n, glm::vec3(0.0f));
    d.normals.assign(4 * n, glm::vec3(0.0f));
    d.tangents.assign(4 * n, glm::vec4(0.0f));
    d.colors.assign(4 * n, glm::vec4(0.0f));
    d.uvs.assign(4 * n, glm::vec2(0.0f));
    d.triangles.assign(6 * n, 0u);
    size_t k = 0;
    for (int i = 0; i < live; ++i) {
        const MarkSection& c = ring[static_cast<size_t>(i)];
        if (!counted(c)) continue;
        const MarkSection& p = ring[static_cast<size_t>(c.lastIndex % maxMarks)];
        const size_t seg = k++;
        // Segments that span 10 m or more, or whose predecessor is unset, are not drawn. Their
        // reserved entries stay zero, so their six indices all name vertex 0 and form triangles
        // without area.
        if (IsZero(p.pos) || IsZero(p.normal) || glm::distance(p.pos, c.pos) >= 10.0f) continue;
        const size_t v = 4 * seg;
        d.vertices[v] = p.posl;
        d.vertices[v + 1] = p.posr;
        d.vertices[v + 2] = c.posl;
        d.vertices[v + 3] = c.posr;
        d.normals[v] = d.normals[v + 1] = p.normal;
        d.normals[v + 2] = d.normals[v + 3] = c.normal;
        d.tangents[v] = d.tangents[v + 1] = p.tangent;
        d.tangents[v + 2] = d.tangents[v + 3] = c.tangent;
        // The colour is black and the intensity travels in alpha, so the mark fades evenly between
        // two sections of different strength.
        d.colors[v] = d.colors[v + 1] = glm::vec4(0, 0, 0, p.intensity);
        d.colors[v + 2] = d.colors[v + 3] = glm::vec4(0, 0, 0, c.intensity);
        d.uvs[v] = {0, 0};
        d.uvs[v + 1] = {1, 0};
        d.uvs[v + 2] = {0, 1};
        d.uvs[v + 3] = {1, 1};
        const uint32_t b = static_cast<uint32_t>(v);
        const size_t t = 6 * seg;
        // Two triangles share the diagonal between vertices 1 and 2 and wind the same way. Segment
        // 1 starts at vertex 4 and gets 4, 6, 5 and 6, 7, 5.
        d.triangles[t] = b;
        d.triangles[t + 1] = b + 2;
        d.triangles[t + 2] = b + 1;
        d.triangles[t + 3] = b + 2;
        d.triangles[t + 4] = b + 3;
        d.triangles[t + 5] = b + 1;
    }
    return d;
}

// Moves the arrays out of d, so the caller must not use them afterwards. Clearing first keeps
// streams of the previous rebuild, which may have had another length, from standing beside the new
// ones.
void ZEVO_Skidmarks::Apply(MeshData& d) {
    if (!mesh) return;
    mesh->Clear();
    mesh->SetVertices(std::move(d.vertices));
    mesh->SetNormals(std::move(d.normals));
    mesh->SetTangents(std::move(d.tangents));
    mesh->SetTriangles(std::move(d.triangles));
    mesh->SetColors(std::move(d.colors));
    mesh->SetUVs(std::move(d.uvs));
    mesh->RecalculateBounds();  // the renderer culls by the mesh bounds
}

void ZEVO_Skidmarks::DrawRaw() {
    MeshData d = Build(skidmarks, numMarks, maxMarks);
    Apply(d);
}

void ZEVO_Skidmarks::Draw() {
    asyncDrawing = true;
    if (!cancellationTokenSource) cancellationTokenSource = std::make_unique<rw::CancellationSource>();
    const rw::CancellationToken token = cancellationTokenSource->Token();
    // The worker reads its own copy of the ring: the main thread keeps adding
    // sections meanwhile, and the mesh must only hold whole sections.
    auto task = rw::ThreadPool::Shared().Run(
        [ring = skidmarks, count = numMarks, max = maxMarks] { return Build(ring, count, max); }, token);
    rw::Ref<ZEVO_Skidmarks> self(this);
    // The continuation runs on the main thread, the only place where the mesh is changed. It
    // checks the token and then the reference, since the object may have gone while the worker
    // ran.
    task->ContinueOnMain([self, token](rw::Task<MeshData>& done) {
        if (token.IsCancelled() || done.IsCancelled()) return;
        ZEVO_Skidmarks* marks = self.Get();
        if (!marks) return;
        // The finished task is read by nobody else: its arrays move into the mesh.
        if (const MeshData* result = done.TryResult()) marks->Apply(const_cast<MeshData&>(*result));
        // Reset even when the task gave no result, otherwise OnLateFrame would not start another
        // worker rebuild.
        marks->asyncDrawing = false;
    });
}
