/*
 * Lays out anchored rectangles, fits root canvases to the screen and answers pointer queries.
 * RectTransform::Refresh climbs to the topmost rectangle, lets a canvas there sync to the screen,
 * and applies anchors back down; the queries for rectangles and corners go through it, so they see
 * the current layout. Enabled canvases register themselves, and ActiveCanvases filters and sorts
 * that list. Pointer tests turn a screen point into a ray and meet it with the rectangle's own
 * plane. Screen coordinates have their origin at the bottom left with y upwards.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/render/Draw2D.hpp"

namespace rw {

glm::vec2 AnchorFractions(TextAnchor a) {
    // The value is read as a row and column of a three-wide grid, top row first: 5 is row 1,
    // column 2, giving {1.0, 0.5}. Reordering the enumerators would break this.
    const int i = static_cast<int>(a);
    const float h[3] = {0.0f, 0.5f, 1.0f};
    const float v[3] = {1.0f, 0.5f, 0.0f};
    return {h[i % 3], v[i / 3]};
}

// ---------------------------------------------------------------------------
// RectTransform

void RectTransform::Apply(const Rect* parentRect) {
    // Without a parent rectangle, sizeDelta is the whole size and the position is left alone.
    glm::vec2 size = sizeDelta;
    if (parentRect) {
        const glm::vec3 lp = transform().localPosition();
        const glm::vec2 cur(lp.x, lp.y);
        // Someone moved the object's local position since we last placed it: follow.
        if (hasWritten_ && cur != written_) anchoredPosition += cur - written_;
        const glm::vec2 lo = parentRect->min + parentRect->size * anchorMin;
        const glm::vec2 hi = parentRect->min + parentRect->size * anchorMax;
        // For a parent 100 wide with min -50, anchors 0 to 1, sizeDelta -20 and pivot 0.5: lo is
        // -50, hi is 50, the size is 80 and the position is 0.
        size = (hi - lo) + sizeDelta;
        const glm::vec2 pos = lo + (hi - lo) * pivot + anchoredPosition;
        if (pos != cur) transform().SetLocalPosition(glm::vec3(pos, lp.z));
        // Recorded even when the setter was skipped, since the next call compares against it to
        // detect a move made from outside.
        written_ = pos;
        hasWritten_ = true;
    }
    // The rectangle is in local space with the pivot at the origin: size 80 and pivot 0.5 give a
    // min of -40.
    rect_.size = size;
    rect_.min = -size * pivot;
}

void RectTransform::Refresh() {
    // Holds the path from this rectangle upwards. It ends at the first parent without a
    // RectTransform, or after 64 entries.
    RectTransform* chain[64];
    int n = 0;
    for (RectTransform* r = this; r && n < 64;) {
        chain[n++] = r;
        SceneObject* p = r->object().parent();
        r = p ? p->GetComponent<RectTransform>() : nullptr;
    }
    // Must come before the topmost Apply, which takes its size from the sizeDelta that the sync
    // sets.
    if (Canvas* c = chain[n - 1]->GetComponent<Canvas>()) c->SyncToScreen();
    chain[n - 1]->Apply(nullptr);
    // Goes from parent to child, because each rectangle is computed from its parent's finished
    // one.
    for (int i = n - 2; i >= 0; --i) {
        const Rect pr = chain[i + 1]->rect_;
        chain[i]->Apply(&pr);
    }
}

Rect RectTransform::rect() {
    Refresh();
    return rect_;
}

void RectTransform::GetLocalCorners(glm::vec3 out[4]) {
    const Rect r = rect();
    out[0] = {r.min.x, r.min.y, 0};
    out[1] = {r.min.x, r.max().y, 0};
    out[2] = {r.max().x, r.max().y, 0};
    out[3] = {r.max().x, r.min.y, 0};
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) {
    GetLocalCorners(out);
    // Fetched after the corners, because computing them refreshes the layout and may move the
    // transforms behind this matrix.
    const glm::mat4& m = transform().localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(out[i], 1.0f));
}

Rect RectTransform::screenRect() {
    glm::vec3 c[4];
    GetWorldCorners(c);
    // Takes the bounds over all four corners, since rotation can make any of them the extreme one.
    glm::vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, glm::vec2(c[i]));
        hi = glm::max(hi, glm::vec2(c[i]));
    }
    return {lo, hi - lo};
}

// Keeps climbing after a match, so nested canvases yield the topmost one, whether or not it is
// enabled.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (SceneObject* o = objectPtr(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::SetStretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Size and position must be current, because they are preserved while the anchors change. A
    // rectangle 50 wide in a parent 200 wide, newly anchored 0 to 1, gets a sizeDelta of 50 - 200
    // = -150. Without a parent rectangle there is nothing to convert, so the anchors are just
    // stored.
    Refresh();
    SceneObject* p = object().parent();
    RectTransform* pr = p ? p->GetComponent<RectTransform>() : nullptr;
    if (!pr) {
        anchorMin = min;
        anchorMax = max;
        return;
    }
    const Rect parent = pr->rect_;
    const glm::vec2 lo = parent.min + parent.size * min;
    const glm::vec2 hi = parent.min + parent.size * max;
    const glm::vec2 size = rect_.size;
    const glm::vec3 lp = transform().localPosition();
    anchorMin = min;
    anchorMax = max;
    sizeDelta = size - (hi - lo);
    // Solves the position formula in Apply for anchoredPosition, so the two must change together.
    anchoredPosition = glm::vec2(lp) - (lo + (hi - lo) * pivot);
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Refresh();
    SceneObject* p = object().parent();
    RectTransform* pr = p ? p->GetComponent<RectTransform>() : nullptr;
    const float parentSize = pr ? pr->rect_.size[axis] : 0.0f;
    // Removes the part the anchors already supply: 300 in a parent of 400 with anchors 0.25 to
    // 0.75 gives 300 - 200 = 100. The cached rectangle follows at the next Refresh.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

// Animator tracks find fields by these names, as in "RectTransform.anchoredPosition.y", so
// renaming one breaks existing tracks.
RW_REGISTER(RectTransform, t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("pivot", &RectTransform::pivot);
}

// ---------------------------------------------------------------------------
// Canvas

namespace {
// Weak handles: a canvas torn down with its world (no OnDisabled) simply reads as gone.
std::vector<Ref<Canvas>>& CanvasRegistry() {
    static std::vector<Ref<Canvas>> list;
    return list;
}
// Grows with each enabling, so among canvases of equal sortingOrder the one enabled last sorts
// last.
uint64_t g_canvasSeq = 0;
}  // namespace

float Canvas::currentScale() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    const glm::vec2 screen(Draw2D::ScreenSize());
    // The logarithms below need positive ratios, so a missing size falls back to scale 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms gives a geometric mean. A 2560x720 screen against 1280x720 has logs 1
    // and 0: match 0 gives 2, match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

// Disabled canvases above do not count, so a nested canvas becomes a root when those over it are
// switched off.
bool Canvas::isRootCanvas() const {
    for (SceneObject* o = object().parent(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::SyncToScreen() {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const glm::vec2 screen(Draw2D::ScreenSize());
    const float s = currentScale();
    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
    rt->pivot = glm::vec2(0.5f);
    rt->anchoredPosition = screen * 0.5f;
    // Size times scale covers the screen: 1920x1080 at scale 1.5 gives 1280x720 units.
    rt->sizeDelta = screen / s;
    Transform& tr = transform();
    const glm::vec3 pos(screen * 0.5f, 0.0f);
    // Under a parent the world setters are used, so the canvas lands on the screen centre wherever
    // the parent stands. The comparisons avoid setting values that already hold.
    if (tr.parent()) {
        if (tr.position() != pos) tr.SetPosition(pos);
        if (tr.rotation() != glm::quat(1, 0, 0, 0)) tr.SetRotation(glm::quat(1, 0, 0, 0));
    } else {
        if (tr.localPosition() != pos) tr.SetLocalPosition(pos);
        if (tr.localRotation() != glm::quat(1, 0, 0, 0)) tr.SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (tr.localScale() != glm::vec3(s)) tr.SetLocalScale(glm::vec3(s));
}

void Canvas::OnCreated() {
    // SyncToScreen does nothing without a RectTransform, so a canvas adds one when the object
    // lacks it.
    if (!GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
}

void Canvas::OnEnabled() {
    enableSeq_ = ++g_canvasSeq;
    auto& reg = CanvasRegistry();
    // Removing its own entry first prevents duplicates, and handles to vanished canvases go in the
    // same pass.
    std::erase_if(reg, [this](const Ref<Canvas>& r) { return !r || r.Get() == this; });
    reg.push_back(this);
}

void Canvas::OnDisabled() {
    std::erase_if(CanvasRegistry(), [this](const Ref<Canvas>& r) { return !r || r.Get() == this; });
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : CanvasRegistry())
        if (Canvas* c = r.Get(); c && !c->IsDestroyPending() && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableSeq_ < b->enableSeq_;
    });
    return out;
}

RW_REGISTER(Canvas, t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("scaleMode", &Canvas::scaleMode);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("scaleFactor", &Canvas::scaleFactor);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("worldTextResolution", &Canvas::worldTextResolution);
}

// ---------------------------------------------------------------------------
// Canvas groups and masks

GroupState GroupStateOf(const SceneObject& o) {
    // Starts at the object itself and climbs. Alphas multiply, so 0.5 inside 0.5 gives 0.25, while
    // a single false in an enabled group turns a flag off.
    GroupState s;
    for (const SceneObject* p = &o; p; p = p->parent()) {
        bool stop = false;
        for (CanvasGroup* g : p->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // Takes effect after all groups on this object are counted, so they still apply and
            // just the ancestors are cut off.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

RW_REGISTER(CanvasGroup, t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

RW_REGISTER(RectMask, t) {}

// ---------------------------------------------------------------------------
// RectTransformUtility

namespace {
RectTransformUtility::ScreenRayFunction& RayFunction() {
    static RectTransformUtility::ScreenRayFunction f;
    return f;
}
}  // namespace

void RectTransformUtility::SetScreenRayFunction(ScreenRayFunction f) { RayFunction() = std::move(f); }

bool RectTransformUtility::ScreenPointToRay(const Canvas* canvas, glm::vec2 p, glm::vec3& origin, glm::vec3& dir) {
    // World-space canvases need the installed ray function and fail without one. Otherwise, also
    // for a null canvas, x and y are used directly and the ray runs along +z from z = -1.
    if (canvas && canvas->renderMode == CanvasRenderMode::WorldSpace) {
        auto& f = RayFunction();
        return f && f(p, origin, dir);
    }
    origin = glm::vec3(p, -1.0f);
    dir = glm::vec3(0, 0, 1);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, glm::vec2 screenPoint,
                                                              glm::vec2& local) {
    rect.Refresh();
    glm::vec3 o, d;
    if (!ScreenPointToRay(rect.canvas(), screenPoint, o, d)) return false;
    const glm::mat4 inv = rect.transform().worldToLocalMatrix();
    // The origin is a point (w = 1) and the direction a vector (w = 0), so translation affects
    // just the origin.
    const glm::vec3 lo = glm::vec3(inv * glm::vec4(o, 1.0f));
    const glm::vec3 ld = glm::vec3(inv * glm::vec4(d, 0.0f));
    // A ray parallel to the plane never meets it, and the division below would blow up.
    if (std::abs(ld.z) < 1e-9f) return false;
    const float t = -lo.z / ld.z;
    local = glm::vec2(lo + ld * t);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, glm::vec2 screenPoint) {
    glm::vec2 local;
    // The conversion must run first: it refreshes the layout, which makes the cached rectangle
    // current.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.cachedRect().Contains(local);
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const glm::vec3& world) { return glm::vec2(world); }

glm::vec2 RectTransformUtility::FromTopLeft(glm::vec2 p) {
    // Flipping y is its own inverse, so ToTopLeft reuses it: at height 720, 20 becomes 700 and 700
    // becomes 20.
    return {p.x, static_cast<float>(Draw2D::ScreenSize().y) - p.y};
}
glm::vec2 RectTransformUtility::ToTopLeft(glm::vec2 p) { return FromTopLeft(p); }

RectTransform* CreateUIObject(std::string name, Transform* parent) {
    SceneObject* o = SceneObject::Create(std::move(name), parent);
    return o->AddComponent<RectTransform>();
}

}  // namespace rw
