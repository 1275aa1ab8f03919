/*
 * Turns JSON into field values and back by walking type tables from the most derived type up
 * through its bases. Reading follows the keys of the JSON, pushes each onto the context's path so
 * that warnings can name it, and hands the value to the field's reader. Values with a bad shape
 * are reported and skipped, so loading carries on. References to other objects are queued in the
 * context during the read and must be resolved by the caller afterwards. Writing mirrors this,
 * turning references into paths below a root or into keys of a shared external map.
 */
#include "engine/core/Reflect.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"

namespace rw {

namespace {
// The mutex and the map are function-local statics because registration runs from static
// initialisers in other source files, whose order is not fixed; each is built on first use.
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
std::unordered_map<std::string, const TypeInfo*>& Registry() {
    static std::unordered_map<std::string, const TypeInfo*> r;
    return r;
}

std::string Describe(const Json& j) { return DescribeJson(j, 40); }
}  // namespace

// ---------------------------------------------------------------------------
// LoadContext

std::string LoadContext::KeyPath() const {
    std::string out;
    for (const auto& p : path_) {
        // Index parts attach without a dot: "wheels", "[2]", "radius" gives "wheels[2].radius".
        if (!out.empty() && p[0] != '[') out += '.';
        out += p;
    }
    return out;
}

void LoadContext::Expected(std::string_view what, const Json& got) {
    ++warnings_;
    Log::Warning(file_ + ": key '" + KeyPath() + "': expected " + std::string(what) + ", got " + Describe(got) +
                 "; using the default");
}

void LoadContext::Warn(std::string_view message) {
    ++warnings_;
    const std::string key = KeyPath();
    Log::Warning(file_ + (key.empty() ? "" : ": key '" + key + "'") + ": " + std::string(message));
}

// ---------------------------------------------------------------------------
// TypeInfo

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Compares addresses, not names, which relies on there being a single TypeInfo per type.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

int TypeInfo::Order() const {
    // The flag is tested rather than the value, so an explicit order of 0 in a derived type still
    // overrides its base.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->executionOrderSet) return t->executionOrder;
    return 0;
}

// The nearest type wins, so a derived field hides a base field of the same name. Callers need the
// owner because the field's reader and writer expect a pointer to exactly that type.
const FieldInfo* TypeInfo::FindField(std::string_view n, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == n) {
                if (owner) *owner = t;
                return &m;
            }
    return nullptr;
}

void TypeInfo::ReadFields(Object& obj, const Json& json, LoadContext& ctx,
                          const std::vector<std::string_view>& reserved) const {
    if (!json.is_object()) {
        ctx.Expected("an object", json);
        return;
    }
    // Fields absent from the JSON keep their current value.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        // These keys are annotations and pass without a warning, so a registered field cannot use
        // such a name.
        bool skip = key.starts_with("$") || key == "comment";
        for (auto r : reserved) skip = skip || key == r;
        if (skip) continue;
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = FindField(key, &owner);
        ctx.Push(key);
        if (!field) {
            ctx.Warn("unknown field of " + name + ", ignored");
        } else {
            // The reader casts the void pointer straight back to the owning type, so the address
            // has to come from the owner's own cast; with several bases it can differ from the
            // object's address.
            field->read(owner->cast(&obj), it.value(), ctx);
        }
        ctx.Pop();
    }
}

Json TypeInfo::WriteFields(const Object& obj, SaveContext& ctx) const {
    Json out = Json::object();
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    // Bases are written first, so a derived field of the same name replaces the base entry,
    // matching the lookup in FindField.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TypeInfo* t = *it;
        if (t->fields.empty()) continue;
        const void* self = t->cast(const_cast<Object*>(&obj));
        for (const auto& f : t->fields) out[f.name] = f.write(self, ctx);
    }
    return out;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    std::lock_guard lock(RegistryMutex());
    auto it = Registry().find(std::string(name));
    return it == Registry().end() ? nullptr : it->second;
}

void TypeInfo::Register(const TypeInfo& type) {
    std::lock_guard lock(RegistryMutex());
    // Only the address is stored, so the table must outlive all lookups. Registering a name again
    // replaces the earlier entry.
    Registry()[type.name] = &type;
}

// ---------------------------------------------------------------------------
// Codecs

namespace detail {

std::string IndexKey(size_t i) {
    std::string k = "[";
    k.append(std::to_string(i));
    k.push_back(']');
    return k;
}

// Leaves the output untouched unless every number is valid. n may be at most 4, the size of the
// temporaries, and letters must hold at least n characters.
bool ReadFloats(const Json& j, float* out, int n, const char* letters, LoadContext& ctx) {
    const std::string what = "an array of " + std::to_string(n) + " numbers";
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) {
            ctx.Expected(what, j);
            return false;
        }
        float tmp[4] = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i)
            if (!RealOf(j[static_cast<size_t>(i)], tmp[i])) {
                ctx.Expected(what, j);
                return false;
            }
        for (int i = 0; i < n; ++i) out[i] = tmp[i];
        return true;
    }
    // The object form needs every letter, as in {"x": 1, "y": 2} for n = 2; other keys are
    // ignored.
    if (j.is_object()) {
        float tmp[4] = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i) {
            const std::string k(1, letters[i]);
            if (!j.contains(k) || !RealOf(j[k], tmp[i])) {
                ctx.Expected(what, j);
                return false;
            }
        }
        for (int i = 0; i < n; ++i) out[i] = tmp[i];
        return true;
    }
    if (n == 1 && RealOf(j, out[0])) return true;
    ctx.Expected(what, j);
    return false;
}

// The caller must have checked that j is an object, since iterators over other JSON values have no
// key.
void ReadStruct(void* self, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key().starts_with("$") || it.key() == "comment") continue;
        const FieldInfo* field = nullptr;
        for (const auto& f : fields)
            if (f.name == it.key()) {
                field = &f;
                break;
            }
        ctx.Push(it.key());
        if (field) field->read(self, it.value(), ctx);
        else ctx.Warn("unknown field, ignored");
        ctx.Pop();
    }
}

Json WriteStruct(const void* self, const std::vector<FieldInfo>& fields, SaveContext& ctx) {
    Json out = Json::object();
    for (const auto& f : fields) out[f.name] = f.write(self, ctx);
    return out;
}

void BadMethodArgument(std::string_view method, const std::any& arg) {
    Log::Warning("Method " + std::string(method) + " called with an argument of the wrong type (" + arg.type().name() +
                 ")");
}

// The callback may run long after this returns and writes to the reference by address, so the
// storage holding the reference must not move until the pending list is resolved.
void ReadRef(const Json& j, LoadContext& ctx, const TypeInfo* wantType, std::function<void(Object*)> assign) {
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (!j.is_string()) {
        ctx.Expected("a reference path (string) or null", j);
        return;
    }
    const std::string path = j.get<std::string>();
    if (path.starts_with("#ext:") && ctx.externals) {
        auto it = ctx.externals->find(path);
        if (it != ctx.externals->end()) {
            // The lock keeps the target alive during the assignment; a target that has since been
            // destroyed yields null. A key not in the map leaves the reference unchanged.
            auto locked = it->second.lock();
            assign(locked.get());
        }
        return;
    }
    // The key path is captured now because the context will have popped it by the time the
    // reference is resolved.
    ctx.pendingRefs.push_back({std::move(assign), path, wantType, ctx.KeyPath()});
}

Json WriteRef(const Object* target, SaveContext& ctx) {
    if (!target) return nullptr;
    std::string p = ctx.PathOf(target);
    if (!p.empty()) return p;
    // Without an external map, a target outside the root is written as null.
    if (!ctx.externals) return nullptr;
    const std::string key = "#ext:" + std::to_string(target->InstanceId());
    (*ctx.externals)[key] = const_cast<Object*>(target)->weak_from_this();
    return key;
}

}  // namespace detail

// Climbs from the target to the root, then joins the names in reverse. A component "Motor" on
// "Wheel" under "Axle" gives "Axle/Wheel:Motor", and on the root itself ".:Motor". The result is
// empty when the target is not within the root, which sends WriteRef to the external map.
std::string SaveContext::PathOf(const Object* target) const {
    if (!root || !target) return {};
    const SceneObject* obj = dynamic_cast<const SceneObject*>(target);
    const Component* comp = dynamic_cast<const Component*>(target);
    if (comp) obj = comp->objectPtr();
    if (!obj) return {};
    std::vector<std::string> parts;
    const SceneObject* o = obj;
    while (o && o != root) {
        parts.push_back(o->name());
        o = o->parent();
    }
    if (o != root) return {};
    std::string path = parts.empty() ? "." : "";
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
    }
    if (comp) path += ":" + comp->Type().name;
    return path;
}

bool Codec<glm::quat>::Read(const Json& j, glm::quat& q, LoadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        float e[3];
        if (!detail::ReadFloats(j, e, 3, "xyz", ctx)) return false;
        q = Mathf::Euler(glm::vec3(e[0], e[1], e[2]));
        return true;
    }
    float v[4];
    if (!detail::ReadFloats(j, v, 4, "xyzw", ctx)) return false;
    // The glm constructor takes w first, while the JSON order is x, y, z, w.
    const glm::quat raw(v[3], v[0], v[1], v[2]);
    // Scaled by its largest component first, so that huge components do not overflow to infinity.
    const float m = std::max(std::max(std::abs(raw.x), std::abs(raw.y)), std::max(std::abs(raw.z), std::abs(raw.w)));
    // The negated comparisons also catch NaN. The squared length matters only for tiny input: four
    // components of 4e-7 give 6.4e-13 and are refused, four of 9e-7 give 3.24e-12 and pass.
    if (!(m > 0.0f) || (m < 1e-6f && !(glm::dot(raw, raw) > 1e-12f))) {
        ctx.Expected("a rotation: 3 Euler degrees or a non-zero quaternion", j);
        return false;
    }
    q = glm::normalize(raw / m);
    return true;
}

// Four numbers, so Read cannot take the result for Euler degrees.
Json Codec<glm::quat>::Write(const glm::quat& q, SaveContext&) { return Json::array({q.x, q.y, q.z, q.w}); }

bool Codec<AnimationCurve>::Read(const Json& j, AnimationCurve& c, LoadContext& ctx) {
    const Json* keys = &j;
    if (j.is_object() && j.contains("keys")) keys = &j["keys"];
    if (!keys->is_array()) {
        ctx.Expected("an array of [time, value] keys", j);
        return false;
    }
    // Built aside, so one bad key leaves the caller's curve as it was.
    AnimationCurve out;
    for (const auto& k : *keys) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            ctx.Expected("a key [time, value] or [time, value, in, out]", k);
            return false;
        }
        float f[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < k.size(); ++i)
            if (!detail::RealOf(k[i], f[i])) {
                ctx.Expected("numbers in a curve key", k);
                return false;
            }
        if (k.size() == 2) out.AddKey(f[0], f[1]);
        else out.AddKey(Keyframe{f[0], f[1], f[2], f[3]});
    }
    c = std::move(out);
    return true;
}

Json Codec<AnimationCurve>::Write(const AnimationCurve& c, SaveContext&) {
    Json a = Json::array();
    // Tangents are always included, so reading back takes the four-number branch.
    for (const auto& k : c.keys) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
}

}  // namespace rw
