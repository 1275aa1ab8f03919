/*
 * Walks the object tree under the active canvases, with one recursive visitor serving layout,
 * drawing and hit testing. The pointers set in Traversal choose the work: a draw context submits
 * graphics, a ray query collects hits, and neither leaves layout alone. Every walk lays out as it
 * descends, so drawing and raycasting use rectangles computed in that same pass. Opacity, raycast
 * blocking and clipping flow from parent to child by value. Separately, touches are compared with
 * those held since the previous call and become pointer events.
 */
#include "engine/ui/UISystem.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/input/Input.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"

namespace rw {

namespace {

// Inherited settings, passed by value: an object's changes reach its own components and
// descendants but never its siblings.
struct VisitState {
    float alpha = 1.0f;
    bool blocks = true;
    glm::vec4 clip{0, 0, -1, -1};  // UI screen space x, y (bottom-left), w, h; w < 0: none
};

struct RayQuery {
    glm::vec3 origin, dir;
    glm::vec2 screen;
    std::vector<UIRaycastHit> hits;  // in draw order
};

struct Traversal {
    Canvas* canvas = nullptr;
    UIDrawContext* draw = nullptr;
    RayQuery* ray = nullptr;
};

// Written only by DrawCanvases, so it stays 0 until the first draw; layout and raycast walks leave
// it alone.
int g_lastQuads = 0;

// A negative width means "no clip" and yields the other box. Disjoint boxes give size 0, never
// negative, which would read as unclipped: {0,0,10,10} with {20,0,5,5} gives {20,0,0,5}.
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
    if (a.z < 0) return b;
    if (b.z < 0) return a;
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Transforms all four corners and takes their bounds, so a rotated mask clips to its enclosing
// upright box: a 100-unit square turned 45 degrees gives a box about 141 wide.
glm::vec4 ScreenBox(RectTransform& rt) {
    const Rect r = rt.cachedRect();
    const glm::mat4& m = rt.transform().localToWorldMatrix();
    const glm::vec2 pts[4] = {r.min, {r.min.x, r.max().y}, r.max(), {r.max().x, r.min.y}};
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& p : pts) {
        const glm::vec2 w(m * glm::vec4(p, 0.0f, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Handles an object before its children, so children draw over their parent and later siblings
// over earlier ones. An inactive or dying object drops its whole subtree.
void Visit(SceneObject& o, const Rect* parentRect, VisitState st, Traversal& tv, bool root) {
    if (!o.activeSelf() || o.IsDestroyPending()) return;
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (rt) rt->Apply(root ? nullptr : parentRect);

    const auto groups = o.GetComponents<CanvasGroup>();
    // The reset is settled over all groups before any alpha is multiplied, so it discards only
    // inherited values. With 0.5 inherited and one ignoring group at 0.8, the result is 0.8, not
    // 0.4.
    bool reset = false;
    for (CanvasGroup* g : groups) reset = reset || (g->enabled() && g->ignoreParentGroups);
    if (reset) st.alpha = 1.0f, st.blocks = true;
    for (CanvasGroup* g : groups) {
        if (!g->enabled()) continue;
        st.alpha *= g->alpha;
        st.blocks = st.blocks && g->blocksRaycasts;
    }
    // Must follow this object's own Apply and precede the visit to its children, whose rectangles
    // derive from this one.
    if (LayoutGroup* lg = o.GetComponent<LayoutGroup>(); lg && lg->enabled() && rt) lg->ApplyLayout();
    if (rt && tv.canvas->renderMode != CanvasRenderMode::WorldSpace)
        if (RectMask* m = o.GetComponent<RectMask>(); m && m->enabled()) st.clip = Intersect(st.clip, ScreenBox(*rt));

    if (tv.draw || tv.ray) {
        const auto comps = o.components();
        for (const auto& c : comps) {
            if (c->IsDestroyPending() || !c->enabled()) continue;
            if (tv.draw) {
                if (auto* d = dynamic_cast<IUIDrawable*>(c.get())) {
                    tv.draw->alpha = st.alpha;
                    const glm::vec4& k = st.clip;
                    // Flips from a bottom-left to a top-left origin. With a screen height of 1080,
                    // a clip at y 100 and 200 high starts at 1080 - 300 = 780.
                    tv.draw->clip =
                        k.z < 0 ? glm::vec4(0, 0, -1, -1)
                                : glm::vec4(k.x, static_cast<float>(tv.draw->screenHeight) - (k.y + k.w), k.z, k.w);
                    d->DrawUI(*tv.draw);
                }
            }
            if (tv.ray && st.blocks) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->raycastTarget || !rt) continue;
                if (st.clip.z >= 0 &&
                    !(tv.ray->screen.x >= st.clip.x && tv.ray->screen.y >= st.clip.y &&
                      tv.ray->screen.x <= st.clip.x + st.clip.z && tv.ray->screen.y <= st.clip.y + st.clip.w))
                    continue;
                // Moves the ray into the graphic's local space, where the graphic lies in the
                // plane z = 0. The origin uses w = 1 to take the translation, the direction w = 0
                // to ignore it.
                const glm::mat4 inv = rt->transform().worldToLocalMatrix();
                const glm::vec3 lo(inv * glm::vec4(tv.ray->origin, 1.0f));
                const glm::vec3 ld(inv * glm::vec4(tv.ray->dir, 0.0f));
                // A ray parallel to the plane never meets it, and dividing by its z would blow up.
                if (std::abs(ld.z) < 1e-9f) continue;
                // Solves lo.z + t * ld.z = 0: a local origin at z -10 with direction z 2 gives t =
                // 5. A negative t lies behind the ray's origin.
                const float t = -lo.z / ld.z;
                if (t < 0) continue;
                const glm::vec2 local(lo + ld * t);
                if (g->HitLocal(local)) tv.ray->hits.push_back({g, &o, tv.canvas, local});
            }
        }
    }
    // An object without a RectTransform hands its parent's rectangle through, so plain grouping
    // objects don't disturb the layout below them.
    const Rect myRect = rt ? rt->cachedRect() : (parentRect ? *parentRect : Rect{});
    const auto kids = o.children();
    for (const auto& ch : kids) Visit(*ch, &myRect, st, tv, false);
}

void VisitCanvas(Canvas& c, Traversal& tv) {
    c.SyncToScreen();
    tv.canvas = &c;
    Visit(c.object(), nullptr, VisitState{}, tv, true);
}

}  // namespace

void UISystem::BeginFrame() { FeedTouches(); }

void UISystem::FeedTouches() {
    // Touch slots held by the event system, with their last position.
    static std::map<int, glm::vec2> held;
    const std::vector<Touch> touches = Input::touches();
    std::vector<int> seen;
    for (const Touch& t : touches) {
        seen.push_back(t.fingerId);
        auto it = held.find(t.fingerId);
        if (it == held.end()) {
            // The release check below runs in this same pass, so a touch first seen already lifted
            // still gets a down followed by an up.
            EventSystem::PointerDown(t.fingerId, t.position);
            it = held.emplace(t.fingerId, t.position).first;
        } else if (it->second != t.position) {
            EventSystem::PointerMove(t.fingerId, t.position);
            it->second = t.position;
        }
        // A finger lifted in this frame (a tap within one frame included) ends its pointer.
        if (!t.pressed) {
            EventSystem::PointerUp(t.fingerId, t.position);
            held.erase(t.fingerId);
        }
    }
    // Fingers whose device went away end without a click.
    for (auto it = held.begin(); it != held.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
            EventSystem::PointerCancel(it->first);
            it = held.erase(it);
        } else {
            ++it;
        }
    }
}

void UISystem::LateFrame() { DrawCanvases(); }

void UISystem::SceneUnloading() { EventSystem::Reset(); }

void UISystem::UpdateLayouts() {
    for (Canvas* c : Canvas::ActiveCanvases()) {
        Traversal tv;
        VisitCanvas(*c, tv);
    }
}

int UISystem::DrawCanvases() {
    // One context serves all canvases, so quadCount adds up over the whole frame.
    UIDrawContext ctx;
    ctx.screenHeight = Draw2D::ScreenSize().y;
    for (Canvas* c : Canvas::ActiveCanvases()) {
        ctx.canvas = c;
        ctx.world = c->renderMode == CanvasRenderMode::WorldSpace;
        ctx.canvasScale = c->currentScale();
        ctx.order = kOrderBase + c->sortingOrder;
        Traversal tv;
        tv.draw = &ctx;
        VisitCanvas(*c, tv);
    }
    g_lastQuads = ctx.quadCount;
    return ctx.quadCount;
}

std::vector<UIRaycastHit> UISystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<UIRaycastHit> out;
    const auto canvases = Canvas::ActiveCanvases();
    // Screen canvases on top (highest sorting order first), then world canvases.
    std::vector<Canvas*> ordered;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->renderMode != CanvasRenderMode::WorldSpace) ordered.push_back(*it);
    for (Canvas* c : canvases)
        if (c->renderMode == CanvasRenderMode::WorldSpace) ordered.push_back(c);
    for (Canvas* c : ordered) {
        RayQuery q;
        q.screen = screenPoint;
        // A canvas that yields no ray is still visited for its layout, but adds no hits.
        if (!RectTransformUtility::ScreenPointToRay(c, screenPoint, q.origin, q.dir)) {
            Traversal tv;
            VisitCanvas(*c, tv);
            continue;
        }
        Traversal tv;
        tv.ray = &q;
        VisitCanvas(*c, tv);
        // Hits were gathered in draw order, so reversing them puts the topmost first.
        out.insert(out.end(), q.hits.rbegin(), q.hits.rend());
    }
    return out;
}

int UISystem::lastQuadCount() { return g_lastQuads; }

}  // namespace rw
