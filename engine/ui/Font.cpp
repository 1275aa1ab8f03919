/*
 * Loads a TrueType font, rasterises glyphs on demand into an atlas per pixel size, and turns UTF-8
 * text into positioned quads and caret positions. Layout decodes the string to codepoints, breaks
 * them into lines measured in atlas pixels, then scales the result to local units with y pointing
 * up. Measuring advances already calls the atlas's glyph lookup, so laying out or measuring text
 * is what fills the atlas. The texture must therefore be requested after layout, since that
 * request uploads the new pixels. When an atlas grows, its generation number changes and texture
 * coordinates computed earlier no longer match.
 */
#include "engine/ui/Font.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.hpp"
#include "engine/render/Draw2D.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef DEJAVU_SANS_FONT
// Used only when the build does not define the macro itself.
#define DEJAVU_SANS_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace rw {

// stbtt_fontinfo keeps a pointer into `data` instead of a copy, so the bytes must stay unchanged
// and in place for as long as `info` is used.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font& Font::Default() {
    // Built on the first call and kept until the program ends, so a failed load is not retried.
    static Font font(DEJAVU_SANS_FONT);
    return font;
}

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
    std::ifstream in(path, std::ios::binary);
    if (in) impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty check comes first because stb_truetype reads the header through the pointer
    // without knowing the buffer's length. A missing file and an empty file both end up here.
    if (impl_->data.empty() ||
        !stbtt_InitFont(&impl_->info, impl_->data.data(), stbtt_GetFontOffsetForIndex(impl_->data.data(), 0))) {
        Log::Error("Font " + path + " could not be read as a TrueType font; texts are not drawn");
        return;
    }
    valid_ = true;
}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Font::~Font() = default;

// Returns the atlas of a size, creating it on first use. Atlases are held by pointer and not
// removed while the font lives, so the reference stays valid for the font's lifetime. An invalid
// font still gets an atlas, but its metrics stay 0.
FontAtlas& Font::Atlas(int pixelSize) {
    // Clamping before the lookup makes out-of-range sizes share an entry: 0 and 1 both use the
    // atlas of size 1.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto& slot = atlases_[pixelSize];
    if (!slot) {
        slot = std::make_unique<FontAtlas>();
        FontAtlas& a = *slot;
        a.font_ = this;
        a.pixelSize_ = pixelSize;
        if (valid_) {
            // The pixel size is the height of the em square, not the distance from ascent to
            // descent.
            a.scale_ = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
            int asc = 0, desc = 0, gap = 0;
            stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
            a.ascent_ = asc * a.scale_;
            // Fonts store the descent as a negative number below the baseline; it is negated so
            // that line heights can simply add it.
            a.descent_ = -desc * a.scale_;
            a.lineGap_ = gap * a.scale_;
        }
        // Starting side by text size: 14 gives 256, 24 gives 512 and 64 gives 1024. Only the
        // height can grow later.
        const int side = pixelSize > 48 ? 1024 : (pixelSize > 20 ? 512 : 256);
        a.size_ = {side, side};
        a.pixels_.assign(static_cast<size_t>(side) * side * 4, 0);
        // Texels start white with alpha 0, and glyphs later write only alpha, so the text colour
        // can come entirely from the quad's colour.
        for (size_t i = 0; i < a.pixels_.size(); i += 4) a.pixels_[i] = a.pixels_[i + 1] = a.pixels_[i + 2] = 255;
    }
    return *slot;
}

// Doubles the height and keeps the width. The row stride is unchanged, so one memcpy moves all old
// rows and each glyph keeps its pixel position. Its v coordinate does change: row 100 goes from
// 100/256 to 100/512, which is why the generation is raised.
void FontAtlas::Grow() {
    const glm::ivec2 old = size_;
    size_.y *= 2;
    std::vector<uint8_t> px(static_cast<size_t>(size_.x) * size_.y * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    std::memcpy(px.data(), pixels_.data(), static_cast<size_t>(old.x) * old.y * 4);
    pixels_ = std::move(px);
    // The old texture has the wrong height, so texture() must create a new one instead of updating
    // it.
    texture_.reset();
    ++generation_;
    dirty_ = true;
}

// Returns the cached glyph or rasterises it now. Glyphs are packed left to right in rows, with one
// free pixel between neighbours. The reference survives later insertions because unordered_map
// does not move its elements.
const Glyph& FontAtlas::Get(uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    if (font_ && font_->valid_) {
        stbtt_fontinfo* info = &font_->impl_->info;
        int glyph = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
        // Index 0 means the font lacks the codepoint, so the replacement character is tried.
        // Control codes below 32 are left out of this substitution.
        if (glyph == 0 && cp != 0xFFFD && cp >= 32) glyph = stbtt_FindGlyphIndex(info, 0xFFFD);
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(info, glyph, &adv, &lsb);
        g.advance = adv * scale_;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(info, glyph, scale_, scale_, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // Spaces have an empty box and keep only their advance. The width limit guarantees that a
        // glyph fits in a fresh row starting at x = 1: in a 256 pixel atlas the widest accepted is
        // 253.
        if (w > 0 && h > 0 && w < size_.x - 2) {
            if (cursor_.x + w + 1 > size_.x) {
                // The next row starts below the tallest glyph of the finished one, which is what
                // rowHeight_ tracks.
                cursor_ = {1, cursor_.y + rowHeight_ + 1};
                rowHeight_ = 0;
            }
            while (cursor_.y + h + 1 > size_.y && size_.y < 8192) Grow();
            // If the glyph does not fit even at the height limit, its size stays 0: it still
            // advances the pen but yields no quad.
            if (cursor_.y + h + 1 <= size_.y) {
                std::vector<unsigned char> bmp(static_cast<size_t>(w) * h);
                stbtt_MakeGlyphBitmap(info, bmp.data(), w, h, w, scale_, scale_, glyph);
                // Copies the 8-bit coverage into the alpha byte, the fourth of each texel.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        pixels_[(static_cast<size_t>(cursor_.y + y) * size_.x + cursor_.x + x) * 4 + 3] =
                            bmp[static_cast<size_t>(y) * w + x];
                g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
                g.size = {w, h};
                g.atlasPos = cursor_;
                cursor_.x += w + 1;
                rowHeight_ = std::max(rowHeight_, h);
                dirty_ = true;
            }
        }
    }
    // Glyphs without a bitmap are cached too, so the font is not searched again for them.
    return glyphs_.emplace(cp, g).first->second;
}

// The pair adjustment comes in font units and is usually negative, pulling the two glyphs
// together.
float FontAtlas::Kerning(uint32_t a, uint32_t b) const {
    if (!font_ || !font_->valid_) return 0.0f;
    return stbtt_GetCodepointKernAdvance(&font_->impl_->info, static_cast<int>(a), static_cast<int>(b)) * scale_;
}

// Creates the texture on first use or after growth, otherwise uploads only when glyphs were added
// since the last call.
std::shared_ptr<Texture> FontAtlas::texture() {
    if (!texture_) {
        texture_ = Texture::FromPixels(size_.x, size_.y, pixels_, true);
        dirty_ = false;
    } else if (dirty_) {
        texture_->Update(pixels_);
        dirty_ = false;
    }
    return texture_;
}

// ---------------------------------------------------------------------------
// UTF-8

std::vector<uint32_t> DecodeUtf8(std::string_view s, std::vector<size_t>* offsets) {
    // Each pass consumes at least one byte. The lead byte gives the length and the top bits, and
    // each continuation byte adds six more: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    std::vector<uint32_t> out;
    out.reserve(s.size());
    if (offsets) offsets->clear();
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
            cp = c & 0x07;
        } else {
            len = 0;
        }
        if (len > 1) {
            // A sequence cut off by the end of the string is invalid, and this test also keeps the
            // loop below from reading past the end.
            if (i + len > s.size()) {
                len = 0;
            } else {
                for (size_t k = 1; k < len; ++k) {
                    const auto cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc >> 6) != 0x2) {
                        len = 0;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
            }
        }
        if (len == 0) {
            cp = 0xFFFD;
            // Only the lead byte is skipped, so decoding resumes at the very next byte. A trailing
            // E2 82 thus becomes two U+FFFD, at separate offsets.
            len = 1;
        }
        if (offsets) offsets->push_back(i);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Writes the shortest form for the value: U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Counts codepoints, not bytes; an invalid byte counts as one.
size_t Utf8Length(std::string_view s) { return DecodeUtf8(s).size(); }

// ---------------------------------------------------------------------------
// Layout

namespace {
struct Line {
    size_t begin, end;  // codepoint indices [begin, end)
    float width;        // pixels
};

// Pen movement from codepoint i to the next. Kerning is added only while a neighbour exists before
// `end`, so a line's last glyph is not kerned against the following line.
float Advance(FontAtlas& a, const std::vector<uint32_t>& cps, size_t i, size_t end) {
    float adv = a.Get(cps[i]).advance;
    if (i + 1 < end) adv += a.Kerning(cps[i], cps[i + 1]);
    return adv;
}

// Splits at newlines and, when wrapping, at the last space that fits. With 10 pixels per character
// and a limit of 35, "ab cd" overflows at 'c' and becomes [0, 2) and [3, 5); the space belongs to
// neither line.
std::vector<Line> BreakLines(FontAtlas& a, const std::vector<uint32_t>& cps, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    size_t start = 0;
    const size_t n = cps.size();
    // The `<=` gives empty text one empty line, and a trailing newline an empty last line, so the
    // caret has a place there.
    while (start <= n) {
        size_t hardEnd = start;
        while (hardEnd < n && cps[hardEnd] != '\n') ++hardEnd;
        // Wrap [start, hardEnd) into lines.
        size_t lineStart = start;
        float width = 0;
        size_t lastSpace = SIZE_MAX;
        float widthAtSpace = 0;
        for (size_t i = start; i < hardEnd; ++i) {
            const float adv = Advance(a, cps, i, hardEnd);
            // The tolerance absorbs rounding when the text is exactly as wide as the rectangle.
            // Requiring i > lineStart puts at least one character on a line however narrow it is,
            // and spaces may hang over the edge.
            if (wrap && maxWidth > 0 && width + adv > maxWidth + 0.01f && i > lineStart && cps[i] != ' ') {
                if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
                    lines.push_back({lineStart, lastSpace, widthAtSpace});
                    lineStart = lastSpace + 1;
                    width = 0;
                    // The characters after the space move down to the new line, so their width is
                    // summed again.
                    for (size_t k = lineStart; k < i; ++k) width += Advance(a, cps, k, hardEnd);
                } else {
                    lines.push_back({lineStart, i, width});
                    lineStart = i;
                    width = 0;
                }
                lastSpace = SIZE_MAX;
            }
            if (cps[i] == ' ') {
                lastSpace = i;
                widthAtSpace = width;
            }
            width += adv;
        }
        lines.push_back({lineStart, hardEnd, width});
        if (hardEnd >= n) break;
        start = hardEnd + 1;
    }
    return lines;
}
}  // namespace

TextLayout LayoutText(Font& font, std::string_view text, const TextSettings& s) {
    TextLayout out;
    if (!font.valid()) return out;
    FontAtlas& a = font.Atlas(s.pixelSize);
    std::vector<size_t> offsets;
    const auto cps = DecodeUtf8(text, &offsets);
    const float u = s.unitsPerPixel;
    // Lines are broken in atlas pixels, so the rectangle's width is converted from local units
    // first.
    const float maxWidthPx = u > 0 ? s.rect.size.x / u : 0.0f;
    const auto lines = BreakLines(a, cps, maxWidthPx, s.wrap);
    const float lineH = a.lineHeight() * s.lineSpacing * u;
    const float asc = a.ascent() * u;
    out.lineHeight = lineH;
    out.ascent = asc;
    // Line spacing applies only between baselines, so a single line is just ascent plus descent
    // high.
    const float blockH = lines.empty() ? 0.0f : asc + a.descent() * u + lineH * static_cast<float>(lines.size() - 1);
    const glm::vec2 frac = AnchorFractions(s.alignment);
    // Top edge of the block, y up. In a rectangle 100 high with a block of 20, fraction 0 puts it
    // at 20, 0.5 at 60 and 1 at 100.
    const float top = s.rect.min.y + blockH + (s.rect.size.y - blockH) * frac.y;
    const glm::vec2 inv(1.0f / static_cast<float>(a.atlasSize().x), 1.0f / static_cast<float>(a.atlasSize().y));
    float maxW = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& ln = lines[li];
        maxW = std::max(maxW, ln.width * u);
        float x = s.rect.min.x + (s.rect.size.x - ln.width * u) * frac.x;
        const float baseline = top - asc - lineH * static_cast<float>(li);
        for (size_t i = ln.begin; i < ln.end; ++i) {
            out.carets.push_back({offsets[i], {x, baseline}});
            const Glyph& g = a.Get(cps[i]);
            if (g.size.x > 0) {
                TextLayout::Quad q;
                // Glyph offsets grow downward and local y upward, hence the subtraction. With
                // baseline 100, offset -10, height 12 and scale 1, the quad spans 98 to 110.
                q.min = {x + g.offset.x * u, baseline - (g.offset.y + static_cast<float>(g.size.y)) * u};
                q.max = {x + (g.offset.x + static_cast<float>(g.size.x)) * u, baseline - g.offset.y * u};
                q.uvMin = glm::vec2(g.atlasPos) * inv;
                q.uvMax = glm::vec2(g.atlasPos + g.size) * inv;
                out.quads.push_back(q);
            }
            x += Advance(a, cps, i, ln.end) * u;
        }
        // The caret after the last character of the line (the newline or the end of the text).
        const size_t endByte = ln.end < cps.size() ? offsets[ln.end] : text.size();
        // A line broken inside a word gets no end caret, because the next line's first caret has
        // the same byte offset. Caret offsets therefore rise without duplicates, which
        // Text::CaretPosition relies on.
        const bool wrappedAtSpace =
            li + 1 < lines.size() && lines[li + 1].begin == ln.end + 1 && ln.end < cps.size() && cps[ln.end] == ' ';
        if (ln.end >= cps.size() || cps[ln.end] == '\n' || wrappedAtSpace)
            out.carets.push_back({endByte, {x, baseline}});
    }
    // The atlas may have grown while glyphs were added: recompute the texture coordinates.
    const glm::vec2 inv2(1.0f / static_cast<float>(a.atlasSize().x), 1.0f / static_cast<float>(a.atlasSize().y));
    if (inv2 != inv)
        for (auto& q : out.quads) {
            q.uvMin = q.uvMin / inv * inv2;
            q.uvMax = q.uvMax / inv * inv2;
        }
    out.size = {maxW, blockH};
    return out;
}

glm::vec2 MeasureText(Font& font, std::string_view text, int pixelSize, float unitsPerPixel, float lineSpacing) {
    if (!font.valid()) return {0, 0};
    FontAtlas& a = font.Atlas(pixelSize);
    const auto cps = DecodeUtf8(text);
    // Without wrapping only newlines split the text, and the height follows the same formula as in
    // LayoutText.
    const auto lines = BreakLines(a, cps, 0, false);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    const float h =
        lines.empty() ? 0.0f
                      : a.ascent() + a.descent() + a.lineHeight() * lineSpacing * static_cast<float>(lines.size() - 1);
    return glm::vec2(w, h) * unitsPerPixel;
}

}  // namespace rw
