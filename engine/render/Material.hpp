// Materials: a shader by name plus named colour, float and texture properties
// and keywords. Materials are assets ({"type": "Material", ...}) shared by
// renderers; a renderer's materials() gives it private instances.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Assets.hpp"
#include "engine/render/Draw2D.hpp"

namespace rw {

// The built-in shaders.
enum class ShaderKind {
    Lit,          // sun + point/spot lights, "_EMISSION" keyword adds "_EmissionColor"
    Unlit,        // "_BaseColor" × "_BaseMap"
    Transparent,  // lit, alpha-blended, not depth-writing
    VertexColor,  // vertex colour × "_BaseColor", alpha-blended (skid marks)
    Particle,     // unlit additive-ish billboards (vertex colour × "_BaseColor")
};

// The shader names materials use: "Lit", "Unlit", "Transparent", "VertexColor", "Particle".
const char* ShaderName(ShaderKind k);
// The kind of a shader name; false when the name is unknown.
bool ShaderFromName(std::string_view name, ShaderKind& out);

class Material : public Asset {
    RW_TYPE(Material, Asset)
public:
    Material();
    explicit Material(ShaderKind shader);
    // A lit material with this base colour (inline colours in scenes).
    static std::shared_ptr<Material> FromColor(const glm::vec4& color, ShaderKind shader = ShaderKind::Lit);
    // The shared fallback: lit white.
    static std::shared_ptr<Material> Default();

    std::string name;

    ShaderKind shader() const { return shader_; }
    std::string shaderName() const { return ShaderName(shader_); }
    void SetShader(ShaderKind k) {
        shader_ = k;
        ++version_;
    }
    // False (with an error) for an unknown shader name; the shader stays.
    bool SetShader(std::string_view name);

    // True when the property is set on this material or declared by its shader.
    bool HasProperty(std::string_view property) const;
    // Colour of a property: set value, else the shader's default, else (0, 0, 0, 0).
    glm::vec4 GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& value);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> tex);
    // Shorthand for "_BaseColor".
    glm::vec4 color() const { return GetColor("_BaseColor"); }
    void SetColor(const glm::vec4& c) { SetColor("_BaseColor", c); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    // Lower draws first among transparent materials.
    int renderQueue = 0;

    // A separate copy with the same shader, properties and keywords.
    std::shared_ptr<Material> Clone() const;
    // Increments on every change.
    uint64_t version() const { return version_; }

    // {"type": "Material", "shader": "Lit", "colors": {"_BaseColor": [r,g,b,a]},
    //  "floats": {"_Smoothness": 0.5}, "textures": {"_BaseMap": "textures/road.png"},
    //  "keywords": ["_EMISSION"], "renderQueue": 0}
    // Texture paths are relative to the asset folder (PNG, JPEG, TGA via stb_image).
    void Load(const Json& json, LoadContext& ctx) override;
    // Inline description (scenes): the same keys as a material file.
    static std::shared_ptr<Material> FromJson(const Json& json, LoadContext& ctx);

private:
    ShaderKind shader_ = ShaderKind::Lit;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
    uint64_t version_ = 1;
};

// Loads an image file into a texture (none, with an error, when it cannot be read).
std::shared_ptr<Texture> LoadTextureFile(const std::string& path);

// JSON codecs for asset references in component fields: a name (loaded with
// Assets::Get), an inline object, or for materials an inline colour [r, g, b, a].
template <>
struct Codec<std::shared_ptr<Material>> {
    static bool Read(const Json& j, std::shared_ptr<Material>& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<Material>& v, SaveContext& ctx);
};

class Mesh;
template <>
struct Codec<std::shared_ptr<Mesh>> {
    static bool Read(const Json& j, std::shared_ptr<Mesh>& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<Mesh>& v, SaveContext& ctx);
};

}  // namespace rw
