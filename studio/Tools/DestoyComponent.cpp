/*
 * Deletes unwanted parts of an object hierarchy, two levels deep below _parent. Both sweeps take a
 * flat list of pointers from Visited first and destroy from that list, so the child lists are not
 * being walked while objects are destroyed. With no parent set, the sweeps do nothing.
 */
#include "studio/Tools/DestoyComponent.hpp"

#include <memory>
#include <vector>

#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"

namespace {
// Children of the parent and their children, grandchildren listed before their parent.
std::vector<rw::SceneObject*> Visited(rw::SceneObject& parent) {
    std::vector<rw::SceneObject*> out;
    for (const auto& child : parent.children()) {
        for (const auto& grand : child->children()) out.push_back(grand.get());
        out.push_back(child.get());
    }
    return out;
}
}  // namespace

void DestoyComponent::RemoveMeshVisual() {
    if (!_parent) return;
    for (rw::SceneObject* o : Visited(*_parent)) {
        rw::MeshRenderer* r = o->GetComponent<rw::MeshRenderer>();
        // An enabled renderer keeps its object untouched, filter included; the filter is looked up
        // only after a disabled renderer was found.
        if (!r || r->enabled()) continue;
        Destroy(r);
        if (rw::MeshFilter* f = o->GetComponent<rw::MeshFilter>()) Destroy(f);
    }
}

void DestoyComponent::RemoveNonColliderObjects() {
    if (!_parent) return;
    for (rw::SceneObject* o : Visited(*_parent))
        if (!o->GetComponent<rw::Collider>()) Destroy(o);
}

void DestoyComponent::RemoveComponent(rw::Component* component) {
    if (component) Destroy(component);
}

RW_REGISTER(DestoyComponent, t) {
    t.Field("_parent", &DestoyComponent::_parent);
    t.Method("RemoveMeshVisual", &DestoyComponent::RemoveMeshVisual);
    t.Method("RemoveNonColliderObjects", &DestoyComponent::RemoveNonColliderObjects);
}
