// The find-or-create base of the package's managers. `Instance` returns the
// cached manager; else the first active one in the scene; else a new scene
// object named after the type carrying a new manager. The scene search and
// the creation happen on the main thread only: a worker thread gets the
// cached instance (or none).
#pragma once

#include <mutex>

#include "engine/core/Engine.hpp"
#include "engine/core/Tasks.hpp"
#include "vehicle/Base/ZEVO_GenericComponent.hpp"

template <class T>
class ZEVO_Singleton : public ZEVO_GenericComponent {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (T* cached = instance_.Get(); cached && !cached->IsDestroyPending()) return cached;
        if (!rw::MainThread::IsMainThread() || !rw::Engine::Exists()) return nullptr;
        // A scene being torn down gets no new manager (it would leak into the next scene).
        if (rw::TheWorld().tearingDown()) return nullptr;
        T* found = rw::FindObjectOfType<T>();
        if (!found) {
            // Built inactive so that the new manager is the instance before its
            // own creation hooks run (they may ask for it).
            rw::SceneObject* holder = rw::SceneObject::Create(T::StaticType().name);
            holder->SetActive(false);
            found = holder->template AddComponent<T>();
            instance_ = found;
            holder->SetActive(true);
        }
        instance_ = found;
        return found;
    }

private:
    static inline rw::Ref<T> instance_;
    static inline std::recursive_mutex mutex_;
};
