/*
 * Shows a camera's view as a map in the UI, draws icons for registered objects over it, and turns
 * clicks and drags on it into world positions. MapCamera gives its camera a texture to render
 * into, and MapRenderer displays that texture as its image. Enabled MapItems sit in one shared
 * list, which is read at each draw and projected through the same camera. Pointer input takes the
 * reverse path, from screen to local to viewport and then along a ray to a horizontal plane at
 * groundHeight. Icon sprites are generated from distance functions when missing.
 */
#include "engine/ui/Minimap.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/ui/Font.hpp"

namespace rw {

// ---------------------------------------------------------------------------
// Icons

void MapIcon::Reflect(TypeBuilder<MapIcon>& t) {
    t.Field("sprite", &MapIcon::sprite);
    t.Field("color", &MapIcon::color);
    t.Field("size", &MapIcon::size);
    t.Field("label", &MapIcon::label);
}

namespace {

// Side of the square icon texture. It spans -1 to 1, so one pixel is 2 / 64 = 0.03125 icon units.
constexpr int kIconPixels = 64;

// Signed distance to a shape in icon space (-1..1 on both axes, +y up); negative inside.
float SdCircle(glm::vec2 p, float r) { return glm::length(p) - r; }
// Outside, the length of the positive excess is the distance to the nearest edge or corner.
// Inside, that part is 0 and the larger negative component counts: with half size 0.74, the point
// (0.5, 0) gives -0.24.
float SdBox(glm::vec2 p, glm::vec2 half) {
    const glm::vec2 d = glm::abs(p) - half;
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}
// Distance to a convex polygon given counter-clockwise.
float SdConvex(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Largest signed distance to the edge lines. If positive, the point is beyond some edge and
    // the distance to the nearest segment is returned instead, which is also right near corners.
    // Clockwise points would turn the normals inward and flip the test, and repeated neighbouring
    // points would give a zero-length edge to normalise.
    float inside = -1e9f;
    float edgeDist = 1e9f;
    for (size_t i = 0; i < v.size(); ++i) {
        const glm::vec2 a = v[i], b = v[(i + 1) % v.size()];
        const glm::vec2 e = b - a;
        const glm::vec2 n = glm::normalize(glm::vec2(e.y, -e.x));  // outward for CCW
        inside = std::max(inside, glm::dot(p - a, n));
        const float t = std::clamp(glm::dot(p - a, e) / glm::dot(e, e), 0.0f, 1.0f);
        edgeDist = std::min(edgeDist, glm::length(p - (a + e * t)));
    }
    return inside > 0 ? edgeDist : inside;
}
float SdStar(glm::vec2 p) {
    // Union of two triangles' worth of points: a five-pointed star as a polygon test.
    const int n = 10;
    std::vector<glm::vec2> pts;
    for (int i = 0; i < n; ++i) {
        // Ten points, 36 degrees apart and starting straight up, alternate between the tip radius
        // 0.9 and the inner radius 0.38.
        const float a = Mathf::Deg2Rad * (90.0f + 36.0f * i);
        const float r = (i % 2 == 0) ? 0.9f : 0.38f;
        pts.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    // Even-odd inside test and the distance to the outline.
    bool in = false;
    float d = 1e9f;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const glm::vec2 a = pts[i], b = pts[j];
        // Counts the edges crossed by a ray towards +x, an odd number meaning inside. The first
        // test holds only if the edge's ends lie on different sides of p.y, so the division after
        // it cannot meet equal y values.
        if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) in = !in;
        const glm::vec2 e = b - a;
        const float t = std::clamp(glm::dot(p - a, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::length(p - (a + e * t)));
    }
    return in ? -d : d;
}

// Rasterises a shape: white inside, a dark outline of `outline` icon units, transparent outside.
std::shared_ptr<Texture> Rasterise(float (*sd)(glm::vec2), float outline) {
    // Four bytes per pixel, starting fully transparent.
    std::vector<uint8_t> px(static_cast<size_t>(kIconPixels) * kIconPixels * 4, 0);
    const int ss = 4;  // supersamples per axis
    for (int y = 0; y < kIconPixels; ++y)
        for (int x = 0; x < kIconPixels; ++x) {
            float fill = 0, edge = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid within the pixel. Row 0 is the
                    // top of the image, so y is flipped to point up in icon space.
                    const glm::vec2 p((x + (sx + 0.5f) / ss) / kIconPixels * 2.0f - 1.0f,
                                      1.0f - (y + (sy + 0.5f) / ss) / kIconPixels * 2.0f);
                    const float d = sd(p);
                    // Distances down to -outline form the dark rim and deeper ones the white fill,
                    // so the outline lies inside the shape and does not enlarge it.
                    if (d <= -outline) fill += 1;
                    else if (d <= 0) edge += 1;
                }
            const float n = static_cast<float>(ss * ss);
            fill /= n;
            edge /= n;
            const float a = fill + edge;
            // Coverage goes into alpha alone, and the colour is the fill's share of the covered
            // samples, so empty samples do not darken the border. With 8 fill and 4 outline
            // samples of 16, c is 0.67, the grey value 178 and the alpha 191.
            const float c = a > 0 ? fill / a : 0;  // white fill, near-black outline
            uint8_t* o = &px[(static_cast<size_t>(y) * kIconPixels + x) * 4];
            const uint8_t v = static_cast<uint8_t>(std::lround(25 + 230 * c));
            o[0] = o[1] = o[2] = v;
            o[3] = static_cast<uint8_t>(std::lround(255 * std::min(a, 1.0f)));
        }
    return Texture::FromPixels(kIconPixels, kIconPixels, px);
}

float ArrowShape(glm::vec2 p) {
    // A chevron pointing up: a triangle with a notch cut from its base.
    const float outer = SdConvex(p, {{0.0f, 0.92f}, {-0.72f, -0.8f}, {0.72f, -0.8f}});
    const float notch = SdConvex(p, {{0.0f, -0.3f}, {-0.8f, -1.2f}, {0.8f, -1.2f}});
    // The larger of outer and the negated notch subtracts the notch: at (0, -0.6) the point is
    // inside both triangles, -notch is positive, and the point counts as outside.
    return std::max(outer, -notch);
}
float DotShape(glm::vec2 p) { return SdCircle(p, 0.8f); }
// A band 0.26 to either side of radius 0.62, so the ring runs from 0.36 to 0.88.
float RingShape(glm::vec2 p) { return std::abs(SdCircle(p, 0.62f)) - 0.26f; }
// Subtracting 0.08 grows the box to 0.82 and rounds its corners.
float SquareShape(glm::vec2 p) { return SdBox(p, {0.74f, 0.74f}) - 0.08f; }
float DiamondShape(glm::vec2 p) { return SdConvex(p, {{0.0f, 0.92f}, {-0.92f, 0.0f}, {0.0f, -0.92f}, {0.92f, 0.0f}}); }

}  // namespace

// Can be called repeatedly: names already registered keep their sprite, and rasterising happens
// just for missing ones.
void EnsureBuiltInMapIcons() {
    static const struct {
        const char* name;
        float (*sd)(glm::vec2);
    } shapes[] = {{"MapIcon_Arrow", ArrowShape},   {"MapIcon_Dot", DotShape},         {"MapIcon_Ring", RingShape},
                  {"MapIcon_Square", SquareShape}, {"MapIcon_Diamond", DiamondShape}, {"MapIcon_Star", SdStar}};
    // Sprites can be cleared between tests: register whatever is missing.
    for (const auto& s : shapes)
        if (!UISprites::Find(s.name)) UISprites::Register(s.name, Rasterise(s.sd, 0.16f));
}

// ---------------------------------------------------------------------------
// MapCamera

RW_REGISTER(MapCamera, t) { t.Field("resolution", &MapCamera::resolution); }

Camera* MapCamera::camera() const { return GetComponent<Camera>(); }

// Creates the render target on first need and returns the same one afterwards. A target already
// set on the camera is kept, so resolution, clamped to 16 to 4096, matters only at creation.
// Returns null without a Camera.
std::shared_ptr<Texture> MapCamera::texture() {
    Camera* cam = camera();
    if (!cam) return nullptr;
    if (!cam->targetTexture()) {
        const int size = std::clamp(resolution, 16, 4096);
        cam->SetTargetTexture(Texture::RenderTarget(size, size));
    }
    return cam->targetTexture();
}

// Called for its side effect, so the camera has its target from the start.
void MapCamera::OnCreated() { texture(); }

// ---------------------------------------------------------------------------
// MapItem

namespace {
// Holds plain pointers without ownership, so an item must leave the list when it is disabled. As a
// function-local static it is built on first use, whatever the order of other static objects.
std::vector<MapItem*>& Items() {
    static std::vector<MapItem*> items;
    return items;
}
}  // namespace

RW_REGISTER(MapItem, t) {
    t.Field("icon", &MapItem::icon);
    t.Field("rotateIcon", &MapItem::rotateIcon);
    t.Field("followRotationOf", &MapItem::followRotationOf);
    t.Field("drawOrder", &MapItem::drawOrder);
}

void MapItem::FollowRotation(SceneObject* target) { followRotationOf = target; }

// Falls back to the item's own object when no target is set or the reference no longer resolves.
SceneObject& MapItem::RotationSource() const {
    SceneObject* src = followRotationOf.Get();
    return src ? *src : object();
}

void MapItem::OnEnabled() {
    EnsureBuiltInMapIcons();
    // The check prevents a second entry, which would draw the icon twice.
    if (std::find(Items().begin(), Items().end(), this) == Items().end()) Items().push_back(this);
}
void MapItem::OnDisabled() { std::erase(Items(), this); }
// Refers to the live list, which changes as items are enabled or disabled. Copy it before running
// code that may do so.
const std::vector<MapItem*>& MapItem::All() { return Items(); }

// ---------------------------------------------------------------------------
// MapRenderer

RW_REGISTER(MapRenderer, t) {
    t.Field("mapCamera", &MapRenderer::mapCamera);
    t.Field("showIcons", &MapRenderer::showIcons);
    t.Field("iconScale", &MapRenderer::iconScale);
    t.Field("groundHeight", &MapRenderer::groundHeight);
}

void MapRenderer::OnCreated() { EnsureBuiltInMapIcons(); }

// Changes the camera only when its state differs. The map's enabled state drives this, so the
// camera is switched off along with the map.
void MapRenderer::SwitchCamera(MapCamera* camera, bool on) {
    if (!camera) return;
    if (Camera* cam = camera->camera(); cam && cam->enabled() != on) cam->SetEnabled(on);
}

void MapRenderer::SetMapCamera(MapCamera* camera) {
    if (camera == mapCamera.Get()) return;
    // While the map is hidden only the reference changes, and OnEnabled switches the camera on
    // later.
    const bool shown = isActiveAndEnabled();
    if (shown) SwitchCamera(mapCamera.Get(), false);
    mapCamera = camera;
    if (shown) SwitchCamera(camera, true);
}

void MapRenderer::OnEnabled() { SwitchCamera(mapCamera.Get(), true); }
void MapRenderer::OnDisabled() { SwitchCamera(mapCamera.Get(), false); }

// Viewport coordinates run from (0, 0) at the top-left to (1, 1) at the bottom-right, whereas
// local y points up. In a 200 by 100 rectangle starting at (-100, -50), local (50, 25) becomes
// (0.75, 0.25), and ViewportToLocal inverts it. The tiny minimum size avoids division by zero.
glm::vec2 MapRenderer::LocalToViewport(glm::vec2 local) const {
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->cachedRect() : Rect{};
    const glm::vec2 size = glm::max(r.size, glm::vec2(1e-6f));
    return {(local.x - r.min.x) / size.x, (r.max().y - local.y) / size.y};
}

glm::vec2 MapRenderer::ViewportToLocal(glm::vec2 vp) const {
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->cachedRect() : Rect{};
    return {r.min.x + vp.x * r.size.x, r.max().y - vp.y * r.size.y};
}

// Returns false without a rectangle or camera, or when the point lies off the map. Callers must
// not use world in that case.
bool MapRenderer::ScreenToWorld(glm::vec2 screenPoint, glm::vec3& world) {
    RectTransform* rt = rectTransform();
    MapCamera* mc = mapCamera.Get();
    Camera* cam = mc ? mc->camera() : nullptr;
    if (!rt || !cam) return false;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, local)) return false;
    const glm::vec2 vp = LocalToViewport(local);
    if (vp.x < 0 || vp.y < 0 || vp.x > 1 || vp.y > 1) return false;
    const ScreenRay ray = cam->ViewportPointToRay(vp);
    // A ray almost parallel to the ground has no usable crossing, so its origin is returned
    // instead.
    if (std::abs(ray.direction.y) < 1e-6f) {
        world = ray.origin;
        return true;
    }
    // From a height of 50 looking straight down at ground height 0, t is (0 - 50) / -1 = 50.
    const float t = (groundHeight - ray.origin.y) / ray.direction.y;
    world = ray.origin + ray.direction * t;
    return true;
}

// Gives the icon's centre in the map's local space and its clockwise angle from up. False means
// the item is out of view and should not be drawn.
bool MapRenderer::IconPlacement(const MapItem& item, glm::vec2& local, float& angleDeg) const {
    MapCamera* mc = mapCamera.Get();
    Camera* cam = mc ? mc->camera() : nullptr;
    RectTransform* rt = rectTransform();
    if (!cam || !rt) return false;
    const glm::vec3 p = item.transform().position();
    const glm::vec3 vp = cam->WorldToViewportPoint(p);
    // A point behind a perspective camera can still project into the 0 to 1 range, so depth is
    // tested separately.
    if (!cam->orthographic && vp.z <= 0) return false;
    if (vp.x < 0 || vp.y < 0 || vp.x > 1 || vp.y > 1) return false;
    local = ViewportToLocal(glm::vec2(vp));
    angleDeg = 0.0f;
    if (item.rotateIcon) {
        // The source's heading, drawn the way the camera sees it.
        glm::vec3 f = item.RotationSource().transform().forward();
        // Only the horizontal heading counts. A source facing straight up or down has none, and
        // its icon stays upright.
        f.y = 0.0f;
        if (glm::length(f) > 1e-5f) {
            // Projects a point one unit ahead through the same camera, so the camera's own
            // rotation is already part of the angle. Ahead to the right on the map gives atan2(1,
            // 0), or 90 degrees.
            const glm::vec2 ahead = ViewportToLocal(glm::vec2(cam->WorldToViewportPoint(p + glm::normalize(f))));
            const glm::vec2 d = ahead - local;
            if (glm::length(d) > 1e-6f) angleDeg = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
        }
    }
    return true;
}

void MapRenderer::DrawUI(UIDrawContext& ctx) {
    EnsureBuiltInMapIcons();
    MapCamera* mc = mapCamera.Get();
    // Fetched at each draw, so a changed map camera shows up without further steps. The base class
    // then draws the image, and the icons go on top.
    texture = mc ? mc->texture() : nullptr;
    Image::DrawUI(ctx);
    RectTransform* rt = rectTransform();
    if (!showIcons || !mc || !rt) return;
    const glm::vec4 tintColor = drawColor(ctx.alpha);
    if (tintColor.a <= 0.0f) return;
    const Rect r = rt->cachedRect();
    std::vector<MapItem*> items;
    for (MapItem* it : MapItem::All())
        if (it->isActiveAndEnabled() && !it->IsDestroyPending()) items.push_back(it);
    // Higher drawOrder is submitted later. A stable sort keeps equal items in the order they were
    // enabled, so overlapping icons do not swap between frames.
    std::stable_sort(items.begin(), items.end(),
                     [](const MapItem* a, const MapItem* b) { return a->drawOrder < b->drawOrder; });
    // Icons stay inside the map: the quads are clipped to its screen rectangle.
    const glm::vec4 savedClip = ctx.clip;
    if (!ctx.world) {
        glm::vec3 wc[4];
        rt->GetWorldCorners(wc);
        // The bounds of the four corners, so a rotated map clips to its enclosing upright
        // rectangle.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const auto& c : wc) {
            lo = glm::min(lo, glm::vec2(c));
            hi = glm::max(hi, glm::vec2(c));
        }
        // Stored as left, top, width and height with y down, hence the flip: with a screen height
        // of 1080 and a top edge at 1000, y is 80.
        const glm::vec4 mine(lo.x, static_cast<float>(ctx.screenHeight) - hi.y, hi.x - lo.x, hi.y - lo.y);
        // A negative width means that no clip is set. Otherwise the two rectangles are
        // intersected, with sizes held at 0 or more, since a negative width would read as
        // unclipped.
        if (ctx.clip.z < 0) ctx.clip = mine;
        else {
            const float x0 = std::max(ctx.clip.x, mine.x), y0 = std::max(ctx.clip.y, mine.y);
            const float x1 = std::min(ctx.clip.x + ctx.clip.z, mine.x + mine.z);
            const float y1 = std::min(ctx.clip.y + ctx.clip.w, mine.y + mine.w);
            ctx.clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    }
    for (MapItem* it : items) {
        glm::vec2 c;
        float angle = 0;
        if (!IconPlacement(*it, c, angle)) continue;
        const float half = std::max(it->icon.size * iconScale, 1.0f) * 0.5f;
        if (c.x + half < r.min.x || c.y + half < r.min.y || c.x - half > r.max().x || c.y - half > r.max().y) continue;
        const float s = std::sin(angle * Mathf::Deg2Rad), k = std::cos(angle * Mathf::Deg2Rad);
        // Rotates clockwise to match the angle from IconPlacement: at 90 degrees, the offset (0,
        // 1) becomes (1, 0).
        auto rot = [&](glm::vec2 o) { return c + glm::vec2(o.x * k + o.y * s, -o.x * s + o.y * k); };
        // Corners bottom-left, top-left, top-right, bottom-right (the local quad order).
        const glm::vec2 q[4] = {rot({-half, -half}), rot({-half, half}), rot({half, half}), rot({half, -half})};
        const glm::vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        glm::vec4 col = it->icon.color;
        // Icons fade with the map but keep their own colour.
        col.a *= tintColor.a;
        ctx.SubmitLocal(*rt, q, uv, col, UISprites::Find(it->icon.sprite));
        if (!it->icon.label.empty()) {
            Font& font = Font::Default();
            if (!font.valid()) continue;
            const float scale = std::max(ctx.canvasScale, 1e-3f);
            // Rasterises the glyphs at screen resolution and scales them back to local units: half
            // 10 at canvas scale 2 gives 22 pixels, or 11 units. The label's rectangle is not
            // rotated, so the text stays upright on a turned icon.
            const int px = std::clamp(static_cast<int>(std::lround(half * 1.1f * scale)), 6, 128);
            TextSettings ts;
            ts.pixelSize = px;
            ts.unitsPerPixel = 1.0f / scale;
            ts.rect = Rect{c - glm::vec2(half), glm::vec2(half * 2.0f)};
            ts.alignment = TextAnchor::MiddleCenter;
            ts.wrap = false;
            const TextLayout layout = LayoutText(font, it->icon.label, ts);
            // Must use the same pixel size as the layout, because the glyph coordinates refer to
            // that atlas.
            const auto atlas = font.Atlas(px).texture();
            for (const auto& g : layout.quads)
                ctx.SubmitLocalRect(*rt, g.min, g.max, g.uvMin, g.uvMax, glm::vec4(0.08f, 0.08f, 0.1f, col.a), atlas);
        }
    }
    ctx.clip = savedClip;
}

void MapRenderer::OnPointerClick(PointerEventData& e) {
    glm::vec3 w;
    if (ScreenToWorld(e.position, w)) onClickWorld.Raise(w);
}

void MapRenderer::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = true; }

// Starts from the press position, because the pointer may have moved before the drag begins. A
// press that gives no world point makes OnDrag ignore the whole drag.
void MapRenderer::OnBeginDrag(PointerEventData& e) { dragValid_ = ScreenToWorld(e.pressPosition, dragStart_); }

void MapRenderer::OnDrag(PointerEventData& e) {
    glm::vec3 current;
    if (!dragValid_ || !ScreenToWorld(e.position, current)) return;
    // The start stays fixed, so listeners receive the full span of the drag and not the step since
    // the last event.
    onDragWorld.Raise(dragStart_, current);
}

}  // namespace rw
