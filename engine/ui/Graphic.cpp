/*
 * Turns images and texts into coloured, textured quads for Draw2D. Each drawable combines its
 * colours, works out geometry in its rectangle's local space and passes it to the draw context,
 * which applies the transform and submits to the screen or the world. Images cut their rectangle
 * according to the fill settings, while texts draw glyph quads from a cached layout that is
 * rebuilt when its inputs or the shared atlas change. Sprite names are resolved through one table
 * shared by the whole program.
 */
#include "engine/ui/Graphic.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Math.hpp"
#include "engine/render/Draw2D.hpp"

namespace rw {

// ---------------------------------------------------------------------------
// Drawing

void UIDrawContext::SubmitLocal(RectTransform& rt, const glm::vec2 local[4], const glm::vec2 uv[4],
                                const glm::vec4& color, const std::shared_ptr<Texture>& tex) {
    const glm::mat4& m = rt.transform().localToWorldMatrix();
    glm::vec3 w[4];
    // Local points lie in the plane z = 0; w = 1 makes the matrix's translation apply.
    for (int i = 0; i < 4; ++i) w[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
    ++quadCount;
    if (world) {
        // Draw2D corner order: top-left, top-right, bottom-right, bottom-left.
        const glm::vec3 c[4] = {w[1], w[2], w[3], w[0]};
        const glm::vec2 u[4] = {uv[1], uv[2], uv[3], uv[0]};
        Draw2D::SubmitWorld(c, u, color, tex);
        return;
    }
    Draw2DQuad q;
    const float h = static_cast<float>(screenHeight);
    const int map[4] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        // Canvas y grows upward and Draw2D's screen y downward: on a screen 1080 high, y = 1000
        // becomes 80.
        q.corners[i] = {w[map[i]].x, h - w[map[i]].y};
        q.uv[i] = uv[map[i]];
    }
    q.color = color;
    q.texture = tex;
    q.order = order;
    q.clip = clip;
    Draw2D::Submit(q);
}

void UIDrawContext::SubmitLocalRect(RectTransform& rt, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                                    const glm::vec4& color, const std::shared_ptr<Texture>& tex) {
    // Corners follow the order SubmitLocal expects. uvMin belongs to the top-left, so the bottom
    // corners take uvMax.y.
    const glm::vec2 p[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    const glm::vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
    SubmitLocal(rt, p, uv, color, tex);
}

// ---------------------------------------------------------------------------
// Graphic

glm::vec4 Graphic::drawColor(float groupAlpha) const {
    glm::vec4 c = color * tint;
    // Only alpha takes the group and widget factors: a colour alpha of 0.5 in a group at 0.5 gives
    // 0.25.
    c.a *= groupAlpha * alphaMultiplier;
    return c;
}

// Expects the point in the same local space as cachedRect(); without a RectTransform nothing is
// hit.
bool Graphic::HitLocal(glm::vec2 local) {
    RectTransform* rt = rectTransform();
    return rt && rt->cachedRect().Contains(local);
}

RW_REGISTER(Graphic, t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

// ---------------------------------------------------------------------------
// Sprites

namespace {
std::unordered_map<std::string, std::shared_ptr<Texture>>& SpriteTable() {
    // Created on first use, so registration also works while other static objects are still being
    // constructed.
    static std::unordered_map<std::string, std::shared_ptr<Texture>> t;
    return t;
}
}  // namespace

// Registering a name again replaces its texture.
void UISprites::Register(const std::string& name, std::shared_ptr<Texture> tex) {
    SpriteTable()[name] = std::move(tex);
}
std::shared_ptr<Texture> UISprites::Find(const std::string& name) {
    auto it = SpriteTable().find(name);
    return it == SpriteTable().end() ? nullptr : it->second;
}
// Drops only the table's own references; a texture held elsewhere stays alive.
void UISprites::Clear() { SpriteTable().clear(); }

// ---------------------------------------------------------------------------
// Image

std::shared_ptr<Texture> Image::currentTexture() const {
    if (texture) return texture;
    // The name is looked up on each call, so a newly registered texture appears at the next draw.
    // An unknown name gives null.
    return sprite.empty() ? nullptr : UISprites::Find(sprite);
}

bool Image::HitLocal(glm::vec2 local) { return Graphic::HitLocal(local); }

void Image::DrawUI(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const glm::vec4 c = drawColor(ctx.alpha);
    if (c.a <= 0.0f) return;
    const Rect r = rt->cachedRect();
    const auto tex = currentTexture();
    const glm::vec2 uv0(uvRect.x, uvRect.y), uvSize(uvRect.z, uvRect.w);
    // Local point -> texture coordinate (v grows downward).
    auto uvAt = [&](glm::vec2 p) {
        // The lower bound prevents a division by zero in an empty rectangle. For a 100 by 100
        // rectangle at the origin and a full uvRect, the point (25, 100) maps to (0.25, 0).
        const glm::vec2 f = (p - r.min) / glm::max(r.size, glm::vec2(1e-6f));
        return glm::vec2(uv0.x + f.x * uvSize.x, uv0.y + (1.0f - f.y) * uvSize.y);
    };
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    // A complete horizontal or vertical fill equals the plain rectangle; a radial one still goes
    // through the fan below.
    if (type == ImageType::Simple || (fill >= 1.0f && fillMethod != FillMethod::Radial360)) {
        ctx.SubmitLocalRect(*rt, r.min, r.max(), uvAt({r.min.x, r.max().y}), uvAt({r.max().x, r.min.y}), c, tex);
        return;
    }
    if (fill <= 0.0f) return;
    if (fillMethod != FillMethod::Radial360) {
        glm::vec2 lo = r.min, hi = r.max();
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Origin 0 keeps the left or bottom edge fixed, other values the opposite one. A width of
        // 200 filled to 0.25 from the right starts at 150. Texture coordinates are taken at the
        // cut corners, so the picture is cropped and not squeezed.
        if (fillOrigin == 0) hi[axis] = lo[axis] + r.size[axis] * fill;
        else lo[axis] = hi[axis] - r.size[axis] * fill;
        ctx.SubmitLocalRect(*rt, lo, hi, uvAt({lo.x, hi.y}), uvAt({hi.x, lo.y}), c, tex);
        return;
    }
    // Radial: a fan from the centre along the rectangle's border, drawn as degenerate quads.
    const glm::vec2 centre = r.center(), half = r.size * 0.5f;
    // Follows a ray from the centre to the nearest side. With half size (50, 25) at 45 degrees,
    // the top is reached first and the point is (25, 25) from the centre. A direction component
    // near 0 is skipped to avoid dividing by it.
    auto borderAt = [&](float deg) {
        const glm::vec2 d(std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad));
        float t = 1e30f;
        if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
        if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
        return centre + d * t;
    };
    const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = startAngles[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise because local y points up, so clockwise is negative.
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = fill * 360.0f;
    // The real angle of the top-right corner, 45 degrees only for a square; the other three are
    // its mirror images.
    const float cornerDeg = std::atan2(half.y, half.x) * Mathf::Rad2Deg;
    const float corners[4] = {cornerDeg, 180.0f - cornerDeg, 180.0f + cornerDeg, 360.0f - cornerDeg};
    std::vector<float> steps{0.0f};
    // Corner offsets from the start, in the sweep direction, sorted.
    std::vector<float> cornerOffsets;
    for (float cd : corners) {
        // Adding 720 keeps the value positive, as fmod keeps the sign of its argument. Clockwise
        // from the top of a square, the corner at 45 gets offset 45 and the one at 135 gets 315.
        float off = std::fmod((cd - start) * dir + 720.0f, 360.0f);
        // Corners exactly at the start or end are dropped, as they would only add empty slices.
        // Those inside need their own step, or a slice would cut straight across the corner.
        if (off > 0.0f && off < sweep) cornerOffsets.push_back(off);
    }
    // Neighbouring steps form one slice, so out-of-order offsets would make slices overlap.
    std::sort(cornerOffsets.begin(), cornerOffsets.end());
    steps.insert(steps.end(), cornerOffsets.begin(), cornerOffsets.end());
    steps.push_back(sweep);
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const glm::vec2 a = borderAt(start + dir * steps[i]);
        const glm::vec2 b = borderAt(start + dir * steps[i + 1]);
        // Repeating the last corner turns the quad into a triangle.
        const glm::vec2 p[4] = {centre, a, b, b};
        const glm::vec2 uv[4] = {uvAt(centre), uvAt(a), uvAt(b), uvAt(b)};
        ctx.SubmitLocal(*rt, p, uv, c, tex);
    }
}

RW_REGISTER(Image, t) {
    t.Field("sprite", &Image::sprite);
    t.Field("uvRect", &Image::uvRect);
    // "type" is the component type key of every description, so the image kind is "imageType".
    t.Field("imageType", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
}

// ---------------------------------------------------------------------------
// Text

namespace {
// Atlas pixels per canvas unit for text under this canvas (never 0).
float TextScale(const Canvas* cv) {
    if (!cv) return 1.0f;
    // The floor matters because callers divide by this scale.
    if (cv->renderMode == CanvasRenderMode::WorldSpace) return std::max(cv->worldTextResolution, 0.01f);
    return cv->currentScale();
}
int TextPixelSize(int fontSize, float scale) {
    // Atlases exist only for whole pixel sizes, so the size is rounded: 14 at scale 1.25 is 17.5
    // and becomes 18.
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)), 1, 512);
}
}  // namespace

// Compares the text, settings and atlas generation with those of the last layout, so fields can be
// changed directly without any notification. The returned reference is overwritten by the next
// rebuild.
const TextLayout& Text::layout() {
    RectTransform* rt = rectTransform();
    TextSettings s;
    const float scale = TextScale(rt ? rt->canvas() : nullptr);
    s.pixelSize = TextPixelSize(fontSize, scale);
    s.unitsPerPixel = 1.0f / scale;
    s.rect = rt ? rt->cachedRect() : Rect{};
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    Font& font = Font::Default();
    // Other texts of this size share the atlas, and their new glyphs can make it grow and
    // invalidate the coordinates stored here.
    const int gen = font.valid() ? font.Atlas(s.pixelSize).generation() : 0;
    if (!cached_ || text != cachedText_ || !(s == cachedSettings_) || gen != cachedGeneration_) {
        layout_ = LayoutText(font, text, s);
        cachedText_ = text;
        cachedSettings_ = s;
        // Read again after the layout, because adding this text's glyphs may itself have grown the
        // atlas; the earlier value would force another rebuild.
        cachedGeneration_ = font.valid() ? font.Atlas(s.pixelSize).generation() : 0;
        cached_ = true;
    }
    return layout_;
}

// Ignores the rectangle and leaves the cached layout alone.
glm::vec2 Text::preferredSize() {
    RectTransform* rt = rectTransform();
    const float scale = TextScale(rt ? rt->canvas() : nullptr);
    return MeasureText(Font::Default(), text, TextPixelSize(fontSize, scale), 1.0f / scale, lineSpacing);
}

// Picks the last caret at or before the index. For "é!" the carets are at bytes 0, 2 and 3, so
// index 1 gives the start of the é, and an index past the end gives the final caret.
glm::vec2 Text::CaretPosition(size_t byteIndex) {
    const TextLayout& l = layout();
    glm::vec2 pos{0.0f};
    bool found = false;
    for (const auto& c : l.carets) {
        if (c.byteIndex > byteIndex) break;
        pos = c.baseline;
        found = true;
    }
    if (!found) {
        // Empty text: where the first character would go.
        RectTransform* rt = rectTransform();
        const Rect r = rt ? rt->cachedRect() : Rect{};
        const glm::vec2 f = AnchorFractions(alignment);
        pos = {r.min.x + r.size.x * f.x, r.min.y + (r.size.y - l.lineHeight) * f.y + l.lineHeight - l.ascent};
        // Without a usable font the layout has no carets and line height 0, so the position comes
        // from the alignment alone.
        if (l.lineHeight == 0) pos.y = r.min.y + r.size.y * f.y;
    }
    return pos;
}

void Text::DrawUI(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const glm::vec4 c = drawColor(ctx.alpha);
    if (c.a <= 0.0f) return;
    const TextLayout& l = layout();
    if (l.quads.empty()) return;
    // Must follow layout(), which rasterises missing glyphs and sets the cached pixel size; this
    // call then uploads them.
    const auto tex = Font::Default().Atlas(cachedSettings_.pixelSize).texture();
    for (const auto& q : l.quads) ctx.SubmitLocalRect(*rt, q.min, q.max, q.uvMin, q.uvMax, c, tex);
}

RW_REGISTER(Text, t) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("wrap", &Text::wrap);
    t.Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace rw
