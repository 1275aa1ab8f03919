/*
 * Draws shadow maps, camera views and the 2D overlay through OpenGL 3.3 core shaders, and reads
 * the finished image back. Init has to succeed first; then BeginFrame sets the drawable size that
 * the later passes use, RenderShadows fills the depth map and light matrix, and RenderCamera
 * samples them while drawing its plan. RenderOverlay goes last, since it blends over what is
 * already in the window. Meshes and textures are uploaded lazily just before they are drawn, and
 * short-lived geometry passes through shared CPU vectors that are emptied after each draw. GL
 * state carries over between passes, so each pass sets what it depends on.
 */
#include "engine/render/GLBackend.hpp"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.hpp"
#include "engine/render/GLContext.hpp"

namespace rw {

// GL buffers of one mesh.
struct Mesh::Gpu {
    GLuint vao = 0, vbo = 0, ebo = 0;
    // Mesh version held by the buffers; Upload compares it with the mesh to decide whether a
    // refill is needed.
    uint64_t version = 0;
    // Context generation in which the three names were created; they mean nothing under another
    // generation.
    uint64_t generation = 0;
    // Sizes of the last fill, which let Upload overwrite a buffer in place when the new data has
    // the same size.
    size_t vboBytes = 0, eboBytes = 0;
    std::vector<std::pair<size_t, GLsizei>> subs;  // byte offset, index count
};

namespace {

// Serves as the deleter of a mesh's GPU record. The GL objects are deleted only if their context
// is still the live one, since a dead context has already taken them with it; the CPU record is
// freed either way.
void DeleteGpu(Mesh::Gpu* g) {
    if (g && g->generation != 0 && g->generation == glctx::Generation()) {
        glDeleteVertexArrays(1, &g->vao);
        glDeleteBuffers(1, &g->vbo);
        glDeleteBuffers(1, &g->ebo);
    }
    delete g;
}

// Vertex layout shared by meshes and streamed geometry: position, normal, uv, colour.
struct Vertex {
    // Members are interleaved in one buffer and found by offsetof in SetupSceneLayout, so a
    // changed type or component count has to be mirrored there and in the shader's attribute
    // locations.
    glm::vec3 p;
    glm::vec3 n;
    glm::vec2 uv;
    glm::vec4 c;
};
struct Vertex2D {
    glm::vec2 p;
    glm::vec2 uv;
    glm::vec4 c;
};

// Outputs the position three ways: world space for lighting, light clip space for the shadow
// lookup and camera clip space for rasterising. Normals use their own matrix so that non-uniform
// scale does not tilt them.
const char* kSceneVS = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUV;
layout(location=3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightVP;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUV = aUV;
    vColor = aColor;
    vShadow = uLightVP * w;
    gl_Position = uViewProj * w;
}
)";

const char* kSceneFS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
uniform int uMode;            // 0 lit, 1 unlit, 2 vertex colour
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform vec4 uRimColor;
uniform float uSmoothness;
uniform sampler2D uTex;
uniform vec3 uCamPos;
uniform vec3 uSunDir;         // direction the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightPos[4];
uniform vec3 uLightColor[4];
uniform vec3 uLightDir[4];
uniform float uLightRange[4];
uniform vec2 uLightSpot[4];   // cos outer, cos inner; x < -1 for point lights
uniform bool uShadowOn;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 oColor;
float Shadow() {
    if (!uShadowOn) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float s = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - 0.0015));
    return s / 9.0;
}
void main() {
    vec4 base = uBaseColor * texture(uTex, vUV);
    if (uMode == 2) { oColor = base * vColor; return; }
    if (uMode == 1) { oColor = base * vColor; return; }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCamPos - vWorld);
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
    float spec = pow(max(dot(n, normalize(l + v)), 0.0), mix(8.0, 128.0, uSmoothness)) * uSmoothness;
    vec3 light = uAmbient + uSunColor * (ndl + spec) * Shadow();
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPos[i] - vWorld;
        float dist = length(d);
        vec3 ld = d / max(dist, 1e-4);
        float att = clamp(1.0 - dist / uLightRange[i], 0.0, 1.0);
        att *= att;
        if (uLightSpot[i].x >= -1.0) {
            float c = dot(-ld, uLightDir[i]);
            att *= smoothstep(uLightSpot[i].x, uLightSpot[i].y, c);
        }
        light += uLightColor[i] * max(dot(n, ld), 0.0) * att;
    }
    float rim = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 c = base.rgb * vColor.rgb * light + uEmission + uRimColor.rgb * rim * 0.5;
    oColor = vec4(c, base.a * vColor.a);
}
)";

const char* kDepthVS = R"(#version 330 core
layout(location=0) in vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); }
)";
// The body is empty because the depth value is written by the rasteriser and the shadow
// framebuffer has no colour attachment.
const char* kDepthFS = R"(#version 330 core
void main() {}
)";

// Maps pixels with a top-left origin to clip space, flipping y. On a 1280x720 screen, (0, 0)
// becomes (-1, 1) and (1280, 720) becomes (1, -1).
const char* k2DVS = R"(#version 330 core
layout(location=0) in vec2 aPos;
layout(location=1) in vec2 aUV;
layout(location=2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
const char* k2DFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUV) * vColor; }
)";

// Builds one oversized triangle from the vertex index, with no vertex buffer. Indices 0, 1, 2 give
// p = (0,0), (2,0), (0,2), so the corners land at (-1,-1), (3,-1), (-1,3) and cover the whole
// viewport, with vUV running from 0 to 1 across the visible part.
const char* kPostVS = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The vignette is 1 in the centre and leaves the colour alone. In a corner, length(d) is about
// 0.707, times 1.25 is 0.88, which lies past 0.85, so the colour drops to 0.35 of its value.
// Output alpha is fixed at 1.
const char* kPostFS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
out vec4 oColor;
void main() {
    vec3 c = texture(uScene, vUV).rgb * 1.1;
    // Filmic tonemap (ACES fit), then a vignette toward the corners.
    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
    vec2 d = vUV - 0.5;
    float vig = 1.0 - smoothstep(0.35, 0.85, length(d) * 1.25);
    oColor = vec4(c * mix(0.35, 1.0, vig), 1.0);
}
)";

// Returns 0 after logging when compilation fails, and the failed shader object is deleted first.
// The caller owns a nonzero result.
GLuint Compile(GLenum type, const char* src, const char* what) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("render: shader '") + what + "' failed to compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const char* what) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what), f = Compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader just marks it; GL keeps it until the program lets go of it, so
    // the program stays usable and no separate shader names have to be stored.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("render: shader '") + what + "' failed to link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Needs the target vertex array and vertex buffer bound beforehand: each pointer call records the
// current GL_ARRAY_BUFFER in the bound vertex array. Later draws then need the vertex array alone.
void SetupSceneLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, c)));
}

}  // namespace

struct GLBackend::Impl {
    GLuint scene = 0, depth = 0, ui = 0, post = 0;
    // uniform locations of the scene program
    struct {
        // Init fills this struct from a positional brace list, so the order here has to match the
        // order there. Both hold GLints, so the compiler would accept a swapped pair and the
        // values would go to the wrong uniforms.
        GLint model, viewProj, normalMat, lightVP, mode, baseColor, emission, rimColor, smoothness, tex, camPos, sunDir,
            sunColor, ambient, lightCount, lightPos, lightColor, lightDir, lightRange, lightSpot, shadowOn, shadowMap,
            shadowTexel;
    } u{};
    GLint depthMVP = -1, uiScreen = -1, uiTex = -1, postScene = -1;
    GLuint streamVao = 0, streamVbo = 0, ui2Vao = 0, ui2Vbo = 0, postVao = 0;
    std::shared_ptr<Texture> white, particleTex, flareTex;
    // shadow map
    GLuint shadowFbo = 0, shadowTex = 0;
    // Edge length of the allocated map, 0 until the first shadow pass; RenderCamera derives the
    // texel step from it.
    int shadowSize = 0;
    // Written by RenderShadows and read by RenderCamera. It keeps the last value when a shadow
    // pass is skipped, so it has a meaning only while the shadow flag is on.
    glm::mat4 lightVP{1.0f};
    // post-processing target
    GLuint postFbo = 0, postTex = 0, postDepth = 0;
    glm::ivec2 postSize{0, 0};
    // Window size in real pixels, set by BeginFrame and kept at 1x1 or more, so divisions by it
    // are defined.
    glm::ivec2 drawable{1, 1};
    // Triangles in world space waiting for DrawStream, which empties the vector but keeps its
    // capacity for the next batch.
    std::vector<Vertex> stream;
    std::vector<Vertex2D> stream2;

    // Brings the mesh's GL buffers up to date and leaves its byte offsets in gpu->subs for the
    // draw calls. Objects are created when there are none or when they belong to an older context;
    // data is copied only when the version differs. It has to run before a caller touches gpu,
    // which can be null until then.
    void Upload(Mesh& m) {
        if (!m.gpu || m.gpu->generation != glctx::Generation()) {
            // Replacing the pointer runs DeleteGpu on the old record, which skips the GL deletes
            // because its generation no longer matches. The fresh record starts with zero sizes,
            // so the fill below allocates new storage.
            m.gpu = std::unique_ptr<Mesh::Gpu, void (*)(Mesh::Gpu*)>(new Mesh::Gpu(), &DeleteGpu);
            Mesh::Gpu& g = *m.gpu;
            g.generation = glctx::Generation();
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            SetupSceneLayout();
            // The index buffer binding is stored in the vertex array, so it has to happen while
            // that array is bound. Unbinding the array afterwards keeps later index buffer binds
            // from altering it.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            glBindVertexArray(0);
        }
        Mesh::Gpu& g = *m.gpu;
        if (g.version == m.version()) return;
        g.version = m.version();
        const auto& v = m.vertices();
        const auto& n = m.normals();
        const auto& uv = m.uv();
        const auto& c = m.colors();
        std::vector<Vertex> verts(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            // The vertex count follows the positions. Shorter attribute arrays are padded with an
            // upward normal, zero uv and white, and white leaves the material colour unchanged
            // when multiplied.
            verts[i].p = v[i];
            verts[i].n = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
            verts[i].uv = i < uv.size() ? uv[i] : glm::vec2(0);
            verts[i].c = i < c.size() ? c[i] : glm::vec4(1);
        }
        std::vector<uint32_t> idx;
        g.subs.clear();
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& t = m.GetTriangles(s);
            // Submeshes share one index buffer, so each stores where it begins, in bytes. With 6
            // and then 3 indices, the entries are {0, 6} and {24, 3}, because six 4-byte indices
            // come first. Empty submeshes keep an entry so that the numbering still matches the
            // materials.
            g.subs.push_back({idx.size() * sizeof(uint32_t), static_cast<GLsizei>(t.size())});
            idx.insert(idx.end(), t.begin(), t.end());
        }
        const GLenum usage = m.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const size_t vb = verts.size() * sizeof(Vertex), ib = idx.size() * sizeof(uint32_t);
        // Data of unchanged size is written into the existing storage; another size, or an empty
        // mesh, goes through glBufferData, which also sets the usage hint.
        if (vb == g.vboBytes && vb > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), verts.data());
        else glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), verts.data(), usage);
        g.vboBytes = vb;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        if (ib == g.eboBytes && ib > 0)
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
        else glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), idx.data(), usage);
        g.eboBytes = ib;
        glBindVertexArray(0);
    }

    // A null texture falls back to the white pixel, so the shader can always multiply by a sample
    // and plain colours need no separate path.
    void BindTexture(const std::shared_ptr<Texture>& t, GLenum unit) {
        Texture* tex = t ? t.get() : white.get();
        tex->EnsureUploaded();
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, tex->handle());
    }

    // Writes the material's uniforms, so the scene program has to be in use. Lit and Transparent
    // select mode 0, Unlit mode 1 and the remaining kinds mode 2. Values missing from the material
    // are set to neutral ones where needed, because uniforms otherwise keep what the previous
    // material left there.
    void SetMaterial(const Material& m) {
        const ShaderKind k = m.shader();
        glUniform1i(u.mode,
                    k == ShaderKind::Lit || k == ShaderKind::Transparent ? 0 : (k == ShaderKind::Unlit ? 1 : 2));
        // Works on a copy, so the blur fade does not alter the material. An alpha of 0.8 with a
        // blur of 0.5 is drawn at 0.4.
        glm::vec4 base = m.color();
        // Wheel-blur discs fade in with their blur value.
        if (m.HasProperty("_BlurIntensity")) base.a *= std::clamp(m.GetFloat("_BlurIntensity"), 0.0f, 1.0f);
        glUniform4fv(u.baseColor, 1, glm::value_ptr(base));
        const glm::vec3 e = m.IsKeywordEnabled("_EMISSION") ? glm::vec3(m.GetColor("_EmissionColor")) : glm::vec3(0);
        glUniform3fv(u.emission, 1, glm::value_ptr(e));
        const glm::vec4 rim = m.HasProperty("_RimColor") ? m.GetColor("_RimColor") : glm::vec4(0);
        glUniform4fv(u.rimColor, 1, glm::value_ptr(rim));
        glUniform1f(u.smoothness, m.GetFloat("_Smoothness"));
        auto tex = m.GetTexture("_BaseMap");
        // Particles without a texture get the soft round sprite, since the white fallback would
        // show them as hard squares.
        if (!tex && k == ShaderKind::Particle) tex = particleTex;
        BindTexture(tex, GL_TEXTURE0);
    }

    void SetModel(const glm::mat4& model) {
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
        // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale.
        // The inverse is undefined for a transform that has a zero scale.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
        // Front faces wind clockwise here. A mirrored transform, such as scale (-1, 1, 1) with
        // determinant -1, reverses the winding on screen, so the rule is swapped; otherwise
        // culling would remove the visible side.
        glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
    }

    // Draws the collected vertices with whatever program, material and model matrix are set at
    // that moment, so those have to be in place first. The vector is emptied afterwards, and an
    // empty one costs no draw call.
    void DrawStream(GLenum mode, RenderStats& stats) {
        if (stream.empty()) return;
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.size() * sizeof(Vertex)), stream.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(mode, 0, static_cast<GLsizei>(stream.size()));
        ++stats.drawCalls;
        stream.clear();
    }

    void Quad(const glm::vec3 c[4], const glm::vec2 uv[4], const glm::vec4& col, const glm::vec3& n) {
        // Corners go around the quad, and the two triangles share the diagonal from 0 to 2.
        // Nothing is drawn until DrawStream runs.
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) stream.push_back({c[i], n, uv[i], col});
    }

    void EnsureShadowMap(int size) {
        // The map is reallocated only when the quality setting changes its size. The names are
        // created once and reused, so the framebuffer and its texture stay paired.
        if (size == shadowSize && shadowTex) return;
        if (!shadowTex) {
            glGenTextures(1, &shadowTex);
            glGenFramebuffers(1, &shadowFbo);
        }
        shadowSize = size;
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Comparison mode is what makes a sampler2DShadow lookup valid: it returns the result of
        // the depth test, not the stored depth. With linear filtering, neighbouring results can be
        // blended.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // There is no colour attachment, so the draw and read buffers are switched off; GL 3.3
        // would otherwise report the framebuffer incomplete. The setting belongs to the
        // framebuffer and survives unbinding.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void EnsurePostTarget(glm::ivec2 size) {
        // Keeps one target for all cameras and reallocates it when the requested size differs, so
        // cameras with different viewport sizes resize it in turn.
        if (size == postSize && postFbo) return;
        if (!postFbo) {
            glGenFramebuffers(1, &postFbo);
            glGenTextures(1, &postTex);
            glGenRenderbuffers(1, &postDepth);
        }
        postSize = size;
        glBindTexture(GL_TEXTURE_2D, postTex);
        // Half-float colour keeps light values above 1, which the tonemap in the post shader then
        // compresses; 8-bit storage would clip them first.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, size.x, size.y, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, postDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, postFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, postTex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, postDepth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

namespace {
// Makes a white sprite whose alpha falls from the centre to zero at the inscribed circle. A higher
// hardness pulls the glow inward: halfway out, 1.5 gives an alpha of 90 and 3.0 gives 32.
std::shared_ptr<Texture> RadialTexture(int size, float hardness) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres so that the sprite is symmetric: at size 64 the first
            // column gives -0.984 and the last +0.984.
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), hardness);
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Adding 0.5 rounds to the nearest byte instead of truncating.
            p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    return Texture::FromPixels(size, size, px, true);
}
}  // namespace

GLBackend::GLBackend() = default;

// Needs a current GL context. It links the four programs first and returns false if one of them
// fails, before any buffers or textures are made.
bool GLBackend::Init() {
    impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    m.scene = Link(kSceneVS, kSceneFS, "scene");
    m.depth = Link(kDepthVS, kDepthFS, "shadow");
    m.ui = Link(k2DVS, k2DFS, "overlay");
    m.post = Link(kPostVS, kPostFS, "post");
    if (!m.scene || !m.depth || !m.ui || !m.post) return false;
    auto L = [&](const char* n) { return glGetUniformLocation(m.scene, n); };
    // Positional, in the order of the fields of u. A uniform that the linker removed yields -1,
    // which glUniform calls ignore.
    m.u = {L("uModel"),      L("uViewProj"),  L("uNormalMat"),  L("uLightVP"),   L("uMode"),       L("uBaseColor"),
           L("uEmission"),   L("uRimColor"),  L("uSmoothness"), L("uTex"),       L("uCamPos"),     L("uSunDir"),
           L("uSunColor"),   L("uAmbient"),   L("uLightCount"), L("uLightPos"),  L("uLightColor"), L("uLightDir"),
           L("uLightRange"), L("uLightSpot"), L("uShadowOn"),   L("uShadowMap"), L("uShadowTexel")};
    m.depthMVP = glGetUniformLocation(m.depth, "uMVP");
    m.uiScreen = glGetUniformLocation(m.ui, "uScreen");
    m.uiTex = glGetUniformLocation(m.ui, "uTex");
    m.postScene = glGetUniformLocation(m.post, "uScene");

    glGenVertexArrays(1, &m.streamVao);
    glGenBuffers(1, &m.streamVbo);
    glBindVertexArray(m.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.streamVbo);
    SetupSceneLayout();
    glGenVertexArrays(1, &m.ui2Vao);
    glGenBuffers(1, &m.ui2Vbo);
    glBindVertexArray(m.ui2Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.ui2Vbo);
    // Locations 0 to 2 here follow the overlay shader, which has no normal, so the scene layout
    // cannot be shared.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, c)));
    // Has no attributes, but a core profile refuses to draw without a bound vertex array, even
    // when the shader reads nothing but gl_VertexID.
    glGenVertexArrays(1, &m.postVao);
    glBindVertexArray(0);

    m.white = Texture::FromPixels(1, 1, {255, 255, 255, 255}, false);
    m.particleTex = RadialTexture(64, 1.5f);
    m.flareTex = RadialTexture(128, 3.0f);
    return true;
}

GLBackend::~GLBackend() {
    // With no live context there is nothing to delete through, and the objects went away together
    // with their context.
    if (!impl_ || glctx::Generation() == 0) return;
    Impl& m = *impl_;
    for (GLuint p : {m.scene, m.depth, m.ui, m.post})
        if (p) glDeleteProgram(p);
    glDeleteVertexArrays(1, &m.streamVao);
    glDeleteBuffers(1, &m.streamVbo);
    glDeleteVertexArrays(1, &m.ui2Vao);
    glDeleteBuffers(1, &m.ui2Vbo);
    glDeleteVertexArrays(1, &m.postVao);
    if (m.shadowFbo) glDeleteFramebuffers(1, &m.shadowFbo);
    if (m.shadowTex) glDeleteTextures(1, &m.shadowTex);
    if (m.postFbo) glDeleteFramebuffers(1, &m.postFbo);
    if (m.postTex) glDeleteTextures(1, &m.postTex);
    if (m.postDepth) glDeleteRenderbuffers(1, &m.postDepth);
    m.white->ReleaseGpu();
    m.particleTex->ReleaseGpu();
    m.flareTex->ReleaseGpu();
}

void GLBackend::BeginFrame(glm::ivec2 drawable, RenderStats&) {
    // Clamped because a minimised window can report zero, and later passes divide by this size and
    // allocate from it.
    impl_->drawable = glm::max(drawable, glm::ivec2(1));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, impl_->drawable.x, impl_->drawable.y);
    // glClear obeys both the scissor box and the depth mask, so a leftover of either would leave
    // part of the window uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Renders depth from the sun into the shadow map and stores the matching matrix in lightVP.
// Returns false without touching the map when there is no sun or when the light, the quality
// settings or the camera turn shadows off; the map must not be sampled for that camera then.
bool GLBackend::RenderShadows(const CameraPlan& plan, RenderStats& stats) {
    Impl& m = *impl_;
    Light* sun = Light::Sun();
    const auto& q = QualitySettings::current();
    if (!sun || sun->shadows == LightShadows::None || !QualitySettings::shadowsEnabled() || !plan.camera->renderShadows)
        return false;
    m.EnsureShadowMap(q.shadowMapSize);
    const Transform& ct = plan.camera->transform();
    // The map covers a box around a point ahead of the camera, not around the camera itself. With
    // a shadow distance of 100, R is 50, the centre lies 50 units ahead and the box is 100 wide.
    // The light's eye sits 100 units behind the centre and the far plane is at 200, so casters
    // between the sun and the box are included.
    const float R = std::max(q.shadowDistance * 0.5f, 1.0f);
    const glm::vec3 centre = ct.position() + ct.forward() * R;
    const glm::vec3 dir = glm::normalize(sun->transform().forward());
    // lookAt breaks down when the up vector is parallel to the view direction, so a nearly
    // vertical sun uses the z axis.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(centre - dir * (R * 2.0f), centre, up);
    const glm::mat4 proj = glm::ortho(-R, R, -R, R, 0.1f, R * 4.0f);
    m.lightVP = proj * view;
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glViewport(0, 0, m.shadowSize, m.shadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both sides of a triangle cast, so thin or open meshes throw a shadow whichever way they
    // face.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so that a surface does not shadow itself
    // through rounding. It adds to the bias in the scene shader.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(m.depth);
    const Bounds region(centre, glm::vec3(R * 2.0f));
    for (Renderer* r : Renderer::All()) {
        if (r->kind() != RendererKind::Mesh || !r->castShadows || !r->object().activeInHierarchy()) continue;
        auto* mr = static_cast<MeshRenderer*>(r);
        Mesh* mesh = mr->drawnMesh();
        // Empty meshes and those outside the region are dropped before Upload, so they cost no
        // buffer work.
        if (!mesh || mesh->vertexCount() == 0 || !region.Intersects(mr->bounds())) continue;
        m.Upload(*mesh);
        const glm::mat4 mvp = m.lightVP * mr->transform().localToWorldMatrix();
        glUniformMatrix4fv(m.depthMVP, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(mesh->gpu->vao);
        for (size_t s = 0; s < mesh->gpu->subs.size(); ++s) {
            // Blended submeshes cast no shadow, because the depth map can only record full
            // occlusion. The test is per submesh, so the opaque parts of the same mesh still cast.
            if (IsBlended(*mr->drawnMaterial(s))) continue;
            glDrawElements(GL_TRIANGLES, mesh->gpu->subs[s].second, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(mesh->gpu->subs[s].first));
            ++stats.drawCalls;
            ++stats.shadowCasters;
        }
    }
    // The offset would otherwise stay on and shift the depths of the camera pass that follows.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Draws one camera: pick the target, clear, set lights, then opaque items, transparent items,
// effects and world quads, and finally the post pass if enabled. The plan supplies matrices and
// lists in drawing order, and this method does not sort them again. The shadows flag must be true
// only if RenderShadows filled the map for this camera.
void GLBackend::RenderCamera(const CameraPlan& plan, bool shadows, bool drawWorldQuads, RenderStats& stats) {
    Impl& m = *impl_;
    Camera& cam = *plan.camera;
    // Target and viewport (rect y is from the top).
    std::shared_ptr<Texture> target = cam.targetTexture();
    glm::ivec2 full = m.drawable;
    GLuint fbo = 0;
    if (target) {
        // The framebuffer of a render target is created on first use, so this has to come before
        // framebuffer() is read.
        target->EnsureUploaded();
        fbo = target->framebuffer();
        full = {target->width(), target->height()};
    }
    // GL counts y from the bottom, the rect from the top. For a 720-pixel target and a rect with y
    // 0 and height 0.5, the viewport starts at (1 - 0 - 0.5) * 720 = 360, which is the upper half.
    const glm::ivec2 vpPos(static_cast<int>(cam.rect.x * full.x),
                           static_cast<int>((1.0f - cam.rect.y - cam.rect.w) * full.y));
    // Rounded to the nearest pixel and kept at one or more, so the post target can be allocated at
    // this size.
    const glm::ivec2 vpSize =
        glm::max(glm::ivec2(glm::vec2(full) * glm::vec2(cam.rect.z, cam.rect.w) + 0.5f), glm::ivec2(1));
    const bool post = cam.postProcessing && QualitySettings::imageEffectsEnabled();
    if (post) {
        // The offscreen target is as large as the viewport, so drawing starts at its origin and
        // the position on the real target is applied later, in the post pass.
        m.EnsurePostTarget(vpSize);
        glBindFramebuffer(GL_FRAMEBUFFER, m.postFbo);
        glViewport(0, 0, vpSize.x, vpSize.y);
        glDisable(GL_SCISSOR_TEST);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(vpPos.x, vpPos.y, vpSize.x, vpSize.y);
        // A viewport does not limit glClear. The scissor box keeps this camera's clear from wiping
        // the parts of the target that belong to other cameras.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vpPos.x, vpPos.y, vpSize.x, vpSize.y);
    }
    // Depth clears are ignored while the mask is off.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClear::Skybox:
            glClearColor(0.53f, 0.70f, 0.90f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }
    // The offscreen buffer is reused, so without this clear the DepthOnly and Nothing cameras
    // would show colour left from an earlier pass.
    if (post && cam.clearFlags != CameraClear::Skybox && cam.clearFlags != CameraClear::SolidColor) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    glUseProgram(m.scene);
    const glm::mat4 vp = plan.proj * plan.view;
    glUniformMatrix4fv(m.u.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(m.u.lightVP, 1, GL_FALSE, glm::value_ptr(m.lightVP));
    const glm::vec3 camPos = cam.transform().position();
    glUniform3fv(m.u.camPos, 1, glm::value_ptr(camPos));
    glUniform1i(m.u.tex, 0);
    glUniform1i(m.u.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    glUniform1f(m.u.shadowTexel, m.shadowSize > 0 ? 1.0f / m.shadowSize : 0.0f);

    // Lights: the sun plus the nearest point and spot lights.
    Light* sun = Light::Sun();
    // Without a sun its colour stays black, so this direction adds no light; the brighter ambient
    // further down makes up for it.
    glm::vec3 sunDir(0.3f, -1.0f, 0.2f), sunCol(0.0f);
    if (sun) {
        sunDir = glm::normalize(sun->transform().forward());
        sunCol = glm::vec3(sun->color) * sun->intensity;
    }
    glUniform3fv(m.u.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(m.u.sunColor, 1, glm::value_ptr(sunCol));
    const glm::vec3 ambient = sun ? glm::vec3(0.25f, 0.27f, 0.32f) : glm::vec3(0.45f);
    glUniform3fv(m.u.ambient, 1, glm::value_ptr(ambient));
    std::vector<std::pair<float, Light*>> locals;
    for (Light* l : Light::All())
        if (l->type != LightType::Directional && l->intensity > 0 && (l->cullingMask & cam.cullingMask))
            locals.push_back({glm::distance(l->transform().position(), camPos) - l->range, l});
    std::sort(locals.begin(), locals.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // The shader's light arrays hold 4 entries, as do the local arrays below, so the quality
    // setting can lower the limit but not raise it.
    const int nl = std::min<int>(static_cast<int>(locals.size()), std::min(QualitySettings::current().maxLights, 4));
    glm::vec3 lp[4], lc[4], ld[4];
    float lr[4];
    glm::vec2 ls[4];
    for (int i = 0; i < nl; ++i) {
        Light* l = locals[static_cast<size_t>(i)].second;
        lp[i] = l->transform().position();
        lc[i] = glm::vec3(l->color) * l->intensity;
        ld[i] = glm::normalize(l->transform().forward());
        // The shader divides by the range, so it must not be zero.
        lr[i] = std::max(l->range, 1e-3f);
        if (l->type == LightType::Spot) {
            // The full cone angle is halved before the cosine. An angle of 60 gives an outer value
            // of cos 30 = 0.866 and an inner value of 0.916; the inner one is larger because the
            // cosine grows toward the axis, and smoothstep fades between them.
            const float outer = std::cos(glm::radians(l->spotAngle * 0.5f));
            ls[i] = {outer, std::min(outer + 0.05f, 1.0f)};
        } else {
            // No cosine is below -1, so -2 tells the shader to skip the cone test for point
            // lights.
            ls[i] = {-2.0f, -2.0f};
        }
    }
    glUniform1i(m.u.lightCount, nl);
    if (nl > 0) {
        glUniform3fv(m.u.lightPos, nl, glm::value_ptr(lp[0]));
        glUniform3fv(m.u.lightColor, nl, glm::value_ptr(lc[0]));
        glUniform3fv(m.u.lightDir, nl, glm::value_ptr(ld[0]));
        glUniform1fv(m.u.lightRange, nl, lr);
        glUniform2fv(m.u.lightSpot, nl, glm::value_ptr(ls[0]));
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    auto drawItem = [&](const DrawItem& d) {
        // Upload comes first because it fills subs, which the range check below reads.
        m.Upload(*d.mesh);
        const auto& g = *d.mesh->gpu;
        // The cast turns a negative index into a huge one, so a single comparison rejects both
        // ends. Empty submeshes are skipped before any uniforms are set.
        if (static_cast<size_t>(d.subMesh) >= g.subs.size() || g.subs[static_cast<size_t>(d.subMesh)].second == 0)
            return;
        m.SetMaterial(*d.material);
        m.SetModel(d.renderer->transform().localToWorldMatrix());
        glUniform1i(m.u.shadowOn, shadows && d.renderer->receiveShadows ? 1 : 0);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.subs[static_cast<size_t>(d.subMesh)].second, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(g.subs[static_cast<size_t>(d.subMesh)].first));
        ++stats.drawCalls;
    };
    // Opaque items write depth first, so that the blended ones drawn later are hidden behind them.
    for (const auto& d : plan.opaque) drawItem(d);

    // Blended: transparent meshes back to front, then effects and world-space canvases.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but do not write their own, so
    // one does not block another drawn after it. It stays off until the end of the world quads.
    glDepthMask(GL_FALSE);
    for (const auto& d : plan.transparent) drawItem(d);

    glUniform1i(m.u.shadowOn, 0);
    glDisable(GL_CULL_FACE);
    const glm::mat4 ident(1.0f);
    // Effect vertices are built in world space, so the model matrix left by the last mesh has to
    // be replaced by the identity.
    glUniformMatrix4fv(m.u.model, 1, GL_FALSE, glm::value_ptr(ident));
    glUniformMatrix3fv(m.u.normalMat, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    const glm::vec3 camRight = cam.transform().right(), camUp = cam.transform().up(),
                    toCam = -cam.transform().forward();
    const glm::vec2 quv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Renderer* r : plan.effects) {
        // Created once, on the first effect, and shared by particle systems that have no material
        // of their own.
        static const std::shared_ptr<Material> particleDefault = [] {
            auto pm = std::make_shared<Material>(ShaderKind::Particle);
            pm->name = "Default-Particle";
            return pm;
        }();
        Material* mat = r->kind() == RendererKind::Particle && r->sharedMaterials.empty() ? particleDefault.get()
                                                                                          : r->drawnMaterial(0);
        switch (r->kind()) {
            case RendererKind::Particle: {
                auto* ps = static_cast<ParticleSystem*>(r);
                const bool local = ps->simulationSpace == SimulationSpace::Local;
                const glm::mat4 w = ps->transform().localToWorldMatrix();
                for (const auto& p : ps->particles()) {
                    // Particles simulated in local space follow their emitter, so their positions
                    // go through its matrix; the others are already in world space.
                    const glm::vec3 c = local ? glm::vec3(w * glm::vec4(p.position, 1)) : p.position;
                    // The quad is spanned by the camera's axes, so it faces the viewer. The size
                    // is the full edge length: a particle of size 2 reaches 1 unit to each side of
                    // its centre.
                    const glm::vec3 rx = camRight * (p.size * 0.5f), uy = camUp * (p.size * 0.5f);
                    const glm::vec3 q[4] = {c - rx + uy, c + rx + uy, c + rx - uy, c - rx - uy};
                    m.Quad(q, quv, p.color, toCam);
                }
                stats.particles += ps->particleCount();
                break;
            }
            case RendererKind::Trail:
            case RendererKind::Line: {
                std::vector<glm::vec3> pts;
                std::vector<float> t;  // 0 head/start .. 1 tail/end
                float w0, w1;
                glm::vec4 c0, c1;
                if (r->kind() == RendererKind::Trail) {
                    auto* tr = static_cast<TrailRenderer*>(r);
                    const float now = Time::time();
                    for (auto it = tr->points().rbegin(); it != tr->points().rend(); ++it) {
                        pts.push_back(it->position);
                        // For trails, t is the age of a point as a share of the trail's lifetime.
                        // With a lifetime of 2 seconds, a point dropped 0.5 seconds ago gets 0.25.
                        // The minimum on the divisor covers a lifetime of zero.
                        t.push_back(std::clamp((now - it->time) / std::max(tr->time, 1e-3f), 0.0f, 1.0f));
                    }
                    w0 = tr->startWidth;
                    w1 = tr->endWidth;
                    c0 = tr->startColor;
                    c1 = tr->endColor;
                } else {
                    auto* lr = static_cast<LineRenderer*>(r);
                    pts = lr->WorldPositions();
                    // Repeating the first point adds the closing segment; two points or fewer
                    // enclose nothing and stay open.
                    if (lr->loop && pts.size() > 2) pts.push_back(pts.front());
                    // For lines, t is spread by index and not by length: five points get 0, 0.25,
                    // 0.5, 0.75 and 1 however far apart they lie. A single point gets 0, which
                    // avoids dividing by zero.
                    for (size_t i = 0; i < pts.size(); ++i)
                        t.push_back(pts.size() > 1 ? static_cast<float>(i) / (pts.size() - 1) : 0.f);
                    w0 = lr->startWidth;
                    w1 = lr->endWidth;
                    c0 = lr->startColor;
                    c1 = lr->endColor;
                }
                for (size_t i = 0; i + 1 < pts.size(); ++i) {
                    const glm::vec3 a = pts[i], b = pts[i + 1];
                    // The cross product of the segment and the direction to the camera gives a
                    // sideways vector that turns the flat ribbon toward the viewer.
                    glm::vec3 side = glm::cross(b - a, camPos - (a + b) * 0.5f);
                    // A segment of zero length, or one pointing straight at the camera, has no
                    // sideways direction, and normalising it would yield NaN corners.
                    if (glm::length(side) < 1e-6f) continue;
                    side = glm::normalize(side);
                    // Both ends use the width at their own t, halved for the offset to either
                    // side, so neighbouring segments agree in width where they meet.
                    const float wa = glm::mix(w0, w1, t[i]) * 0.5f, wb = glm::mix(w0, w1, t[i + 1]) * 0.5f;
                    const glm::vec4 ca = glm::mix(c0, c1, t[i]), cb = glm::mix(c0, c1, t[i + 1]);
                    const glm::vec3 q[4] = {a + side * wa, b + side * wb, b - side * wb, a - side * wa};
                    const glm::vec2 uv[4] = {{t[i], 0}, {t[i + 1], 0}, {t[i + 1], 1}, {t[i], 1}};
                    const int order[6] = {0, 1, 2, 0, 2, 3};
                    // Written out here because Quad takes one colour for all corners, while a
                    // ribbon fades from ca at one end to cb at the other.
                    const glm::vec4 cs[4] = {ca, cb, cb, ca};
                    for (int k : order) m.stream.push_back({q[k], toCam, uv[k], cs[k]});
                }
                break;
            }
            case RendererKind::Decal: {
                auto* d = static_cast<DecalProjector*>(r);
                glm::vec3 c[4];
                d->Corners(c);
                glm::vec4 col(1, 1, 1, std::clamp(d->fadeFactor, 0.0f, 1.0f));
                m.Quad(c, quv, col, -d->transform().forward());
                // Decals lie on existing surfaces, so their depth is pulled toward the viewer to
                // avoid flickering against them. The state has to last until DrawStream below,
                // after which it is switched off for the next effect.
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.0f, -4.0f);
                break;
            }
            case RendererKind::Mesh: break;
        }
        m.SetMaterial(*mat);
        // Has to follow SetMaterial, which would overwrite the mode. Decals keep the mode of their
        // material and so can be lit.
        if (r->kind() != RendererKind::Decal && mat->shader() != ShaderKind::Particle &&
            mat->shader() != ShaderKind::VertexColor)
            glUniform1i(m.u.mode, 1);  // effects are not lit
        m.DrawStream(GL_TRIANGLES, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (drawWorldQuads && !Draw2D::QueuedWorld().empty()) {
        // The emission, rim and mode uniforms still hold the values of the last material drawn, so
        // they are reset once before the loop.
        glUniform1i(m.u.mode, 1);
        glUniform3f(m.u.emission, 0, 0, 0);
        glUniform4f(m.u.rimColor, 0, 0, 0, 0);
        for (const auto& q : Draw2D::QueuedWorld()) {
            glUniform4f(m.u.baseColor, 1, 1, 1, 1);
            m.BindTexture(q.texture, GL_TEXTURE0);
            m.Quad(q.corners, q.uv, q.color, toCam);
            // Drawn one at a time, because neighbouring quads may use different textures. They
            // appear in submission order, without sorting by depth.
            m.DrawStream(GL_TRIANGLES, stats);
            ++stats.worldQuads;
        }
    }
    // The next pass may clear depth, which needs the mask on again.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    if (post) {
        // Resolves the offscreen image into the camera's real target. The viewport confines the
        // oversized triangle to the camera's rect, and with blending off it replaces what was
        // there.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(vpPos.x, vpPos.y, vpSize.x, vpSize.y);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(m.post);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m.postTex);
        glUniform1i(m.postScene, 0);
        glBindVertexArray(m.postVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws lens flares and then the queued quads straight into the window. Clear has to wait until
// after this call, since the quads are read from the Draw2D queue here.
void GLBackend::RenderOverlay(RenderStats& stats) {
    Impl& m = *impl_;
    const glm::ivec2 screen = m.drawable;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(m.ui);
    glUniform2f(m.uiScreen, static_cast<float>(screen.x), static_cast<float>(screen.y));
    glUniform1i(m.uiTex, 0);
    glBindVertexArray(m.ui2Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.ui2Vbo);

    auto flush = [&] {
        // Relies on the overlay's vertex array and buffer still being bound from above. An empty
        // batch returns early, so callers can flush without checking.
        if (m.stream2.empty()) return;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.stream2.size() * sizeof(Vertex2D)), m.stream2.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m.stream2.size()));
        ++stats.drawCalls;
        m.stream2.clear();
    };
    auto push = [&](const glm::vec2 c[4], const glm::vec2 uv[4], const glm::vec4& col, bool flipV) {
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) {
            glm::vec2 t = uv[i];
            // Render targets are stored bottom row first, as GL draws them, while CPU pixels start
            // at the top. The former need v mirrored to appear upright.
            if (flipV) t.y = 1.0f - t.y;
            m.stream2.push_back({c[i], t, col});
        }
    };

    // Lens flares of the main camera (additive).
    Camera* cam = Camera::main();
    // Flares are placed in window coordinates, so a main camera that draws into a texture gets
    // none.
    if (cam && !cam->targetTexture()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        m.BindTexture(m.flareTex, GL_TEXTURE0);
        for (LensFlare* f : LensFlare::All()) {
            if (f->brightness <= 0 || !f->object().activeInHierarchy()) continue;
            const glm::vec3 sp = cam->WorldToScreenPoint(f->transform().position());
            // Tests just the centre point, so a flare disappears as soon as its centre leaves the
            // screen or comes nearer than the near plane.
            if (sp.z <= cam->nearClipPlane || sp.x < 0 || sp.y < 0 || sp.x > screen.x || sp.y > screen.y) continue;
            // This is half the edge length. A size of 0.1 on a 720-pixel screen with brightness 2
            // gives 0.1 * 720 * 2 * 0.5 = 72, so the sprite is 144 pixels wide. Brightness
            // enlarges the flare up to 4 but raises its alpha only up to 1.
            const float h = f->size * screen.y * std::min(f->brightness, 4.0f) * 0.5f;
            const glm::vec2 c[4] = {
                {sp.x - h, sp.y - h}, {sp.x + h, sp.y - h}, {sp.x + h, sp.y + h}, {sp.x - h, sp.y + h}};
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            glm::vec4 col = f->color;
            col.a *= std::min(f->brightness, 1.0f);
            push(c, uv, col, false);
        }
        flush();
    }

    // Draw2D quads by order (stable), batched while texture and clip stay the same.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const auto& queued = Draw2D::Queued();
    // Sorting pointers avoids moving whole quads with their shared textures. They stay valid
    // because nothing is submitted during this pass.
    std::vector<const Draw2DQuad*> sorted;
    sorted.reserve(queued.size());
    for (const auto& q : queued) sorted.push_back(&q);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Draw2DQuad* a, const Draw2DQuad* b) { return a->order < b->order; });
    const Texture* boundTex = nullptr;
    glm::vec4 boundClip(0, 0, -2, -2);
    bool first = true;
    // Quads are submitted in Draw2D's screen size; scale to the drawable (HiDPI).
    const glm::vec2 logical(Draw2D::ScreenSize());
    // A drawable 2560 wide with a logical width of 1280 gives a factor of 2. The minimum of 1
    // guards the division.
    const glm::vec2 scale = glm::vec2(screen) / glm::max(logical, glm::vec2(1));
    for (const Draw2DQuad* q : sorted) {
        const Texture* tex = q->texture ? q->texture.get() : m.white.get();
        const bool clipChange = q->clip != boundClip;
        if (first || tex != boundTex || clipChange) {
            // Vertices already collected belong to the old texture and clip, so they have to be
            // drawn before either one changes.
            flush();
            if (first || tex != boundTex) {
                m.BindTexture(q->texture, GL_TEXTURE0);
                boundTex = tex;
            }
            if (first || clipChange) {
                boundClip = q->clip;
                if (q->clip.z < 0) glDisable(GL_SCISSOR_TEST);
                else {
                    glEnable(GL_SCISSOR_TEST);
                    // The scissor box counts from the bottom, so its lower edge is the screen
                    // height minus the clip's bottom. With a height of 720, scale 1, clip y 100
                    // and clip height 50, it starts at 720 - 150 = 570.
                    glScissor(static_cast<GLint>(q->clip.x * scale.x),
                              static_cast<GLint>(screen.y - (q->clip.y + q->clip.w) * scale.y),
                              static_cast<GLsizei>(q->clip.z * scale.x), static_cast<GLsizei>(q->clip.w * scale.y));
                }
            }
            first = false;
        }
        glm::vec2 c[4];
        for (int i = 0; i < 4; ++i) c[i] = q->corners[i] * scale;
        push(c, q->uv, q->color, q->texture && q->texture->isRenderTarget());
        ++stats.quads2D;
    }
    // The loop flushes only on a change, so the last batch is still waiting here.
    flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Returns the window image as tightly packed RGB with the top row first. On failure rgb is left as
// it was, although size has already been set.
bool GLBackend::ReadScreen(std::vector<uint8_t>& rgb, glm::ivec2& size) {
    size = impl_->drawable;
    std::vector<uint8_t> raw(static_cast<size_t>(size.x) * size.y * 3);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Reads the back buffer, so it has to run before the window swaps; afterwards its contents are
    // undefined.
    glReadBuffer(GL_BACK);
    // By default GL pads rows to 4 bytes. A width of 5 makes 15-byte rows, which would be written
    // as 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgb.resize(raw.size());
    const size_t row = static_cast<size_t>(size.x) * 3;
    // GL delivers the bottom row first. With a height of 720, output row 0 is copied from row 719.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&raw[static_cast<size_t>(size.y - 1 - y) * row], row, &rgb[static_cast<size_t>(y) * row]);
    return true;
}

}  // namespace rw
