/*
 * Keeps the CPU side of textures and the two quad queues, so both work with or without a live GL
 * context. A generation number, zero while no context exists, ties GL handles to the context that
 * made them, and textures compare their recorded number with the current one before using or
 * deleting a handle. Pixel changes just mark a texture stale; EnsureUploaded later creates or
 * refreshes its GL objects. Submitted quads wait in static vectors until Clear empties them.
 * Nothing here takes a lock, so concurrent use needs outside synchronisation.
 */
#include "engine/render/Draw2D.hpp"

#include <epoxy/gl.h>

#include "engine/core/Log.hpp"
#include "engine/render/GLContext.hpp"

namespace rw {

namespace glctx {
namespace {
uint64_t g_generation = 0;
uint64_t g_counter = 0;
}  // namespace
uint64_t Generation() { return g_generation; }
// Numbers are not reused: contexts get 1, then 2, while EndContext zeroes the current number but
// not the counter. Handles recorded under 1 therefore fail the comparison once context 2 is live.
uint64_t BeginContext() { return g_generation = ++g_counter; }
void EndContext() { g_generation = 0; }
}  // namespace glctx

// ---------------------------------------------------------------------------
// Texture

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::vector<uint8_t>& rgba,
                                             bool linearFilter) {
    auto t = std::make_shared<Texture>();
    t->w_ = std::max(width, 0);
    t->h_ = std::max(height, 0);
    t->linear_ = linearFilter;
    // Widening to size_t before multiplying avoids int overflow for large dimensions.
    const size_t need = static_cast<size_t>(t->w_) * t->h_ * 4;
    t->pixels_ = rgba;
    if (t->pixels_.size() != need) {
        Log::Error("Texture::FromPixels: " + std::to_string(rgba.size()) + " bytes for " + std::to_string(width) + "x" +
                   std::to_string(height) + " RGBA (expected " + std::to_string(need) + ")");
        // Missing bytes become 255, opaque white, and surplus bytes are cut, so the upload cannot
        // read past the buffer. A 2x2 texture needs 16 bytes; given 12, its last pixel turns
        // white.
        t->pixels_.resize(need, 255);
    }
    return t;
}

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
    auto t = std::make_shared<Texture>();
    // A framebuffer attachment needs a nonzero size, hence a minimum of one where FromPixels
    // accepts zero.
    t->w_ = std::max(width, 1);
    t->h_ = std::max(height, 1);
    t->renderTarget_ = true;
    return t;
}

Texture::~Texture() { ReleaseGpu(); }

int Texture::width() const { return w_; }
int Texture::height() const { return h_; }
const std::vector<uint8_t>& Texture::pixels() const { return pixels_; }
uint32_t Texture::handle() const { return contextGen_ == glctx::Generation() ? tex_ : 0; }

// Leaves the old pixels in place when the byte count does not fit the fixed size. No GL call
// happens here, so it works without a context.
void Texture::Update(const std::vector<uint8_t>& rgba) {
    const size_t need = static_cast<size_t>(w_) * h_ * 4;
    if (rgba.size() != need) {
        Log::Error("Texture::Update: " + std::to_string(rgba.size()) + " bytes for " + std::to_string(w_) + "x" +
                   std::to_string(h_) + " RGBA (expected " + std::to_string(need) + ")");
        return;
    }
    pixels_ = rgba;
    dirty_ = true;
}

void Texture::ReleaseGpu() {
    // Handles from an older context are not deleted, because the same integers may name other
    // objects in the new one. The fields are reset in both cases, so a second call deletes
    // nothing.
    if (glctx::Generation() != 0 && contextGen_ == glctx::Generation()) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        if (tex_) glDeleteTextures(1, &tex_);
    }
    fbo_ = depth_ = tex_ = 0;
    contextGen_ = 0;
    dirty_ = true;
}

void Texture::EnsureUploaded() {
    const uint64_t gen = glctx::Generation();
    if (gen == 0) return;
    if (contextGen_ != gen) {  // handles of an older context are gone with it
        fbo_ = depth_ = tex_ = 0;
        contextGen_ = gen;
        dirty_ = true;
    }
    if (!tex_) {
        glGenTextures(1, &tex_);
        glBindTexture(GL_TEXTURE_2D, tex_);
        const GLint f = linear_ ? GL_LINEAR : GL_NEAREST;
        // Filter and wrap are set just once, when the GL texture is created, which is why
        // SetTiling releases it.
        const bool mips = tiling_ && !renderTarget_;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        const GLint wrap = mips ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (renderTarget_) {
            // A null pointer allocates storage without filling it, so the contents are undefined
            // until something clears or draws into the target.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w_, h_);
            glGenFramebuffers(1, &fbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::Error("render texture " + std::to_string(w_) + "x" + std::to_string(h_) +
                           ": framebuffer incomplete");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            dirty_ = false;
            return;
        }
    }
    if (dirty_ && !renderTarget_) {
        glBindTexture(GL_TEXTURE_2D, tex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.empty() ? nullptr : pixels_.data());
        if (tiling_ && !pixels_.empty()) glGenerateMipmap(GL_TEXTURE_2D);
        dirty_ = false;
    }
}

// ---------------------------------------------------------------------------
// Draw2D

namespace {
std::vector<Draw2DQuad>& Screen() {
    // Built on first use, so a Submit during static initialisation still finds a constructed
    // vector.
    static std::vector<Draw2DQuad> q;
    return q;
}
std::vector<Draw2DWorldQuad>& WorldQ() {
    static std::vector<Draw2DWorldQuad> q;
    return q;
}
glm::ivec2 g_headlessSize{1280, 720};
glm::ivec2 g_windowSize{0, 0};
}  // namespace

void Draw2D::Submit(const Draw2DQuad& q) { Screen().push_back(q); }

void Draw2D::SubmitWorld(const glm::vec3 corners[4], const glm::vec2 uv[4], const glm::vec4& color,
                         std::shared_ptr<Texture> tex) {
    Draw2DWorldQuad w;
    for (int i = 0; i < 4; ++i) {
        w.corners[i] = corners[i];
        w.uv[i] = uv[i];
    }
    w.color = color;
    w.texture = std::move(tex);
    WorldQ().push_back(std::move(w));
}

const std::vector<Draw2DQuad>& Draw2D::Queued() { return Screen(); }
const std::vector<Draw2DWorldQuad>& Draw2D::QueuedWorld() { return WorldQ(); }

void Draw2D::Clear() {
    Screen().clear();
    WorldQ().clear();
}

glm::ivec2 Draw2D::ScreenSize() {
    if (g_windowSize.x > 0 && g_windowSize.y > 0) return g_windowSize;
    return g_headlessSize;
}
void Draw2D::SetHeadlessScreenSize(glm::ivec2 size) { g_headlessSize = glm::max(size, glm::ivec2(1)); }
void Draw2D::SetWindowScreenSize(glm::ivec2 size) { g_windowSize = size; }

}  // namespace rw
