// The game layer's find-or-create singleton: the cached instance; else the
// first one in the scene; else a new scene object named after the type with a
// new component. Serialised on a per-type lock. While a scene is being torn
// down nothing is searched or created (none is returned), so no object leaks
// into the next scene.
#pragma once

#include <mutex>

#include "engine/core/Engine.hpp"
#include "game/Base/AKAMO_Component.hpp"

template <class T>
class KAMO_Singleton : public AKAMO_Component {
public:
    // The scene's instance of T, found or created.
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (T* cached = m_Instance.Get(); cached && !cached->IsDestroyPending()) return cached;
        if (!rw::Engine::Exists() || rw::TheWorld().tearingDown()) return nullptr;
        T* found = rw::FindObjectOfType<T>();
        if (!found) {
            // Built inactive so the new component is the instance before its creation hooks run.
            rw::SceneObject* holder = rw::SceneObject::Create(T::StaticType().name);
            holder->SetActive(false);
            found = holder->template AddComponent<T>();
            m_Instance = found;
            holder->SetActive(true);
        }
        m_Instance = found;
        return found;
    }

private:
    static inline rw::Ref<T> m_Instance;
    static inline std::recursive_mutex m_Lock;
};
