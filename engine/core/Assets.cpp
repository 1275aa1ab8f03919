/*
 * Finds JSON assets by file name, caches them as typed objects, and turns object descriptions into
 * live scene objects for templates, clones and scenes. Building runs in a fixed order:
 * BuildDetached creates a tree outside the world and queues its references, ResolveRefs binds them
 * once the tree is complete, and Place attaches the root and settles its active state. Cloning
 * takes the same path by first writing the original out as JSON. A scene load does this for a
 * whole set of roots after clearing the non-persistent objects. The asset store, the scene state
 * and the layer names are process-wide; the asset store and the layer table each have their own
 * mutex.
 */
#include "engine/core/Assets.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"

#ifndef ROADWEND_ASSET_DIR
// Used by Assets::Root when ROADWEND_ASSETS is unset or empty and SetRoot has not been called; the
// build may define its own value.
#define ROADWEND_ASSET_DIR "assets"
#endif

namespace rw {

RW_REGISTER(Asset, t) { t.Field("assetName", &Asset::assetName); }
// No fields are registered here because the "root" description is kept as raw JSON by Load and
// interpreted afresh at each build.
RW_REGISTER(ObjectTemplate, t) {}
RW_REGISTER(SceneAsset, t) {}

void Asset::Load(const Json& json, LoadContext& ctx) { Type().ReadFields(*this, json, ctx, {"type", "name"}); }

// A missing or mistyped "root" is reported, then replaced by an empty object, so the template
// still loads and builds as an object with default settings.
void ObjectTemplate::Load(const Json& json, LoadContext& ctx) {
    if (!json.contains("root") || !json["root"].is_object()) {
        ctx.Push("root");
        ctx.Expected("an object description", json.contains("root") ? json["root"] : Json());
        ctx.Pop();
        root = Json::object();
        return;
    }
    root = json["root"];
}

// Tolerates a bad "objects" key by reporting it and keeping an empty array. ReadScene, which scene
// loading uses, reads the file itself and refuses such a scene instead.
void SceneAsset::Load(const Json& json, LoadContext& ctx) {
    if (!json.contains("objects") || !json["objects"].is_array()) {
        ctx.Push("objects");
        ctx.Expected("an array of objects", json.contains("objects") ? json["objects"] : Json());
        ctx.Pop();
        objects = Json::array();
        return;
    }
    objects = json["objects"];
}

// ---------------------------------------------------------------------------
// The asset registry

namespace {
// State shared by the Assets functions. The mutex has to be recursive: GetAs holds it while
// calling BuildIndex and Root, and Root locks it again.
struct AssetStore {
    std::recursive_mutex mutex;
    std::filesystem::path root;
    bool rootSet = false;
    bool indexed = false;
    std::unordered_map<std::string, std::filesystem::path> index;
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    std::unordered_map<std::string, std::string> files;  // asset name -> file for messages
};
AssetStore& Store() {
    static AssetStore s;
    return s;
}

// Maps each .json file's stem to its path, whatever folder it is in, so "props/Crate.json" is
// found as "Crate". The caller must hold the store's mutex.
void BuildIndex(AssetStore& s) {
    if (s.indexed) return;
    // Set before the walk, so a missing folder is not searched for on every lookup; SetRoot or
    // Clear makes the next lookup try again.
    s.indexed = true;
    s.index.clear();
    std::error_code ec;
    const auto root = Assets::Root();
    if (!std::filesystem::is_directory(root, ec)) {
        Log::Once(LogLevel::Error, "assets-root", "Asset folder not found: " + root.string());
        return;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string name = it->path().stem().string();
        // emplace leaves an existing entry alone, so the first file met keeps the name and pos
        // points at it for the warning.
        auto [pos, inserted] = s.index.emplace(name, it->path());
        if (!inserted)
            Log::Warning("Two assets are named " + name + ": " + pos->second.string() + " and " + it->path().string() +
                         "; the first is used");
    }
}

// Creates the asset class named by "type" and lets it read the rest. Returns null, with an error
// logged, when the key is missing or names something that is not a creatable Asset type. `file` is
// only a label for messages, so text held in memory can use it too.
std::shared_ptr<Asset> LoadAssetJson(const std::string& name, const Json& j, const std::string& file) {
    LoadContext ctx(file);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        Log::Error(file + ": key 'type': expected the name of an asset type");
        return nullptr;
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = TypeInfo::Find(typeName);
    if (!type || !type->IsA(Asset::StaticType()) || !type->create) {
        Log::Error(file + ": key 'type': \"" + typeName + "\" is not a known asset type");
        return nullptr;
    }
    auto asset = std::dynamic_pointer_cast<Asset>(type->create());
    if (!asset) return nullptr;
    // The name comes from the caller, not the JSON, and is set before Load so that it is already
    // there while the fields are read.
    asset->assetName = name;
    asset->Load(j, ctx);
    return asset;
}

std::optional<Json> ParseFile(const std::filesystem::path& path, std::string* error) {
    return ReadJsonFile(path, error);
}
}  // namespace

void Assets::SetRoot(std::filesystem::path root) {
    auto& s = Store();
    std::lock_guard lock(s.mutex);
    s.root = std::move(root);
    s.rootSet = true;
    // Enough to drop the old index, since BuildIndex clears it before refilling. The cache must go
    // as well, or names would still yield assets from the previous folder.
    s.indexed = false;
    s.cache.clear();
}

// Settles the folder on first use: the environment variable if it is non-empty, otherwise the
// built-in default. The choice then sticks until SetRoot, so later changes to the variable have no
// effect.
std::filesystem::path Assets::Root() {
    auto& s = Store();
    std::lock_guard lock(s.mutex);
    if (!s.rootSet) {
        const char* env = std::getenv("ROADWEND_ASSETS");
        s.root = env && *env ? std::filesystem::path(env) : std::filesystem::path(ROADWEND_ASSET_DIR);
        s.rootSet = true;
    }
    return s.root;
}

// Knows only assets that have a file under the root. One registered through Add or AddFromJson
// gives nullopt, which is why callers fall back to a "<template ...>" label.
std::optional<std::filesystem::path> Assets::PathOf(std::string_view name) {
    auto& s = Store();
    std::lock_guard lock(s.mutex);
    BuildIndex(s);
    auto it = s.index.find(std::string(name));
    if (it == s.index.end()) return std::nullopt;
    return it->second;
}

// Looks in the cache first, so an asset added in memory wins over a file of the same name. Failed
// loads are not cached: a later request reads the file again, while Log::Once keeps the message
// from repeating.
std::shared_ptr<Asset> Assets::GetAs(std::string_view nameView, const TypeInfo& type) {
    auto& s = Store();
    std::lock_guard lock(s.mutex);
    const std::string name(nameView);
    std::shared_ptr<Asset> asset;
    if (auto it = s.cache.find(name); it != s.cache.end()) {
        asset = it->second;
    } else {
        BuildIndex(s);
        auto pit = s.index.find(name);
        if (pit == s.index.end()) {
            Log::Once(LogLevel::Warning, "asset-missing:" + name,
                      "Asset \"" + name + "\" was not found in " + Root().string());
            return nullptr;
        }
        std::string error;
        auto json = ParseFile(pit->second, &error);
        if (!json) {
            Log::Once(LogLevel::Error, "asset-bad:" + name, error);
            return nullptr;
        }
        asset = LoadAssetJson(name, *json, pit->second.string());
        if (!asset) return nullptr;
        s.cache[name] = asset;
    }
    // Checked after caching, so asking with the wrong type returns null but leaves the asset ready
    // for a caller that asks for the right one.
    if (!asset->Type().IsA(type)) {
        Log::Once(LogLevel::Warning, "asset-type:" + name + ":" + type.name,
                  "Asset \"" + name + "\" is a " + asset->Type().name + ", not a " + type.name);
        return nullptr;
    }
    return asset;
}

std::shared_ptr<Asset> Assets::AddFromJson(std::string name, std::string_view text) {
    std::string why;
    auto j = ParseJson(text, &why);
    if (!j) {
        Log::Error("<memory:" + name + ">: " + why);
        return nullptr;
    }
    auto asset = LoadAssetJson(name, *j, "<memory:" + name + ">");
    if (asset) Add(std::move(name), asset);
    return asset;
}

// Replaces whatever was cached under the name; holders of the earlier asset keep their own shared
// pointer to it. `asset` must not be null, as its name is written here.
void Assets::Add(std::string name, std::shared_ptr<Asset> asset) {
    auto& s = Store();
    std::lock_guard lock(s.mutex);
    asset->assetName = name;
    s.cache[std::move(name)] = std::move(asset);
}

// Also forgets assets that were added in memory, which cannot be reloaded from disk. The root
// folder is kept.
void Assets::Clear() {
    auto& s = Store();
    std::lock_guard lock(s.mutex);
    s.cache.clear();
    s.indexed = false;
}

// ---------------------------------------------------------------------------
// Building objects from descriptions

namespace {

using Resolver = std::function<SceneObject*(std::string_view)>;

// Binds the references queued while fields were loading. It must run after the whole tree exists,
// because a reference may name an object that is built later than the one holding it. What
// `findObject` accepts as a path depends on the caller: relative to one root for trees, starting
// with a root's name for scenes.
void ResolveRefs(LoadContext& ctx, const Resolver& findObject) {
    auto pending = std::move(ctx.pendingRefs);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    ctx.pendingRefs.clear();
    for (auto& p : pending) {
        std::string_view path = p.path;
        std::string_view typeName;
        // An optional type follows the last colon: "Body/Arm:Light" looks for a Light on the
        // object at "Body/Arm".
        if (auto colon = path.rfind(':'); colon != std::string_view::npos) {
            typeName = path.substr(colon + 1);
            path = path.substr(0, colon);
        }
        SceneObject* obj = findObject(path);
        Object* target = nullptr;
        if (obj) {
            // Without a wanted type the reference is to the scene object itself, and any type
            // suffix is ignored. With one, a named component must also be of the wanted type;
            // without a suffix, GetComponent picks by the wanted type.
            if (!p.wantType) {
                target = obj;
            } else if (!typeName.empty()) {
                Component* c = obj->GetComponent(typeName);
                if (c && c->Type().IsA(*p.wantType)) target = c;
            } else {
                target = obj->GetComponent(*p.wantType);
            }
        }
        if (!target) {
            ctx.Push(p.key);
            ctx.Warn("reference \"" + p.path + "\" names nothing" +
                     (p.wantType ? " of type " + p.wantType->name : std::string()));
            ctx.Pop();
            // The holder is told about the failure too, so the field ends up null.
            p.assign(nullptr);
            continue;
        }
        p.assign(target);
    }
}

// Resolves paths relative to `root`; an empty path or "." is the root itself. The resolver keeps a
// raw pointer, so it must not outlive the tree.
Resolver TreeResolver(SceneObject* root) {
    return [root](std::string_view path) -> SceneObject* {
        if (path.empty() || path == ".") return root;
        Transform* t = root->transform().Find(path);
        return t ? &t->object() : nullptr;
    };
}

// Declared early because ApplyObjectKeys and BuildDetached call each other to build children.
std::shared_ptr<SceneObject> BuildDetached(const Json& desc, LoadContext& ctx, SceneObject* parent, int depth);

// Templates being built on this thread, outermost first: one that includes itself
// (even through others, even twice per level) would otherwise multiply without end.
std::vector<std::string>& TemplatesBeingBuilt() {
    thread_local std::vector<std::string> names;
    return names;
}

// Applies only the keys that are present, so whatever a template already set survives unless the
// description overrides it. Components and children are added to those the template brought, not
// matched against them.
void ApplyObjectKeys(SceneObject& obj, const Json& desc, LoadContext& ctx, int depth) {
    auto str = [&](const char* key, auto setter) {
        if (!desc.contains(key)) return;
        ctx.Push(key);
        std::string v;
        if (ReadValue(desc[key], v, ctx)) setter(std::move(v));
        ctx.Pop();
    };
    str("name", [&](std::string v) { obj.SetName(std::move(v)); });
    str("tag", [&](std::string v) { obj.SetTag(std::move(v)); });
    if (desc.contains("layer")) {
        ctx.Push("layer");
        const Json& l = desc["layer"];
        // An integer outside 0-31, such as 32, fails this test, is not a string either, and so
        // ends in the Expected message with the layer unchanged. A name not yet in use claims a
        // free layer through Layers::Define.
        if (int n = -1; l.is_number_integer() && detail::IntegerOf(l, n) && n >= 0 && n < 32) obj.SetLayer(n);
        else if (l.is_string()) obj.SetLayer(Layers::Define(l.get<std::string>()));
        else ctx.Expected("a layer number 0-31 or a layer name", l);
        ctx.Pop();
    }
    if (desc.contains("active")) {
        ctx.Push("active");
        bool a = true;
        if (ReadValue(desc["active"], a, ctx)) detail::Build::SetActiveSelf(obj, a);
        ctx.Pop();
    }
    auto& tr = obj.transform();
    if (desc.contains("position")) {
        ctx.Push("position");
        glm::vec3 p;
        if (ReadValue(desc["position"], p, ctx)) tr.SetLocalPosition(p);
        ctx.Pop();
    }
    if (desc.contains("rotation")) {
        ctx.Push("rotation");
        glm::quat q;
        if (ReadValue(desc["rotation"], q, ctx)) tr.SetLocalRotation(q);
        ctx.Pop();
    }
    if (desc.contains("scale")) {
        ctx.Push("scale");
        glm::vec3 s;
        if (ReadValue(desc["scale"], s, ctx)) tr.SetLocalScale(s);
        ctx.Pop();
    }
    if (desc.contains("components")) {
        ctx.Push("components");
        const Json& comps = desc["components"];
        if (!comps.is_array()) {
            ctx.Expected("an array of components", comps);
        } else {
            for (size_t i = 0; i < comps.size(); ++i) {
                ctx.Push(detail::IndexKey(i));
                const Json& cd = comps[i];
                const std::string typeName = cd.is_object() && cd.contains("type") && cd["type"].is_string()
                                                 ? cd["type"].get<std::string>()
                                                 : "";
                const TypeInfo* type = typeName.empty() ? nullptr : TypeInfo::Find(typeName);
                if (!cd.is_object()) {
                    ctx.Expected("a component description", cd);
                } else if (!type || !type->IsA(Component::StaticType()) || !type->create) {
                    ctx.Push("type");
                    ctx.Warn("\"" + typeName + "\" is not a known component type; the component is skipped");
                    ctx.Pop();
                } else {
                    auto c = std::dynamic_pointer_cast<Component>(type->create());
                    // Handled here and not by ReadFields, because the flag goes straight into the
                    // component before it is attached to the object.
                    if (cd.contains("enabled")) {
                        ctx.Push("enabled");
                        bool e = true;
                        if (ReadValue(cd["enabled"], e, ctx)) detail::Build::SetEnabledRaw(*c, e);
                        ctx.Pop();
                    }
                    detail::Build::SetObjectRaw(*c, &obj);  // fields may want their object while loading
                    type->ReadFields(*c, cd, ctx, {"type", "enabled"});
                    detail::Build::Attach(obj, std::move(c));
                }
                ctx.Pop();
            }
        }
        ctx.Pop();
    }
    if (desc.contains("children")) {
        ctx.Push("children");
        const Json& kids = desc["children"];
        if (!kids.is_array()) {
            ctx.Expected("an array of objects", kids);
        } else {
            for (size_t i = 0; i < kids.size(); ++i) {
                ctx.Push(detail::IndexKey(i));
                // The result can be dropped because the child has been handed to `obj` by the time
                // this returns. A null result just means that entry was skipped.
                BuildDetached(kids[i], ctx, &obj, depth + 1);
                ctx.Pop();
            }
        }
        ctx.Pop();
    }
}

void Adopt(SceneObject* parent, const std::shared_ptr<SceneObject>& child) {
    if (parent) detail::Build::Adopt(*parent, child);
}

// Builds one object and everything below it without attaching a root to the world. References from
// `desc` stay queued in `ctx` for the outermost caller to resolve. Returns null when the
// description is not an object or lies too deep; with a parent given, the new object is adopted by
// it.
std::shared_ptr<SceneObject> BuildDetached(const Json& desc, LoadContext& ctx, SceneObject* parent, int depth) {
    // The top object has depth 0, so depth 64 is still built and 65 is not. A template costs a
    // level of its own, on top of the levels of its children.
    if (depth > 64) {
        ctx.Warn("objects nested more than 64 deep (a template that contains itself?); skipped");
        return nullptr;
    }
    if (!desc.is_object()) {
        ctx.Expected("an object description", desc);
        return nullptr;
    }
    std::shared_ptr<SceneObject> obj;
    if (desc.contains("template")) {
        ctx.Push("template");
        std::string name;
        auto& building = TemplatesBeingBuilt();
        if (ReadValue(desc["template"], name, ctx)) {
            if (std::find(building.begin(), building.end(), name) != building.end()) {
                ctx.Warn("template \"" + name + "\" includes itself; an empty object stands in");
            } else if (auto tmpl = Assets::Get<ObjectTemplate>(name)) {
                auto path = Assets::PathOf(name);
                // A separate context makes messages name the template's file and keeps its
                // references apart from those of the including description.
                LoadContext inner(path ? path->string() : "<template " + name + ">");
                inner.externals = ctx.externals;
                building.push_back(name);
                obj = BuildDetached(tmpl->root, inner, nullptr, depth + 1);
                building.pop_back();
                // Resolved now, against the template's own tree, so paths inside a template mean
                // the same wherever it is used. It also happens before the including description
                // can rename its root or add children.
                if (obj) ResolveRefs(inner, TreeResolver(obj.get()));
            } else {
                ctx.Warn("template \"" + name + "\" not found; an empty object stands in");
            }
        }
        ctx.Pop();
    }
    // Reached without a template, and also when the template was unreadable, missing, recursive or
    // too deep. The remaining keys and children are then applied to a plain object.
    if (!obj) {
        obj = std::make_shared<SceneObject>("Object");
        detail::Build::SetWorld(*obj, &TheWorld());
    }
    // The parent is linked before the keys are applied, so components and children are loaded into
    // a tree that is already connected upwards.
    Adopt(parent, obj);
    ApplyObjectKeys(*obj, desc, ctx, depth);
    return obj;
}

// Brings a finished tree into the world, either under the given parent or as a root. The tree must
// be held by a shared_ptr, since shared_from_this is used to pass on ownership.
void Place(SceneObject& root, const SpawnOptions& opts) {
    auto& tr = root.transform();
    if (opts.parent) {
        Adopt(&opts.parent->object(), std::static_pointer_cast<SceneObject>(root.shared_from_this()));
    } else {
        TheWorld().AttachRoot(std::static_pointer_cast<SceneObject>(root.shared_from_this()));
    }
    // Set only after attaching, because these values are relative to the world, unlike the local
    // ones read from a description. When they are absent, the described local transform stays.
    if (opts.rotation) tr.SetRotation(*opts.rotation);
    if (opts.position) tr.SetPosition(*opts.position);
    const bool parentActive = opts.parent ? opts.parent->object().activeInHierarchy() : true;
    // Comes last, so activation sees the final parent and transform. A root without a parent
    // counts as having an active one.
    detail::Build::UpdateActive(root, parentActive);
}

}  // namespace

// The returned pointer does not own the object: after Place, the parent or the world keeps it
// alive. Null means nothing was built.
SceneObject* BuildObject(const Json& desc, LoadContext& ctx, Transform* parent) {
    auto obj = BuildDetached(desc, ctx, nullptr, 0);
    if (!obj) return nullptr;
    ResolveRefs(ctx, TreeResolver(obj.get()));
    SpawnOptions opts;
    opts.parent = parent;
    Place(*obj, opts);
    return obj.get();
}

SceneObject* Instantiate(const ObjectTemplate& tmpl, const SpawnOptions& opts) {
    auto path = Assets::PathOf(tmpl.assetName);
    LoadContext ctx(path ? path->string() : "<template " + tmpl.assetName + ">");
    // Instantiate receives the template directly, without going through the "template" key, so its
    // name must be pushed here for self-inclusion to be caught at the first level.
    TemplatesBeingBuilt().push_back(tmpl.assetName);
    auto obj = BuildDetached(tmpl.root, ctx, nullptr, 0);
    TemplatesBeingBuilt().pop_back();
    if (!obj) return nullptr;
    ResolveRefs(ctx, TreeResolver(obj.get()));
    Place(*obj, opts);
    return obj.get();
}

SceneObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& pos, const glm::quat& rot, Transform* parent) {
    SpawnOptions o;
    o.position = pos;
    o.rotation = rot;
    o.parent = parent;
    return Instantiate(tmpl, o);
}

// Writes the same keys that ApplyObjectKeys reads, so the result can be built again. Components
// and children waiting to be destroyed are left out; the object passed in is not checked for that.
Json SerializeObject(const SceneObject& o, SaveContext& ctx) {
    SaveContext local = ctx;
    Json j = Json::object();
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["active"] = o.activeSelf();
    j["position"] = WriteValue(o.transform().localPosition(), local);
    j["rotation"] = WriteValue(o.transform().localRotation(), local);
    j["scale"] = WriteValue(o.transform().localScale(), local);
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        if (c->IsDestroyPending()) continue;
        Json cj = c->Type().WriteFields(*c, local);
        // Written after the fields, so a field that happened to be called "type" or "enabled"
        // cannot replace these keys.
        cj["type"] = c->Type().name;
        cj["enabled"] = c->enabled();
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json kids = Json::array();
    for (const auto& ch : o.children())
        if (!ch->IsDestroyPending()) kids.push_back(SerializeObject(*ch, local));
    j["children"] = std::move(kids);
    return j;
}

// Clones by serializing and rebuilding. The externals map is shared by the save and load contexts,
// so it has to live until ResolveRefs has finished.
SceneObject* Instantiate(SceneObject& original, const SpawnOptions& opts) {
    std::unordered_map<std::string, std::weak_ptr<Object>> externals;
    SaveContext sc;
    sc.root = &original;
    sc.externals = &externals;
    const Json desc = SerializeObject(original, sc);
    LoadContext ctx("<clone of " + original.name() + ">");
    ctx.externals = &externals;
    auto obj = BuildDetached(desc, ctx, nullptr, 0);
    if (!obj) return nullptr;
    obj->SetName(original.name() + "(Clone)");
    ResolveRefs(ctx, TreeResolver(obj.get()));
    SpawnOptions o = opts;
    // The clone defaults to the original's world placement, so it appears in the same spot even
    // under another parent. Scale is copied as a local value.
    if (!o.position) o.position = original.transform().position();
    if (!o.rotation) o.rotation = original.transform().rotation();
    Place(*obj, o);
    return obj.get();
}

// ---------------------------------------------------------------------------
// Scenes

namespace {
// An index of -1 means that no scene is active.
struct SceneState {
    int activeIndex = -1;
    std::string activeName;
    Event<std::string, std::string> changed;
};
SceneState& Scenes() {
    static SceneState s;
    return s;
}

// Reads build.json anew on each call. On failure the list is empty and `error`, if given, is set;
// on success `error` is left untouched.
std::vector<std::string> BuildList(std::string* error) {
    const auto file = Assets::Root() / "build.json";
    std::string err;
    auto j = ParseFile(file, &err);
    if (!j) {
        if (error) *error = err;
        return {};
    }
    std::vector<std::string> out;
    if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
        if (error) *error = file.string() + ": key 'scenes': expected an array of scene names";
        return {};
    }
    // Entries that are not strings become empty names instead of being dropped, so later scenes
    // keep their index: in ["A", 5, "C"], "C" is still number 2.
    for (const auto& s : (*j)["scenes"]) out.push_back(s.is_string() ? s.get<std::string>() : std::string());
    return out;
}

struct SceneFile {
    std::string name;
    std::string file;
    Json objects;
};

// The scene at a build index, read and checked; none (and the error text) otherwise.
std::optional<SceneFile> ReadScene(int index, std::string& error) {
    // Failure is recognised by non-empty error text, so `error` must be empty when ReadScene is
    // called.
    auto list = BuildList(&error);
    if (!error.empty()) return std::nullopt;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        error =
            "no scene at build index " + std::to_string(index) + " (the build has " + std::to_string(list.size()) + ")";
        return std::nullopt;
    }
    const std::string& name = list[static_cast<size_t>(index)];
    auto path = Assets::PathOf(name);
    if (!path) {
        error = "scene \"" + name + "\" (build index " + std::to_string(index) + ") has no file in " +
                Assets::Root().string();
        return std::nullopt;
    }
    auto j = ParseFile(*path, &error);
    if (!j) return std::nullopt;
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        error = path->string() + ": key 'objects': expected an array of objects";
        return std::nullopt;
    }
    return SceneFile{name, path->string(), std::move((*j)["objects"])};
}

// Swaps scenes in a strict order: announce the unload, destroy the non-persistent objects, build
// all new roots, bind references, then place them. The local `roots` vector owns the objects until
// Place hands them over.
void DoLoad(int index, const std::string& name, const Json& objects, const std::string& file) {
    auto& engine = Engine::Get();
    engine.NotifySceneUnloading();
    engine.world().DestroyNonPersistent();
    LoadContext ctx(file);
    std::vector<std::shared_ptr<SceneObject>> roots;
    for (size_t i = 0; i < objects.size(); ++i) {
        ctx.Push("objects[" + std::to_string(i) + "]");
        if (auto o = BuildDetached(objects[i], ctx, nullptr, 0)) roots.push_back(o);
        ctx.Pop();
    }
    // One pass over all roots, so objects can refer to each other across them. The first path
    // segment is a root's name: "Car/Wheel" searches root "Car" for "Wheel". If roots share a
    // name, only the first is searched.
    ResolveRefs(ctx, [&roots](std::string_view path) -> SceneObject* {
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (auto& r : roots)
            if (r->name() == first) {
                if (slash == std::string_view::npos) return r.get();
                Transform* t = r->transform().Find(path.substr(slash + 1));
                return t ? &t->object() : nullptr;
            }
        return nullptr;
    });
    auto& st = Scenes();
    const std::string previous = st.activeName;
    // Updated before the roots are placed, so code that runs on activation already sees the new
    // scene as the active one. The changed event waits until everything is placed and the engine
    // has been notified.
    st.activeIndex = index;
    st.activeName = name;
    for (auto& r : roots) Place(*r, SpawnOptions{});
    engine.NotifySceneLoaded();
    st.changed.Raise(previous, name);
}
}  // namespace

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(BuildList(nullptr).size()); }

std::string SceneManager::SceneNameAt(int i) {
    auto list = BuildList(nullptr);
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : std::string();
}

int SceneManager::activeSceneIndex() { return Scenes().activeIndex; }
std::string SceneManager::activeSceneName() { return Scenes().activeName; }
Event<std::string, std::string>& SceneManager::activeSceneChanged() { return Scenes().changed; }

// Resets only the record of the active scene: no objects are destroyed, no event is raised and
// subscribers stay connected.
void SceneManager::Reset() {
    Scenes().activeIndex = -1;
    Scenes().activeName.clear();
}

// Returns the reason a scene can't be loaded, or nullopt when it can. It reads and parses the
// whole file without building anything.
std::optional<std::string> SceneManager::CheckScene(int index) {
    std::string err;
    if (ReadScene(index, err)) return std::nullopt;
    return err;
}

// Reading and checking happen at once, so false leaves the current scene intact. True may mean
// only that the load is queued.
bool SceneManager::LoadScene(int index) {
    std::string err;
    auto scene = ReadScene(index, err);
    if (!scene) {
        Log::Error("Scene couldn't be loaded: " + err);
        return false;
    }
    auto load = [index, s = std::move(*scene)] { DoLoad(index, s.name, s.objects, s.file); };
    // Loading destroys objects, so during a frame it waits for the end, when it cannot pull them
    // from under code that is still running. The lambda owns the parsed scene, so nothing is read
    // again then.
    if (Engine::Get().inFrame()) Engine::Get().AtEndOfFrame(load);
    else load();
    return true;
}

// Checks the scene up front, so a bad index or file gives an operation that is already done and
// marked failed. The queued callbacks share ownership of `op`, so the caller may drop it.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    if (auto err = CheckScene(index)) {
        Log::Error("Scene couldn't be loaded: " + *err);
        op->failed = true;
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    op->progress = 0.1f;
    // Loads at the end of the next frame, so callers see the operation pending for a frame.
    Engine::Get().AtEndOfFrame([op, index] {
        op->progress = 0.9f;
        Engine::Get().AtEndOfFrame([op, index] {
            LoadScene(index);
            op->progress = 1;
            op->isDone = true;
        });
    });
    return op;
}

// ---------------------------------------------------------------------------
// Layers

namespace {
// One slot per bit of a 32-bit layer mask. Slots 3, 6 and 7 stay unnamed, and Define does not hand
// them out because it starts at 8.
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
std::mutex gLayerMutex;
}  // namespace

// Returns -1 for an unknown name. Unnamed slots are passed over, so an empty name does not match
// one of them.
int Layers::NameToLayer(std::string_view name) {
    std::lock_guard lock(gLayerMutex);
    auto& n = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    std::lock_guard lock(gLayerMutex);
    return layer >= 0 && layer < 32 ? LayerNames()[static_cast<size_t>(layer)] : std::string();
}

int Layers::Define(std::string_view name) {
    // Looked up before locking, because NameToLayer takes the same mutex and it is not recursive.
    if (int l = NameToLayer(name); l >= 0) return l;
    std::lock_guard lock(gLayerMutex);
    auto& n = LayerNames();
    // Leaves 24 slots, 8 to 31, for new names. Once they are used up, an error is logged and the
    // caller gets layer 0.
    for (int i = 8; i < 32; ++i)
        if (n[static_cast<size_t>(i)].empty()) {
            n[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    Log::Error("No free layer for \"" + std::string(name) + "\"; using Default");
    return 0;
}

// Sets bit n for each name on layer n, so "Default" and "Water" give 1 | 16 = 17. Unknown names
// are ignored without a message and are not defined.
int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

}  // namespace rw
