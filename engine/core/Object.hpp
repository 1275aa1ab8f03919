// Scene objects, transforms, components and weak handles.
//
// Ownership: the world owns root objects, an object owns its children and its
// components (all through shared_ptr). Everything else refers to objects and
// components through `Ref<T>`, a weak handle that reads as empty once the
// target has been destroyed. Destruction is deferred to a safe point at the end
// of the frame (or physics step), so raw pointers obtained during a pass stay
// valid until that pass ends.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Routine.hpp"

namespace rw {

class SceneObject;
class Component;
class World;
class Transform;
struct TypeInfo;
class Collider;  // engine/physics
struct Contact;  // engine/physics
namespace detail {
struct Build;
}

// Base of everything a handle can point at: scene objects, components, assets.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }
    // True once the object has really been destroyed (handles read as empty).
    bool IsDestroyed() const { return destroyed_; }
    // True from the moment destruction was requested until it happens.
    bool IsDestroyPending() const { return destroyPending_ || destroyed_; }

    // The registered type of the dynamic class (see Reflect.hpp).
    virtual const TypeInfo& Type() const;
    static const TypeInfo& StaticType();
    // Whether the registered type of the dynamic class is `type` or derives from it.
    bool IsOfType(const TypeInfo& type) const;

    // Request destruction of an object or a component at the end of the frame.
    static void Destroy(Object* target, float delaySeconds = 0.0f);

protected:
    friend class World;
    uint64_t id_;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

// Weak handle to an Object subclass. Empty when never set or when the target
// was destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Set(other.Get());
    }

    T* Get() const {
        if (!ptr_ || weak_.expired()) return nullptr;
        const Object* o = static_cast<const Object*>(ptr_);
        return o->IsDestroyed() ? nullptr : ptr_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    void Reset() {
        weak_.reset();
        ptr_ = nullptr;
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    // An exact match for a plain pointer, so comparing with one is never ambiguous.
    bool operator==(T* o) const { return Get() == o; }

private:
    void Set(T* target) {
        if (!target) {
            Reset();
            return;
        }
        Object* o = static_cast<Object*>(target);
        weak_ = o->weak_from_this();
        ptr_ = weak_.expired() ? nullptr : target;
    }
    std::weak_ptr<const Object> weak_;
    T* ptr_ = nullptr;
};

enum class Space { World, Self };

// The pose of a scene object in its parent; world values are derived and cached.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;
    Transform* root();
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    // Child by name path ("Body/Wheel_FL"); null when any step is missing.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;
    // Re-parent; keeps the world pose when worldPositionStays, else keeps the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    glm::vec3 localPosition() const { return localPos_; }
    glm::quat localRotation() const { return localRot_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Increments whenever the local pose of this transform or of any ancestor changes.
    uint64_t poseVersion() const;

private:
    friend class SceneObject;
    friend struct detail::Build;
    void MarkDirty();
    void MarkDirtyFromParent();
    SceneObject* owner_;
    glm::vec3 localPos_{0.0f};
    glm::quat localRot_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRot_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    uint64_t ownVersion_ = 0;
};

// A node of the scene graph: name, tag, layer, active flag, transform,
// children and components.
class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    const TypeInfo& Type() const override;
    static const TypeInfo& StaticType();

    // Create an empty object in the world, optionally under a parent.
    static SceneObject* Create(std::string name = "Object", Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    World* world() const { return world_; }
    bool persistent() const;

    // Run-time add of a component; an active object calls OnCreated and OnEnabled at once.
    template <class T>
    T* AddComponent() {
        auto c = std::make_shared<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);

    // --- searches; every one matches subclasses ---
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then the parents up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    // Self, then all descendants in depth-first pre-order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Direct children only, in child order (not self, not grandchildren).
    template <class T>
    T* GetComponentInDirectChildren(bool includeInactive = true) const;
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;

    // Call the named method on every component of this object that has it.
    // A name with no receiver does nothing. Returns the number of receivers.
    int SendMessage(std::string_view method, const std::any& arg = {});
    // Like SendMessage, then the same on every descendant.
    int BroadcastMessage(std::string_view method, const std::any& arg = {});

    // The object survives scene loads (applies to its root).
    void DontDestroyOnLoad();

    // Pre-order walk over self and descendants; stop early by returning false.
    void Walk(const std::function<bool(SceneObject&)>& visit, bool includeInactive = true);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend struct detail::Build;
    void AttachComponent(std::shared_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool created_ = false;  // OnCreated has run for the components present at activation
    bool persistent_ = false;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

// The hot transform reads (the physics sync walks every collider's chain each step).
inline Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }
inline uint64_t Transform::poseVersion() const {
    uint64_t v = 0;
    for (const SceneObject* o = owner_; o; o = o->parent_) v += o->transform_.ownVersion_;
    return v;
}

// Base of every behaviour attached to a scene object.
class Component : public Object {
public:
    Component();
    ~Component() override;
    const TypeInfo& Type() const override;
    static const TypeInfo& StaticType();

    SceneObject& object() const { return *object_; }
    SceneObject* objectPtr() const { return object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }
    // "<object name> (<type name>)"
    std::string ToString() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInParent(bool inactive = false) const {
        return object_->GetComponentInParent<T>(inactive);
    }
    template <class T>
    T* GetComponentInChildren(bool inactive = false) const {
        return object_->GetComponentInChildren<T>(inactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool inactive = false) const {
        return object_->GetComponentsInChildren<T>(inactive);
    }

    // --- life-cycle hooks ---
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnStarted() {}
    // The per-frame and per-step hooks: a component that does not override one
    // is dropped from that hook's pass after its first call.
    virtual void OnFrame() { MarkHookIdle(kFrameHook); }
    virtual void OnPhysicsStep() { MarkHookIdle(kStepHook); }
    virtual void OnLateFrame() { MarkHookIdle(kLateHook); }
    virtual void OnDestroyed() {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnVolumeEnter(Collider&) {}
    virtual void OnVolumeStay(Collider&) {}
    virtual void OnVolumeExit(Collider&) {}
    virtual void OnAppPaused(bool paused) { (void)paused; }
    virtual void OnAppFocused(bool focused) { (void)focused; }

    // --- delayed and repeating invocations by method name ---
    void Invoke(std::string method, float delaySeconds);
    void InvokeRepeating(std::string method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;
    // Call a registered method of this component by name; false when it has none.
    bool CallMethod(std::string_view method, const std::any& arg = {});

    // --- resumable routines (stop with the object's deactivation or destruction) ---
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    bool started() const { return started_; }
    bool created() const { return created_; }

private:
    friend class World;
    friend class SceneObject;
    friend struct detail::Build;
    static constexpr uint8_t kStepHook = 1, kFrameHook = 2, kLateHook = 4;
    void MarkHookIdle(uint8_t hook);
    SceneObject* object_ = nullptr;
    uint8_t idleHooks_ = 0;  // hooks this component does not override
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnabled ran without a matching OnDisabled
    uint64_t sequence_ = 0;       // creation order, for stable execution order
};

// ---------------------------------------------------------------------------
// Template search implementations

namespace detail {
// Raw access for the builders of templates and scenes (no life-cycle calls).
struct Build {
    static void SetActiveSelf(SceneObject& o, bool a) { o.activeSelf_ = a; }
    static void SetWorld(SceneObject& o, World* w) { o.world_ = w; }
    static void Adopt(SceneObject& parent, const std::shared_ptr<SceneObject>& child) {
        child->parent_ = &parent;
        parent.children_.push_back(child);
        child->transform_.MarkDirty();
    }
    static void UpdateActive(SceneObject& o, bool parentActive) { o.UpdateActiveInHierarchy(parentActive); }
    static void Attach(SceneObject& o, std::shared_ptr<Component> c) { o.AttachComponent(std::move(c)); }
    static void SetEnabledRaw(Component& c, bool e) { c.enabled_ = e; }
    static void SetObjectRaw(Component& c, SceneObject* o) { c.object_ = o; }
};
// A component class that declares its own registered type (RW_TYPE): the
// component lookups then follow the registered base chain, which every such
// class names after its first base, instead of a dynamic_cast.
template <class T>
concept OwnRegisteredComponent = std::is_base_of_v<Component, T> && requires { typename T::RwSelf; } &&
                                 std::is_same_v<typename T::RwSelf, T>;
template <class T>
T* As(Component* c) {
    if constexpr (OwnRegisteredComponent<T>) return c->IsOfType(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}
template <class T>
T* FirstOn(const SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->IsDestroyPending())
            if (auto* t = As<T>(c.get())) return t;
    return nullptr;
}
template <class T>
void AllOn(const SceneObject& o, std::vector<T*>& out) {
    for (const auto& c : o.components())
        if (!c->IsDestroyPending())
            if (auto* t = As<T>(c.get())) out.push_back(t);
}
template <class T>
T* FirstInTree(const SceneObject& o, bool includeInactive) {
    if (!includeInactive && !o.activeInHierarchy()) return nullptr;
    if (T* t = FirstOn<T>(o)) return t;
    for (const auto& ch : o.children())
        if (!ch->IsDestroyPending())
            if (T* t = FirstInTree<T>(*ch, includeInactive)) return t;
    return nullptr;
}
template <class T>
void AllInTree(const SceneObject& o, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !o.activeInHierarchy()) return;
    AllOn<T>(o, out);
    for (const auto& ch : o.children())
        if (!ch->IsDestroyPending()) AllInTree<T>(*ch, includeInactive, out);
}
}  // namespace detail

template <class T>
T* SceneObject::GetComponent() const {
    return detail::FirstOn<T>(*this);
}
template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    detail::AllOn<T>(*this, out);
    return out;
}
template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = detail::FirstOn<T>(*o)) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const SceneObject* o = this; o; o = o->parent_)
        if (includeInactive || o->activeInHierarchy()) detail::AllOn<T>(*o, out);
    return out;
}
template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    return detail::FirstInTree<T>(*this, includeInactive);
}
template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::AllInTree<T>(*this, includeInactive, out);
    return out;
}
template <class T>
T* SceneObject::GetComponentInDirectChildren(bool includeInactive) const {
    for (const auto& ch : children_) {
        if (ch->IsDestroyPending()) continue;
        if (!includeInactive && !ch->activeInHierarchy()) continue;
        if (T* t = detail::FirstOn<T>(*ch)) return t;
    }
    return nullptr;
}

}  // namespace rw
