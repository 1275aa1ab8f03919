// Lookup of a component on the direct children of a transform.
#pragma once

#include "engine/core/Object.hpp"

class ZEVO_TryGetComponentInChildren {
public:
    // The first T on a direct child, children in order (inactive ones too);
    // the object itself and grandchildren are never searched. Null on a miss.
    template <class T>
    static T* Get(const rw::Transform& transform) {
        return transform.object().GetComponentInDirectChildren<T>(true);
    }
};
