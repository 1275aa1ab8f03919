// Things a canvas draws: images and texts.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Font.hpp"

namespace rw {

class Texture;

// What a drawable needs while its canvas is drawn.
struct UIDrawContext {
    Canvas* canvas = nullptr;
    bool world = false;            // world-space canvas: submit world quads
    float canvasScale = 1.0f;      // reference pixels to screen pixels
    float alpha = 1.0f;            // canvas groups above, multiplied
    glm::vec4 clip{0, 0, -1, -1};  // Draw2D clip rectangle (top-left pixels), w < 0: none
    int order = 0;                 // Draw2D order of this canvas
    int screenHeight = 0;
    int quadCount = 0;  // quads submitted so far (statistics)

    // Submit a quad given in the local space of `rt` (corners bottom-left, top-left, top-right, bottom-right).
    void SubmitLocal(RectTransform& rt, const glm::vec2 local[4], const glm::vec2 uv[4], const glm::vec4& color,
                     const std::shared_ptr<Texture>& tex);
    // An axis-aligned local rectangle with a texture sub-rectangle (uvMin at the top-left).
    void SubmitLocalRect(RectTransform& rt, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                         const glm::vec4& color, const std::shared_ptr<Texture>& tex);
};

// Implemented by components that draw inside a canvas.
class IUIDrawable {
public:
    virtual ~IUIDrawable() = default;
    virtual void DrawUI(UIDrawContext& ctx) = 0;
};

// Base of images and texts: a colour, and whether pointers hit it.
class Graphic : public Component, public IUIDrawable {
    RW_TYPE(Graphic, Component)
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Colour set by a widget's state (button tint), multiplied with `color`; not saved.
    glm::vec4 tint{1.0f};
    // Extra alpha set by widgets (a toggle's checkmark); not saved.
    float alphaMultiplier = 1.0f;
    glm::vec4 drawColor(float groupAlpha) const;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // Whether a local point (pivot origin) counts as a hit.
    virtual bool HitLocal(glm::vec2 local);
};

// Named textures that authored images pick by "sprite" name (register in code).
class UISprites {
public:
    static void Register(const std::string& name, std::shared_ptr<Texture> tex);
    static std::shared_ptr<Texture> Find(const std::string& name);
    static void Clear();
};

enum class ImageType { Simple, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr bool defined = true;
    static constexpr std::array names{"Simple", "Filled"};
};
enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static constexpr bool defined = true;
    static constexpr std::array names{"Horizontal", "Vertical", "Radial360"};
};

// A coloured or textured rectangle, optionally partly filled (bars, dials).
class Image : public Graphic {
    RW_TYPE(Image, Graphic)
public:
    std::string sprite;                // name in UISprites (authored)
    std::shared_ptr<Texture> texture;  // set in code (wins over `sprite`); not saved
    glm::vec4 uvRect{0, 0, 1, 1};      // x, y, width, height of the texture part shown (y from the top)
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1
    int fillOrigin =
        0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;

    std::shared_ptr<Texture> currentTexture() const;
    void DrawUI(UIDrawContext& ctx) override;
    bool HitLocal(glm::vec2 local) override;
};

// A text label in DejaVu Sans.
class Text : public Graphic {
    RW_TYPE(Text, Graphic)
public:
    std::string text;
    int fontSize = 14;  // reference pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // wrap at the rectangle's width
    float lineSpacing = 1.0f;

    void DrawUI(UIDrawContext& ctx) override;
    // Layout for the current rectangle (cached while nothing changes).
    const TextLayout& layout();
    // Unwrapped size of the text, local units.
    glm::vec2 preferredSize();
    // Local pen position on the baseline at a byte index of `text`, and the line height.
    glm::vec2 CaretPosition(size_t byteIndex);

private:
    TextLayout layout_;
    std::string cachedText_;
    TextSettings cachedSettings_;
    int cachedGeneration_ = -1;
    bool cached_ = false;
};

}  // namespace rw
