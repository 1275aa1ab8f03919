// Authored data: assets by name, object templates, scenes by build index.
//
// Every asset is a JSON file under the asset folder whose file stem is its
// name and whose "type" key names a registered type:
//   settings asset:  {"type": "ZEVO_Settings", "<field>": value, ...}
//   object template: {"type": "ObjectTemplate", "root": <object>}
//   scene:           {"type": "Scene", "objects": [<object>, ...]}
// An object is {"name", "tag", "layer", "active", "position", "rotation",
// "scale", "components": [{"type": T, "enabled": bool, <fields>}],
// "children": [<object>], "template": "<template name>"}. A "template" key
// builds that template in place; the other keys then override it.
// Scenes by build index are listed in "build.json" in the asset folder:
//   {"scenes": ["placeholder", "test_track"]}
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {

// Base of settings assets and other named authored data.
class Asset : public Object {
    RW_TYPE(Asset, void)
public:
    std::string assetName;
    // Fill the asset from its file; the default reads the registered fields.
    virtual void Load(const Json& json, LoadContext& ctx);
};

// A tree of objects that can be built any number of times.
class ObjectTemplate : public Asset {
    RW_TYPE(ObjectTemplate, Asset)
public:
    Json root;
    void Load(const Json& json, LoadContext& ctx) override;
};

class SceneAsset : public Asset {
    RW_TYPE(SceneAsset, Asset)
public:
    Json objects = Json::array();
    void Load(const Json& json, LoadContext& ctx) override;
};

class Assets {
public:
    // The asset folder (defaults to the source tree's assets/, or $ROADWEND_ASSETS).
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();
    // Path of the named asset's file, if the folder has one.
    static std::optional<std::filesystem::path> PathOf(std::string_view name);

    // The named asset of type T (loaded once and cached); none when it is
    // missing or of another type, and then looked up again on the next call.
    template <class T>
    static std::shared_ptr<T> Get(std::string_view name) {
        return std::dynamic_pointer_cast<T>(GetAs(name, T::StaticType()));
    }
    static std::shared_ptr<Asset> GetAs(std::string_view name, const TypeInfo& type);
    // Register an asset from text (tests, generated content); replaces one of the same name.
    static std::shared_ptr<Asset> AddFromJson(std::string name, std::string_view jsonText);
    static void Add(std::string name, std::shared_ptr<Asset> asset);
    // Forget the cache and the folder index (tests).
    static void Clear();
};

struct SpawnOptions {
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    Transform* parent = nullptr;
    bool worldPositionStays = true;
};

// Build a template (OnCreated / OnEnabled run after the whole tree is built).
SceneObject* Instantiate(const ObjectTemplate& tmpl, const SpawnOptions& opts = {});
SceneObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& pos, const glm::quat& rot,
                         Transform* parent = nullptr);
// Clone a live object with its fields; references inside it point into the copy.
SceneObject* Instantiate(SceneObject& original, const SpawnOptions& opts = {});
// Build one object description (used by scenes and templates).
SceneObject* BuildObject(const Json& desc, LoadContext& ctx, Transform* parent);
// Write a live object tree as an object description.
Json SerializeObject(const SceneObject& o, SaveContext& ctx);

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    bool failed = false;
};

class SceneManager {
public:
    static int sceneCountInBuildSettings();
    static std::string SceneNameAt(int buildIndex);
    // The active scene; index -1 and name "" before the first load.
    static int activeSceneIndex();
    static std::string activeSceneName();

    // Load by build index. Inside a frame the switch happens at the end of the
    // frame; outside it happens at once. False (with an error) when the index is
    // unknown or the scene file cannot be read as JSON.
    static bool LoadScene(int buildIndex);
    // Loads one frame later; the operation reports progress and completion.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Checks that a build index names a loadable scene; the error text otherwise.
    static std::optional<std::string> CheckScene(int buildIndex);

    // (previous scene name, new scene name)
    static Event<std::string, std::string>& activeSceneChanged();
    static void Reset();  // tests: forget the active scene
};

// Named physics layers 0..31 (0 "Default", 2 "Ignore Raycast" built in).
class Layers {
public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);
    // Returns the layer of a name, adding it in the first free slot when new.
    static int Define(std::string_view name);
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace rw
