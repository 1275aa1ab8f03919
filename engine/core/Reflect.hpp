// Per-type tables of fields and named methods.
//
// Each component, asset or plain data struct registers its fields once, next
// to the class. The table drives JSON loading of scenes, templates and
// settings assets, cloning (save then load), unknown-field warnings and calls
// of methods by name (invocations and engine messages).
//
//   class Foo : public rw::Component {
//       RW_TYPE(Foo, rw::Component)
//   public:
//       float mass = 1200;  // kg
//       void SetEngine(bool on);
//   };
//   RW_REGISTER(Foo, t) { t.Field("mass", &Foo::mass); t.Method("SetEngine", &Foo::SetEngine); }
//
// Plain structs used inside fields declare `static void Reflect(rw::TypeBuilder<S>&)`.
#pragma once

#include <any>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Curve.hpp"
#include "engine/core/Object.hpp"

namespace rw {

using Json = nlohmann::json;

// Where loading is and what went wrong: every warning names the file and the key.
class LoadContext {
public:
    explicit LoadContext(std::string file = "<memory>") : file_(std::move(file)) {}
    const std::string& file() const { return file_; }
    std::string KeyPath() const;
    void Push(std::string key) { path_.push_back(std::move(key)); }
    void Pop() { path_.pop_back(); }
    // "<file>: key '<path>': expected <what>, got <json>; using the default"
    void Expected(std::string_view what, const Json& got);
    void Warn(std::string_view message);
    int warnings() const { return warnings_; }

    // Deferred reference resolution (object paths inside a template or scene).
    struct PendingRef {
        std::function<void(Object*)> assign;
        std::string path;
        const TypeInfo* wantType = nullptr;  // null: want a SceneObject
        std::string key;                     // for messages
    };
    std::vector<PendingRef> pendingRefs;
    // External references kept by address when a live object is cloned.
    std::unordered_map<std::string, std::weak_ptr<Object>>* externals = nullptr;

private:
    std::string file_;
    std::vector<std::string> path_;
    int warnings_ = 0;
};

// Used while writing fields of a live object (cloning): references inside the
// subtree become paths relative to `root`, others are kept by address.
struct SaveContext {
    const SceneObject* root = nullptr;
    std::unordered_map<std::string, std::weak_ptr<Object>>* externals = nullptr;
    std::string PathOf(const Object* target) const;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Json&, LoadContext&)> read;
    std::function<Json(const void* self, SaveContext&)> write;
};

struct MethodInfo {
    std::string name;
    std::function<void(void* self, const std::any& arg)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    int executionOrder = 0;
    bool executionOrderSet = false;
    std::function<std::shared_ptr<Object>()> create;  // null for abstract and plain types
    std::function<void*(Object*)> cast;               // Object* -> this type's pointer
    std::vector<FieldInfo> fields;                    // own fields only
    std::vector<MethodInfo> methods;                  // own methods only

    bool IsA(const TypeInfo& other) const;
    // Execution order, inherited from the nearest base that sets one.
    int Order() const;
    // Finds the field on this type or its bases; returns the owning type too.
    const FieldInfo* FindField(std::string_view n, const TypeInfo** owner = nullptr) const;
    // Finds the method on this type or its bases; returns the owning type too.
    const MethodInfo* FindMethod(std::string_view n, const TypeInfo** owner = nullptr) const;

    // Read every field present in `json` (an object) into `obj`; unknown keys warn.
    void ReadFields(Object& obj, const Json& json, LoadContext& ctx,
                    const std::vector<std::string_view>& reservedKeys = {}) const;
    Json WriteFields(const Object& obj, SaveContext& ctx) const;

    static const TypeInfo* Find(std::string_view name);
    static void Register(const TypeInfo& type);
};

// ---------------------------------------------------------------------------
// Codecs: how one value type is read from and written to JSON.

template <class T, class = void>
struct Codec;

template <class E>
struct EnumNames {  // specialise with `static constexpr std::array names{...}`
    static constexpr bool defined = false;
};

template <class T>
bool ReadValue(const Json& j, T& out, LoadContext& ctx) {
    return Codec<T>::Read(j, out, ctx);
}
template <class T>
Json WriteValue(const T& v, SaveContext& ctx) {
    return Codec<T>::Write(v, ctx);
}

namespace detail {
// A whole number that fits T (an integer, or a float with no fraction); false otherwise.
template <class T>
bool IntegerOf(const Json& j, T& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (!std::in_range<T>(u)) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (!std::in_range<T>(i)) return false;
        out = static_cast<T>(i);
        return true;
    }
    if (j.is_number_float()) {
        // T's range as doubles: [lo, hi) is exact for every integer type.
        const double d = j.get<double>();
        const double hi = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lo = std::is_signed_v<T> ? -hi : 0.0;
        if (!(d >= lo && d < hi) || d != std::trunc(d)) return false;
        out = static_cast<T>(d);
        return true;
    }
    return false;
}
// A number that fits T (a float type): NaN never appears in JSON, and a double
// beyond T's range is refused rather than turned into an infinity.
template <class T>
bool RealOf(const Json& j, T& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
}
}  // namespace detail

template <>
struct Codec<bool> {
    static bool Read(const Json& j, bool& v, LoadContext& ctx) {
        if (j.is_boolean()) {
            v = j.get<bool>();
            return true;
        }
        if (int i = 0; j.is_number_integer() && detail::IntegerOf(j, i) && (i == 0 || i == 1)) {
            v = i == 1;
            return true;
        }
        ctx.Expected("true or false", j);
        return false;
    }
    static Json Write(bool v, SaveContext&) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& v, LoadContext& ctx) {
        if constexpr (std::is_integral_v<T>) {
            if (detail::IntegerOf(j, v)) return true;
            ctx.Expected("an integer from " + std::to_string(+std::numeric_limits<T>::min()) + " to " +
                             std::to_string(+std::numeric_limits<T>::max()),
                         j);
        } else {
            if (detail::RealOf(j, v)) return true;
            ctx.Expected(j.is_number() ? "a number within the field's range" : "a number", j);
        }
        return false;
    }
    static Json Write(T v, SaveContext&) { return v; }
};

template <>
struct Codec<std::string> {
    static bool Read(const Json& j, std::string& v, LoadContext& ctx) {
        if (j.is_string()) {
            v = j.get<std::string>();
            return true;
        }
        ctx.Expected("a string", j);
        return false;
    }
    static Json Write(const std::string& v, SaveContext&) { return v; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static bool Read(const Json& j, E& v, LoadContext& ctx) {
        if constexpr (EnumNames<E>::defined) {
            // Only the named values: a number past the names would read out of bounds when written back.
            if (U raw{}; j.is_number_integer() && detail::IntegerOf(j, raw) && std::cmp_less_equal(0, raw) &&
                         std::cmp_less(raw, EnumNames<E>::names.size())) {
                v = static_cast<E>(raw);
                return true;
            }
            if (j.is_string()) {
                const auto s = j.get<std::string>();
                for (size_t i = 0; i < EnumNames<E>::names.size(); ++i)
                    if (s == EnumNames<E>::names[i]) {
                        v = static_cast<E>(i);
                        return true;
                    }
            }
            std::string what = "one of";
            for (auto n : EnumNames<E>::names) {
                what += " \"";
                what += n;
                what += "\"";
            }
            ctx.Expected(what, j);
        } else {
            if (U raw{}; j.is_number_integer() && detail::IntegerOf(j, raw)) {
                v = static_cast<E>(raw);
                return true;
            }
            ctx.Expected("an integer (enum)", j);
        }
        return false;
    }
    static Json Write(E v, SaveContext&) {
        if constexpr (EnumNames<E>::defined) {
            const auto i = static_cast<size_t>(v);
            if (i < EnumNames<E>::names.size()) return std::string(EnumNames<E>::names[i]);
        }
        return static_cast<U>(v);
    }
};

namespace detail {
std::string IndexKey(size_t i);  // "[i]"
bool ReadFloats(const Json& j, float* out, int n, const char* letters, LoadContext& ctx);
}  // namespace detail

template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(const Json& j, V& v, LoadContext& ctx) {
        float tmp[4];
        if (!detail::ReadFloats(j, tmp, N, "xyzw", ctx)) return false;
        for (int i = 0; i < N; ++i) v[i] = tmp[i];
        return true;
    }
    static Json Write(const V& v, SaveContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

// Rotations: [yaw-pitch-roll Euler degrees as x,y,z] (3 numbers) or a quaternion {x,y,z,w}.
template <>
struct Codec<glm::quat> {
    static bool Read(const Json& j, glm::quat& q, LoadContext& ctx);
    static Json Write(const glm::quat& q, SaveContext&);
};

template <>
struct Codec<AnimationCurve> {
    // [[time, value], [time, value, inTangent, outTangent], ...]
    static bool Read(const Json& j, AnimationCurve& c, LoadContext& ctx);
    static Json Write(const AnimationCurve& c, SaveContext&);
};

template <class T>
struct Codec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Expected("an array", j);
            return false;
        }
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.Push(detail::IndexKey(i));
            ReadValue(j[i], out[i], ctx);
            ctx.Pop();
        }
        v = std::move(out);
        return true;
    }
    static Json Write(const std::vector<T>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(WriteValue(e, ctx));
        return a;
    }
};

template <class T, size_t N>
struct Codec<std::array<T, N>> {
    static bool Read(const Json& j, std::array<T, N>& v, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N) {
            ctx.Expected("an array of " + std::to_string(N), j);
            return false;
        }
        for (size_t i = 0; i < N; ++i) {
            ctx.Push(detail::IndexKey(i));
            ReadValue(j[i], v[i], ctx);
            ctx.Pop();
        }
        return true;
    }
    static Json Write(const std::array<T, N>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(WriteValue(e, ctx));
        return a;
    }
};

// Object references inside a template or scene: a path of names from the
// template root ("." is the root itself), optionally ending in ":TypeName"
// to pick a component of that type.
namespace detail {
void ReadRef(const Json& j, LoadContext& ctx, const TypeInfo* wantType, std::function<void(Object*)> assign);
Json WriteRef(const Object* target, SaveContext& ctx);
}  // namespace detail

template <class T>
struct Codec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& r, LoadContext& ctx) {
        const TypeInfo* want = nullptr;
        if constexpr (!std::is_same_v<T, SceneObject>) want = &T::StaticType();
        Ref<T>* target = &r;
        detail::ReadRef(j, ctx, want, [target](Object* o) { *target = Ref<T>(dynamic_cast<T*>(o)); });
        return true;
    }
    static Json Write(const Ref<T>& r, SaveContext& ctx) { return detail::WriteRef(r.Get(), ctx); }
};

template <class T>
struct HasReflect {
    template <class U>
    static auto test(int) -> decltype(U::Reflect, std::true_type{});
    template <class U>
    static std::false_type test(...);
    static constexpr bool value = decltype(test<T>(0))::value;
};

template <class S>
class TypeBuilder;

// The field table of a plain struct (no Object base).
template <class S>
const std::vector<FieldInfo>& StructFields() {
    static const std::vector<FieldInfo> fields = [] {
        TypeInfo info;
        TypeBuilder<S> b(info);
        S::Reflect(b);
        return info.fields;
    }();
    return fields;
}

namespace detail {
void ReadStruct(void* self, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx);
Json WriteStruct(const void* self, const std::vector<FieldInfo>& fields, SaveContext& ctx);
}  // namespace detail

template <class S>
struct Codec<S, std::enable_if_t<HasReflect<S>::value && !std::is_base_of_v<Object, S>>> {
    static bool Read(const Json& j, S& v, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Expected("an object", j);
            return false;
        }
        detail::ReadStruct(&v, StructFields<S>(), j, ctx);
        return true;
    }
    static Json Write(const S& v, SaveContext& ctx) { return detail::WriteStruct(&v, StructFields<S>(), ctx); }
};

// ---------------------------------------------------------------------------
// Method call adapters: a registered method takes no argument or one.

namespace detail {
template <class A>
bool AnyTo(const std::any& in, A& out) {
    using D = std::decay_t<A>;
    if (auto* p = std::any_cast<D>(&in)) {
        out = *p;
        return true;
    }
    if constexpr (std::is_arithmetic_v<D>) {
        if (auto* p = std::any_cast<bool>(&in)) {
            out = static_cast<D>(*p);
            return true;
        }
        if (auto* p = std::any_cast<int>(&in)) {
            out = static_cast<D>(*p);
            return true;
        }
        if (auto* p = std::any_cast<float>(&in)) {
            out = static_cast<D>(*p);
            return true;
        }
        if (auto* p = std::any_cast<double>(&in)) {
            out = static_cast<D>(*p);
            return true;
        }
    }
    if constexpr (std::is_pointer_v<D>) {
        if (auto* p = std::any_cast<Object*>(&in)) {
            out = dynamic_cast<D>(*p);
            return true;
        }
    }
    return false;
}
void BadMethodArgument(std::string_view method, const std::any& arg);
}  // namespace detail

template <class S>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Execution order of every per-frame and per-step hook (lower runs first).
    TypeBuilder& Order(int order) {
        info_.executionOrder = order;
        info_.executionOrderSet = true;
        return *this;
    }

    template <class M>
    TypeBuilder& Field(std::string name, M S::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* self, const Json& j, LoadContext& ctx) {
            ReadValue(j, static_cast<S*>(self)->*member, ctx);
        };
        f.write = [member](const void* self, SaveContext& ctx) {
            return WriteValue(static_cast<const S*>(self)->*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R>
    TypeBuilder& Method(std::string name, R (S::*fn)()) {
        info_.methods.push_back({name, [fn](void* self, const std::any&) { (static_cast<S*>(self)->*fn)(); }});
        return *this;
    }
    template <class R, class A>
    TypeBuilder& Method(std::string name, R (S::*fn)(A)) {
        info_.methods.push_back({name, [fn, name](void* self, const std::any& arg) {
                                     std::decay_t<A> value{};
                                     if (arg.has_value() && !detail::AnyTo(arg, value)) {
                                         detail::BadMethodArgument(name, arg);
                                         return;
                                     }
                                     (static_cast<S*>(self)->*fn)(value);
                                 }});
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {
template <class T, class Base>
TypeInfo* MakeType(const char* name, void (*describe)(TypeBuilder<T>&)) {
    // The component lookups follow this chain: the base named must be a real base.
    static_assert(std::is_same_v<Base, void> || std::is_base_of_v<Base, T>, "RW_TYPE names a class that is no base");
    auto* info = new TypeInfo();  // lives for the process
    info->name = name;
    if constexpr (!std::is_same_v<Base, void>) info->base = &Base::StaticType();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->create = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
    info->cast = [](Object* o) -> void* { return static_cast<void*>(dynamic_cast<T*>(o)); };
    TypeBuilder<T> b(*info);
    if (describe) describe(b);
    return info;
}
struct AutoRegister {
    explicit AutoRegister(const TypeInfo& (*get)()) { TypeInfo::Register(get()); }
};
}  // namespace detail

}  // namespace rw

// Inside the class body: declares the type's table accessors.
#define RW_TYPE(T, BaseT)                                                \
public:                                                                  \
    using Super = BaseT;                                                 \
    using RwSelf = T;                                                    \
    static const ::rw::TypeInfo& StaticType();                           \
    const ::rw::TypeInfo& Type() const override { return StaticType(); } \
                                                                         \
private:

// In one .cpp file: defines the table; the body receives `TypeBuilder<T>& t`.
#define RW_REGISTER(T, builder)                                                                        \
    static void rw_describe_##T(::rw::TypeBuilder<T>& builder);                                        \
    const ::rw::TypeInfo& T::StaticType() {                                                            \
        static const ::rw::TypeInfo* info = ::rw::detail::MakeType<T, T::Super>(#T, &rw_describe_##T); \
        return *info;                                                                                  \
    }                                                                                                  \
    static ::rw::detail::AutoRegister rw_autoreg_##T(&T::StaticType);                                  \
    static void rw_describe_##T([[maybe_unused]] ::rw::TypeBuilder<T>& builder)
