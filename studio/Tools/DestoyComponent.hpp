// Authoring tools that clean imported objects below a parent.
#pragma once

#include "engine/core/Reflect.hpp"

class DestoyComponent : public rw::Component {
    RW_TYPE(DestoyComponent, rw::Component)
public:
    rw::Ref<rw::SceneObject> _parent;  // the object whose children are cleaned

    // On each child and grandchild: a disabled mesh renderer goes, with its mesh filter.
    void RemoveMeshVisual();
    // Each child and grandchild without a collider goes (grandchildren first).
    void RemoveNonColliderObjects();
    // Destroys the component when it exists.
    void RemoveComponent(rw::Component* component);
};
