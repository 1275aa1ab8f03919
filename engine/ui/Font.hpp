// Fonts: DejaVu Sans rasterised with stb_truetype into glyph atlases, one per
// pixel size, shared by every text of that size. Glyphs are added to an atlas
// the first time they are drawn; the atlas texture is re-uploaded once per
// frame when it changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Canvas.hpp"

namespace rw {

class Texture;

struct Glyph {
    glm::vec2 offset{0.0f};  // bitmap top-left from the pen on the baseline, pixels, +y down
    glm::ivec2 size{0};      // bitmap size, pixels (0 for spaces)
    glm::ivec2 atlasPos{0};  // top-left in the atlas, pixels
    float advance = 0.0f;    // pixels
};

class FontAtlas {
public:
    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }    // pixels above the baseline
    float descent() const { return descent_; }  // pixels below the baseline (positive)
    float lineHeight() const { return ascent_ + descent_ + lineGap_; }
    const Glyph& Get(uint32_t codepoint);
    float Kerning(uint32_t a, uint32_t b) const;
    // The atlas texture (uploads pending glyphs first).
    std::shared_ptr<Texture> texture();
    glm::ivec2 atlasSize() const { return size_; }
    // Changes whenever the atlas grows (cached glyph coordinates are then stale).
    int generation() const { return generation_; }

private:
    friend class Font;
    void Grow();
    class Font* font_ = nullptr;
    int pixelSize_ = 0;
    float scale_ = 1.0f, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    glm::ivec2 size_{256, 256};
    glm::ivec2 cursor_{1, 1};
    int rowHeight_ = 0;
    int generation_ = 0;
    bool dirty_ = true;
    std::vector<uint8_t> pixels_;
    std::shared_ptr<Texture> texture_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
};

class Font {
public:
    // DejaVu Sans (the path is fixed at build time). Loading failure is logged
    // once; texts then draw nothing.
    static Font& Default();
    explicit Font(const std::string& path);
    ~Font();
    bool valid() const { return valid_; }
    // The shared atlas of a pixel size (1..512).
    FontAtlas& Atlas(int pixelSize);

private:
    friend class FontAtlas;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool valid_ = false;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

// Decodes UTF-8; invalid bytes become U+FFFD. `offsets` receives each codepoint's byte offset.
std::vector<uint32_t> DecodeUtf8(std::string_view s, std::vector<size_t>* offsets = nullptr);
void AppendUtf8(std::string& out, uint32_t cp);
size_t Utf8Length(std::string_view s);

struct TextSettings {
    int pixelSize = 14;          // atlas pixel size
    float unitsPerPixel = 1.0f;  // local units of one atlas pixel
    Rect rect;                   // local rectangle to lay out in
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool operator==(const TextSettings&) const = default;
};

struct TextLayout {
    struct Quad {
        glm::vec2 min, max;      // local, +y up
        glm::vec2 uvMin, uvMax;  // uvMin at the top-left of the glyph
    };
    std::vector<Quad> quads;
    struct Caret {
        size_t byteIndex;
        glm::vec2 baseline;  // local pen position on the baseline
    };
    std::vector<Caret> carets;  // one per codepoint boundary, and one at the end
    float lineHeight = 0;       // local units
    float ascent = 0;           // local units
    glm::vec2 size{0.0f};       // extent of the text block, local units
};

// Lays out UTF-8 text in the rectangle; empty when the font is missing.
TextLayout LayoutText(Font& font, std::string_view text, const TextSettings& settings);
// Unwrapped extent of the text, in local units.
glm::vec2 MeasureText(Font& font, std::string_view text, int pixelSize, float unitsPerPixel, float lineSpacing = 1.0f);

}  // namespace rw
