/*
 * Implements the object tree: type records, transforms with cached world matrices, and the passing
 * of activation, messages, timers and routines to the world. A parent holds its children by shared
 * pointer and the world holds the roots, while a child has a plain pointer back, so reparenting
 * must move both links together. Transform setters change local values and mark the subtree dirty;
 * the next read of a world value rebuilds the matrices it needs, ancestors first. Without a world,
 * objects and components keep their own flags, and timer and routine calls do nothing.
 */
#include "engine/core/Object.hpp"

#include <algorithm>
#include <atomic>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {

namespace {
// Counting from 1 leaves 0 unused, and the atomic gives objects created on different threads
// distinct ids.
std::atomic<uint64_t> gNextId{1};
}

Object::Object() : id_(gNextId++) {}
Object::~Object() = default;

const TypeInfo& Object::StaticType() {
    // Built on first use and not freed, so references to the record stay valid during static
    // destruction.
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo();
        t->name = "Object";
        t->cast = [](Object* o) -> void* { return o; };
        return t;
    }();
    return *info;
}
const TypeInfo& Object::Type() const { return StaticType(); }
bool Object::IsOfType(const TypeInfo& type) const { return Type().IsA(type); }

void Object::Destroy(Object* target, float delaySeconds) {
    // A null target, or a call when no engine exists, does nothing.
    if (!target || !Engine::Exists()) return;
    Engine::Get().world().Destroy(target, delaySeconds);
}

// ---------------------------------------------------------------------------
// Transform

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent()) t = t->parent();
    return t;
}

size_t Transform::childCount() const { return owner_->children_.size(); }

// Counts children awaiting destruction, as childCount does, whereas Find passes over them. An
// index past the end gives null.
Transform* Transform::GetChild(size_t index) const {
    return index < owner_->children_.size() ? &owner_->children_[index]->transform_ : nullptr;
}

// Takes one path part per round and looks only at direct children, where the first live match in
// sibling order wins. It does not go back: if two children are named "a" and only the second has a
// "b", "a/b" gives null. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Makes "a//b" and "./a/b" mean the same as "a/b"; ".." has no special meaning and is
        // looked up as a name.
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (const auto& ch : cur->owner_->children_)
            if (!ch->IsDestroyPending() && ch->name() == part) {
                next = &ch->transform_;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    // An object without a parent must belong to a world here, since the list of roots comes from
    // it.
    const auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->world_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return 0;
}

// The index is the final position, clamped after the object is taken out: moving A to 2 in A, B,
// C, D gives B, C, A, D. Roots are left where they are.
void Transform::SetSiblingIndex(int index) {
    if (!owner_->parent_) return;
    auto& list = owner_->parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == owner_; });
    if (it == list.end()) return;
    // This extra reference keeps the object, and the transform inside it, alive between the erase
    // and the insert.
    auto keep = *it;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, keep);
}

// A transform counts as its own child here; SetParent relies on that to refuse parenting an object
// to itself as well as to a descendant.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject* self = owner_;
    SceneObject* np = newParent ? &newParent->object() : nullptr;
    if (np == self->parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent " + self->name() + " under its own descendant");
        return;
    }
    // World values depend on the current ancestors, so they must be read before the links change.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();

    // Holds the object while it is in neither the old list nor the new one; without it the erase
    // could destroy it.
    std::shared_ptr<SceneObject> keep;
    if (self->parent_) {
        auto& list = self->parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [self](auto& p) { return p.get() == self; });
        keep = *it;
        list.erase(it);
    } else if (self->world_) {
        keep = self->world_->DetachRoot(self);
    }
    // Covers an object found in no list, such as one without a world; it must already be owned by
    // a shared pointer.
    if (!keep) keep = std::static_pointer_cast<SceneObject>(self->shared_from_this());
    self->parent_ = np;
    if (np) {
        np->children_.push_back(keep);
    } else if (self->world_) {
        self->world_->AttachRoot(keep);
    }
    if (worldPositionStays) {
        SetPositionAndRotation(wp, wr);
        const glm::vec3 ps = np ? np->transform_.lossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale per axis: a world scale of 6 under a parent scale of
        // 2 becomes 3. An axis where the parent's scale is zero keeps the world value instead of
        // dividing by zero.
        localScale_ =
            glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed even when local values stay the same, because the ancestors changed. Reading the
    // position above also left this transform clean, and a clean transform under a dirty new
    // parent would break the rule that MarkDirty depends on.
    MarkDirty();
    const bool parentActive = np ? np->activeInHierarchy_ : true;
    self->UpdateActiveInHierarchy(parentActive);
}

glm::vec3 Transform::localEulerAngles() const { return Mathf::EulerAngles(localRot_); }
void Transform::SetLocalPosition(const glm::vec3& p) {
    localPos_ = p;
    MarkDirty();
}
// Normalised because the matrix and the inverse rotations built from it expect a unit quaternion.
void Transform::SetLocalRotation(const glm::quat& q) {
    localRot_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(Mathf::Euler(d)); }

void Transform::MarkDirty() {
    // Counts changes to this transform's own values, even when it is already dirty. A moved
    // ancestor does not raise it, as MarkDirtyFromParent leaves it alone.
    ++ownVersion_;
    // A clean transform has clean ancestors, so a dirty one has dirty descendants.
    if (dirty_) return;
    dirty_ = true;
    for (auto& ch : owner_->children_) ch->transform_.MarkDirtyFromParent();
}

void Transform::MarkDirtyFromParent() {
    // A dirty transform already has a dirty subtree, so repeated moves between two reads cost one
    // walk rather than many.
    if (dirty_) return;
    dirty_ = true;
    for (auto& ch : owner_->children_) ch->transform_.MarkDirtyFromParent();
}

// Rebuilds on demand, and the recursion cleans the ancestors before this transform, which upholds
// the dirty rule. Though const, it writes the cache, so threads must not share a first read after
// a change without synchronising.
const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // translate · rotate · scale, written out: the rotation's columns scaled, then the offset.
        const glm::mat3 r = glm::mat3_cast(localRot_);
        glm::mat4 local;
        local[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
        local[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
        local[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
        local[3] = glm::vec4(localPos_, 1.0f);
        if (const Transform* p = parent()) {
            world_ = p->localToWorldMatrix() * local;
            // The rotation is cached as its own quaternion because a matrix that includes scale
            // does not give it back directly.
            worldRot_ = glm::normalize(p->rotation() * localRot_);
        } else {
            world_ = local;
            worldRot_ = localRot_;
        }
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
    // Called for its side effect: it refreshes worldRot_ when the transform is dirty.
    localToWorldMatrix();
    return worldRot_;
}

glm::vec3 Transform::eulerAngles() const { return Mathf::EulerAngles(rotation()); }

// Multiplies local scales up the chain per axis and ignores rotations, so under a rotated parent
// with uneven scale it only approximates the true stretch.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (const Transform* par = parent()) {
        // The parent's affine inverse: its rotation undone (unit scale), else its 3x3 part inverted.
        const glm::mat4& m = par->localToWorldMatrix();
        const glm::vec3 d = p - glm::vec3(m[3]);
        const glm::vec3 s = par->lossyScale();
        // Reading worldRot_ directly is valid because the matrix call above has just refreshed it.
        // With the parent at (10, 0, 0), unrotated and scaled by 2, a goal of (14, 0, 0) has
        // offset 4 and local position 2.
        localPos_ = s == glm::vec3(1.0f) ? glm::inverse(par->worldRot_) * d : glm::inverse(glm::mat3(m)) * d;
    } else {
        localPos_ = p;
    }
    MarkDirty();
}

void Transform::SetRotation(const glm::quat& q) {
    if (const Transform* par = parent()) localRot_ = glm::normalize(glm::inverse(par->rotation()) * q);
    else localRot_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Mathf::Euler(d)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetRotation(q);
    SetPosition(p);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// The zero in w leaves out the translation, but scale still applies; points use 1 and so include
// the position.
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& euler, Space space) {
    const glm::quat r = Mathf::Euler(euler);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self) SetLocalRotation(localRot_ * r);
    else SetRotation(r * rotation());
}

// The axis may have any length except zero, as it is normalised unchecked. A transform at (1, 0,
// 0) turned 90 degrees about +Y around the origin lands at (0, 0, -1) and its rotation turns with
// it.
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target closer than about a millionth of a unit gives no usable direction, so the rotation
    // is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Mathf::LookRotation(dir, worldUp));
}

// ---------------------------------------------------------------------------
// SceneObject

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return TheWorld().CreateObject(std::move(name), parent);
}

// Only the root's flag counts, so a whole tree shares one answer, and an object moved under
// another root takes on that root's.
bool SceneObject::persistent() const {
    const SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    return r->persistent_;
}

void SceneObject::DontDestroyOnLoad() {
    SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    r->persistent_ = true;
}

// Under an inactive parent only the object's own flag changes; the effective state stays false
// until the parent becomes active. A root counts as having an active parent only once it is in a
// world.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (world_ != nullptr);
    UpdateActiveInHierarchy(parentActive);
}

// Acts only when the effective state really changes, and a destroyed object cannot become active.
// With a world, the change is left to Activate or Deactivate and the flag is not written here.
void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroyed_;
    if (now == activeInHierarchy_) {
        return;
    }
    if (!world_) {
        activeInHierarchy_ = now;
        return;
    }
    if (now) world_->Activate(*this);
    else world_->Deactivate(*this);
}

void SceneObject::AttachComponent(std::shared_ptr<Component> c) {
    // The back pointer and the owning list entry are set first, so the component is fully attached
    // when the world is told of it. On an inactive object it is registered but not created here.
    c->object_ = this;
    components_.push_back(c);
    if (world_) {
        world_->RegisterComponent(c.get());
        if (activeInHierarchy_) world_->CreateComponent(*c);
    }
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.create || !type.IsA(Component::StaticType())) {
        Log::Error("Cannot add component of type " + type.name);
        return nullptr;
    }
    auto obj = type.create();
    auto comp = std::dynamic_pointer_cast<Component>(obj);
    if (!comp) return nullptr;
    // Taken before the move, which leaves comp empty.
    Component* raw = comp.get();
    AttachComponent(std::move(comp));
    return raw;
}

// Matches derived types too and returns the first live one in the order they were attached.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->IsDestroyPending() && c->Type().IsA(type)) return c.get();
    return nullptr;
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* t = TypeInfo::Find(typeName);
    return t ? GetComponent(*t) : nullptr;
}

// Returns how many components had the method; the copied list also keeps each receiver alive until
// the loop ends.
int SceneObject::SendMessage(std::string_view method, const std::any& arg) {
    int n = 0;
    // Copy: a receiver may add or remove components.
    auto comps = components_;
    for (const auto& c : comps)
        if (!c->IsDestroyPending() && c->CallMethod(method, arg)) ++n;
    return n;
}

// This object's components come first, then each child's subtree in order. Inactive objects
// receive the message too; children awaiting destruction are skipped with everything below them.
int SceneObject::BroadcastMessage(std::string_view method, const std::any& arg) {
    int n = SendMessage(method, arg);
    auto kids = children_;
    for (auto& ch : kids)
        if (!ch->IsDestroyPending()) n += ch->BroadcastMessage(method, arg);
    return n;
}

// A visitor that returns false skips the subtree below that object, while its siblings are still
// visited. The child list is copied so that the visitor may reparent or remove objects.
void SceneObject::Walk(const std::function<bool(SceneObject&)>& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!visit(*this)) return;
    auto kids = children_;
    for (auto& ch : kids) ch->Walk(visit, includeInactive);
}

// ---------------------------------------------------------------------------
// Component

Component::Component() = default;
Component::~Component() = default;

// Bits are only added here. The world's flag tells it that some component changed, and without a
// world only the bit is kept.
void Component::MarkHookIdle(uint8_t hook) {
    idleHooks_ |= hook;
    if (object_ && object_->world_) object_->world_->hookIdleMarked_ = true;
}

const TypeInfo& Component::StaticType() {
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo();
        t->name = "Component";
        t->base = &Object::StaticType();
        t->cast = [](Object* o) -> void* { return dynamic_cast<Component*>(o); };
        return t;
    }();
    return *info;
}
const TypeInfo& Component::Type() const { return StaticType(); }

const TypeInfo& SceneObject::StaticType() {
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo();
        t->name = "SceneObject";
        t->base = &Object::StaticType();
        t->cast = [](Object* o) -> void* { return dynamic_cast<SceneObject*>(o); };
        return t;
    }();
    return *info;
}
const TypeInfo& SceneObject::Type() const { return StaticType(); }

std::string Component::ToString() const {
    return (object_ ? object_->name() : std::string("?")) + " (" + Type().name + ")";
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Without a world only the flag changes, and nobody is notified.
    if (object_ && object_->world_) object_->world_->ComponentEnabledChanged(*this, e);
}

void Component::Invoke(std::string method, float delay) {
    if (object_ && object_->world_) object_->world_->AddInvoke(*this, std::move(method), delay, -1.0f);
}
// Invoke passes -1 as its interval, so a zero or negative repeat is sent as 0 and is not mistaken
// for a single call.
void Component::InvokeRepeating(std::string method, float delay, float repeat) {
    if (object_ && object_->world_)
        object_->world_->AddInvoke(*this, std::move(method), delay, repeat > 0 ? repeat : 0.0f);
}
void Component::CancelInvoke() {
    if (object_ && object_->world_) object_->world_->CancelInvokes(*this, {});
}
void Component::CancelInvoke(std::string_view m) {
    if (object_ && object_->world_) object_->world_->CancelInvokes(*this, m);
}
bool Component::IsInvoking(std::string_view m) const {
    return object_ && object_->world_ && object_->world_->IsInvoking(*this, m);
}
bool Component::IsInvoking() const { return object_ && object_->world_ && object_->world_->IsInvoking(*this, {}); }

bool Component::CallMethod(std::string_view method, const std::any& arg) {
    const TypeInfo* owner = nullptr;
    const MethodInfo* m = Type().FindMethod(method, &owner);
    if (!m) return false;
    // The cast belongs to the type that FindMethod reports as the owner, so the untyped pointer
    // has the address that type expects, even where base classes sit at different offsets.
    m->call(owner->cast(this), arg);
    return true;
}

// Gives an empty handle without a world or on an inactive object, and only the latter is logged.
// The component's enabled flag is not consulted here.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_ || !object_->world_) return {};
    if (!object_->activeInHierarchy()) {
        Log::Warning("Routine couldn't be started because the object " + object_->name() + " is inactive");
        return {};
    }
    return object_->world_->StartRoutine(*this, std::move(routine));
}
// Passes on the handle alone, without checking here that the routine was started by this
// component.
void Component::StopRoutine(RoutineHandle h) {
    if (object_ && object_->world_) object_->world_->StopRoutine(h);
}
void Component::StopAllRoutines() {
    if (object_ && object_->world_) object_->world_->StopAllRoutines(*this);
}
bool Component::IsRoutineRunning(RoutineHandle h) const {
    return object_ && object_->world_ && object_->world_->IsRoutineRunning(h);
}

}  // namespace rw
