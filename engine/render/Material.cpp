/*
 * Keeps materials as values set on top of a table of per-shader defaults, and reads and writes
 * them, and references to meshes, as JSON. A getter looks in the material's own map first and
 * then, for colours and floats, in the declaration of the current shader. The setters raise
 * version_, so a reader can compare numbers to see that something changed. Load fills a material
 * through these same setters, and the codecs at the end turn a JSON value into a shared pointer by
 * trying null, a string and then the inline forms.
 */
#include "engine/render/Material.hpp"

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/render/Mesh.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace rw {

// Just renderQueue is registered as a field; the shader, properties and keywords are read by Load.
RW_REGISTER(Material, t) { t.Field("renderQueue", &Material::renderQueue); }

namespace {
// Declares what one shader accepts, with the value a property has until a material sets it.
struct ShaderDecl {
    ShaderKind kind;
    const char* name;
    std::vector<std::pair<const char*, glm::vec4>> colors;
    std::vector<std::pair<const char*, float>> floats;
    // Names without defaults: an unset texture reads as null from GetTexture even though
    // HasProperty reports it.
    std::vector<const char*> textures;
};
// Built on first use, so it is ready whichever caller comes first. The entries must stand in the
// order of ShaderKind, because Decl uses the enum value as the index.
const std::vector<ShaderDecl>& Shaders() {
    static const std::vector<ShaderDecl> s = {
        {ShaderKind::Lit,
         "Lit",
         {{"_BaseColor", {1, 1, 1, 1}}, {"_EmissionColor", {0, 0, 0, 1}}},
         {{"_Smoothness", 0.5f}, {"_Metallic", 0.0f}},
         {"_BaseMap"}},
        {ShaderKind::Unlit, "Unlit", {{"_BaseColor", {1, 1, 1, 1}}}, {}, {"_BaseMap"}},
        {ShaderKind::Transparent,
         "Transparent",
         {{"_BaseColor", {1, 1, 1, 0.5f}}, {"_EmissionColor", {0, 0, 0, 1}}},
         {{"_Smoothness", 0.5f}},
         {"_BaseMap"}},
        {ShaderKind::VertexColor, "VertexColor", {{"_BaseColor", {1, 1, 1, 1}}}, {}, {"_BaseMap"}},
        {ShaderKind::Particle, "Particle", {{"_BaseColor", {1, 1, 1, 1}}}, {}, {"_BaseMap"}},
    };
    return s;
}
// Transparent has the value 2 and so picks the third entry. There is no range check, so a new
// ShaderKind needs its own entry at the matching position.
const ShaderDecl& Decl(ShaderKind k) { return Shaders()[static_cast<size_t>(k)]; }
}  // namespace

const char* ShaderName(ShaderKind k) { return Decl(k).name; }

bool ShaderFromName(std::string_view name, ShaderKind& out) {
    for (const auto& d : Shaders())
        if (name == d.name) {
            out = d.kind;
            return true;
        }
    return false;
}

Material::Material() = default;
Material::Material(ShaderKind shader) : shader_(shader) {}

std::shared_ptr<Material> Material::FromColor(const glm::vec4& color, ShaderKind shader) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_BaseColor", color);
    m->name = "Color";
    return m;
}

// Every caller gets the same object, so a change made through one pointer shows up for all users
// of the fallback; Clone it first to alter it.
std::shared_ptr<Material> Material::Default() {
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>(ShaderKind::Lit);
        d->name = "Default";
        return d;
    }();
    return m;
}

// Resolves the name before touching anything, then hands over to the ShaderKind overload, which
// also raises version_. Properties already set stay in the maps when the shader changes.
bool Material::SetShader(std::string_view n) {
    ShaderKind k;
    if (!ShaderFromName(n, k)) {
        Log::Error("Material '" + name + "': unknown shader \"" + std::string(n) +
                   "\" (expected Lit, Unlit, Transparent, VertexColor or Particle)");
        return false;
    }
    SetShader(k);
    return true;
}

// Looks at set values first, so a property the shader doesn't declare still counts once it has
// been set, even a texture set to null.
bool Material::HasProperty(std::string_view p) const {
    if (colors_.count(p) || floats_.count(p) || textures_.count(p)) return true;
    const auto& d = Decl(shader_);
    for (const auto& c : d.colors)
        if (p == c.first) return true;
    for (const auto& f : d.floats)
        if (p == f.first) return true;
    for (const auto* t : d.textures)
        if (p == t) return true;
    return false;
}

glm::vec4 Material::GetColor(std::string_view p) const {
    if (auto it = colors_.find(p); it != colors_.end()) return it->second;
    for (const auto& c : Decl(shader_).colors)
        if (p == c.first) return c.second;
    return glm::vec4(0.0f);
}

// The map compares string_view keys directly, so a std::string is built just when the property is
// new. The version goes up even if the value is the same as before.
void Material::SetColor(std::string_view p, const glm::vec4& v) {
    auto it = colors_.find(p);
    if (it == colors_.end()) colors_.emplace(std::string(p), v);
    else it->second = v;
    ++version_;
}

// For example, an unset "_Smoothness" is 0.5 under Lit, while Unlit declares no floats and gives
// 0.
float Material::GetFloat(std::string_view p) const {
    if (auto it = floats_.find(p); it != floats_.end()) return it->second;
    for (const auto& f : Decl(shader_).floats)
        if (p == f.first) return f.second;
    return 0.0f;
}

void Material::SetFloat(std::string_view p, float v) {
    auto it = floats_.find(p);
    if (it == floats_.end()) floats_.emplace(std::string(p), v);
    else it->second = v;
    ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
    if (auto it = textures_.find(p); it != textures_.end()) return it->second;
    return nullptr;
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> tex) {
    auto it = textures_.find(p);
    if (it == textures_.end()) textures_.emplace(std::string(p), std::move(tex));
    else it->second = std::move(tex);
    ++version_;
}

// Enabling a keyword twice keeps one entry, but version_ still rises both times.
void Material::EnableKeyword(std::string_view k) {
    if (!keywords_.count(k)) keywords_.emplace(k);
    ++version_;
}
void Material::DisableKeyword(std::string_view k) {
    if (auto it = keywords_.find(k); it != keywords_.end()) keywords_.erase(it);
    ++version_;
}
bool Material::IsKeywordEnabled(std::string_view k) const { return keywords_.count(k) != 0; }

// The property maps are copied, so later edits stay separate, while the textures they point to
// remain shared. The asset name isn't carried over, so the codec doesn't write the copy as a
// reference to the original asset.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(shader_);
    m->name = name + " (Instance)";
    m->colors_ = colors_;
    m->floats_ = floats_;
    m->textures_ = textures_;
    m->keywords_ = keywords_;
    m->renderQueue = renderQueue;
    return m;
}

// Reports a bad value through ctx and carries on with the rest, so one mistake doesn't drop the
// whole material. Only a value that isn't an object ends the load early.
void Material::Load(const Json& json, LoadContext& ctx) {
    if (name.empty()) name = assetName;
    if (!json.is_object()) {
        ctx.Expected("a material object", json);
        return;
    }
    if (json.contains("shader")) {
        ctx.Push("shader");
        std::string s;
        ShaderKind k;
        if (ReadValue(json["shader"], s, ctx)) {
            // An unknown name leaves the shader as it was.
            if (ShaderFromName(s, k)) shader_ = k;
            else ctx.Expected("\"Lit\", \"Unlit\", \"Transparent\", \"VertexColor\" or \"Particle\"", json["shader"]);
        }
        ctx.Pop();
    }
    // Runs a callback for each entry of one nested object, with the section and the property name
    // pushed around it. Push and Pop both sit here, so a callback may return early without
    // unbalancing the context.
    auto readMap = [&](const char* key, auto&& each) {
        if (!json.contains(key)) return;
        ctx.Push(key);
        const Json& m = json[key];
        if (!m.is_object()) ctx.Expected("an object of property names", m);
        else
            for (auto it = m.begin(); it != m.end(); ++it) {
                ctx.Push(it.key());
                each(it.key(), it.value());
                ctx.Pop();
            }
        ctx.Pop();
    };
    readMap("colors", [&](const std::string& k, const Json& v) {
        glm::vec4 c(1.0f);
        // Three numbers mean an opaque colour: [1, 0.5, 0] becomes (1, 0.5, 0, 1). Other shapes go
        // to the vec4 reader, which reports what doesn't fit.
        if (v.is_array() && v.size() == 3) {
            glm::vec3 c3;
            if (ReadValue(v, c3, ctx)) SetColor(k, glm::vec4(c3, 1.0f));
        } else if (ReadValue(v, c, ctx)) {
            SetColor(k, c);
        }
    });
    readMap("floats", [&](const std::string& k, const Json& v) {
        float f = 0;
        if (ReadValue(v, f, ctx)) SetFloat(k, f);
    });
    readMap("textures", [&](const std::string& k, const Json& v) {
        std::string file;
        if (!ReadValue(v, file, ctx)) return;
        std::filesystem::path p(file);
        // "textures/road.png" is looked up below the asset root, while an absolute path is used as
        // it stands.
        if (p.is_relative()) p = Assets::Root() / p;
        if (auto tex = LoadTextureFile(p.string())) SetTexture(k, tex);
        else ctx.Expected("a readable image file", v);
    });
    if (json.contains("keywords")) {
        ctx.Push("keywords");
        std::vector<std::string> kws;
        if (ReadValue(json["keywords"], kws, ctx))
            for (auto& k : kws) EnableKeyword(k);
        ctx.Pop();
    }
    if (json.contains("renderQueue")) {
        ctx.Push("renderQueue");
        ReadValue(json["renderQueue"], renderQueue, ctx);
        ctx.Pop();
    }
    // Warns about misspelt keys, such as "color" for "colors", which would otherwise be ignored
    // silently. A key newly read above must be added to this list too.
    for (auto it = json.begin(); it != json.end(); ++it) {
        static const char* known[] = {"type",     "shader",   "colors",      "floats",
                                      "textures", "keywords", "renderQueue", "name"};
        bool ok = false;
        for (auto* k : known) ok = ok || it.key() == k;
        if (!ok) ctx.Warn("unknown key '" + it.key() + "' in a material");
    }
}

// The name is set before Load because Load replaces an empty name with the asset name.
std::shared_ptr<Material> Material::FromJson(const Json& json, LoadContext& ctx) {
    auto m = std::make_shared<Material>();
    if (json.contains("name") && json["name"].is_string()) m->name = json["name"].get<std::string>();
    else m->name = "Inline";
    m->Load(json, ctx);
    return m;
}

std::shared_ptr<Texture> LoadTextureFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds; n receives the file's own
    // channel count and isn't used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("texture '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable"));
        return nullptr;
    }
    // The cast comes first so that the product is computed in size_t rather than int. A 512 x 256
    // image gives 524288 bytes. The copy lets the stb buffer be freed right away.
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return Texture::FromPixels(w, h, px, true);
}

// ---------------------------------------------------------------------------
// Codecs

namespace {
constexpr const char* kExt = "#ext:";
// Picks the form of a reference in a fixed order: null, external key, asset name, inline form. The
// external key must come before the name, or a cloned object would be looked up by name instead of
// pointing to the same instance. Instance 42 is written as "#ext:42".
template <class T>
Json WriteAssetRef(const std::shared_ptr<T>& v, SaveContext& ctx, const std::function<Json()>& inlineForm) {
    if (!v) return nullptr;
    if (ctx.externals) {  // cloning a live object: keep the very same object
        const std::string key = kExt + std::to_string(v->InstanceId());
        (*ctx.externals)[key] = std::static_pointer_cast<Object>(v);
        return key;
    }
    if (!v->assetName.empty()) return v->assetName;
    return inlineForm();
}
// True means the string was an external key and has been dealt with, so the caller must not try it
// as an asset name. An object that has expired or has another type gives a null pointer.
template <class T>
bool ReadExternal(const std::string& s, std::shared_ptr<T>& v, LoadContext& ctx) {
    if (!s.starts_with(kExt) || !ctx.externals) return false;
    auto it = ctx.externals->find(s);
    if (it != ctx.externals->end()) v = std::dynamic_pointer_cast<T>(it->second.lock());
    return true;
}
}  // namespace

bool Codec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Must run before the asset lookup, which would take the key for a material name.
        if (ReadExternal(s, v, ctx)) return true;
        auto m = Assets::Get<Material>(s);
        if (!m) {
            ctx.Expected("the name of a material asset", j);
            return false;
        }
        v = m;
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        glm::vec4 c(1.0f);
        bool ok = true;
        // All elements are checked before any is converted, so a bad array is reported and v keeps
        // its value.
        for (size_t i = 0; i < j.size(); ++i) ok = ok && j[i].is_number();
        if (!ok) {
            ctx.Expected("a colour [r, g, b, a]", j);
            return false;
        }
        // c starts as all ones, so an array of three numbers keeps alpha 1. Each colour read makes
        // a new material, not one shared between equal colours.
        for (size_t i = 0; i < j.size(); ++i) c[static_cast<int>(i)] = j[i].get<float>();
        v = Material::FromColor(c);
        return true;
    }
    if (j.is_object()) {
        v = Material::FromJson(j, ctx);
        return true;
    }
    ctx.Expected("a material name, an inline material object or a colour [r, g, b, a]", j);
    return false;
}

Json Codec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, SaveContext& ctx) {
    return WriteAssetRef(v, ctx, [&] {
        Json o = Json::object();
        o["shader"] = v->shaderName();
        // The nested braces form an object with one key whose value is an array of four numbers,
        // the shape Load expects under "colors".
        o["colors"] = {{"_BaseColor", {v->color().r, v->color().g, v->color().b, v->color().a}}};
        return o;
    });
}

// Follows the same order as the material codec but has no array form, so an array is reported as
// an error.
bool Codec<std::shared_ptr<Mesh>>::Read(const Json& j, std::shared_ptr<Mesh>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (ReadExternal(s, v, ctx)) return true;
        auto m = Assets::Get<Mesh>(s);
        if (!m) {
            ctx.Expected("the name of a mesh asset", j);
            return false;
        }
        v = m;
        return true;
    }
    if (j.is_object()) {
        auto m = std::make_shared<Mesh>();
        m->assetName = "";
        m->Load(j, ctx);
        v = m;
        return true;
    }
    ctx.Expected("a mesh asset name or an inline mesh object", j);
    return false;
}

// A mesh without an asset name is written as null, which Read turns into an empty pointer.
Json Codec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v, SaveContext& ctx) {
    return WriteAssetRef(v, ctx, [&] { return Json(nullptr); });
}

}  // namespace rw
