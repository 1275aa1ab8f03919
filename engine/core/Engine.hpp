// The world (all live objects), time, the frame loop and engine subsystems.
//
// Frame order:
//   1. subsystems' BeginFrame (window events, input devices and their callbacks)
//   2. main-thread continuations of worker tasks
//   3. fixed physics steps while the accumulated scaled time allows:
//        OnStarted for new components, OnPhysicsStep (by execution order),
//        subsystems' PhysicsStep (the physics world, then contacts and volumes),
//        routines waiting for the physics step, deferred destruction
//   4. OnStarted for new components, OnFrame, routines, invocations, OnLateFrame
//   5. subsystems' Render, end-of-frame routines, deferred destruction, scene loads
// Headless runs use a simulated clock with a fixed frame length, so the same
// inputs give the same run.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace rw {

class ObjectTemplate;

// Something the engine drives every frame that is not a component: physics,
// rendering, audio, input, UI. Registered once on the engine.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual const char* Name() const = 0;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float dt) { (void)dt; }
    virtual void LateFrame() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Before the non-persistent objects of a scene are destroyed, and after the new one is built.
    virtual void SceneUnloading() {}
    virtual void SceneLoaded() {}
};

struct EngineConfig {
    bool headless = true;
    float frameLength = 1.0f / 60.0f;   // simulated frame length of a headless run, seconds
    float fixedDeltaTime = 0.02f;       // physics step, seconds
    float maximumDeltaTime = 1.0f / 3;  // longest frame the physics catches up on, seconds
};

class World {
public:
    World();
    ~World();

    // Roots of every live object, persistent ones included.
    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
    SceneObject* CreateObject(std::string name, Transform* parent);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    SceneObject* FindByName(std::string_view name) const;  // active objects only
    SceneObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;

    void Destroy(Object* target, float delaySeconds);
    // Run deferred destruction now (a safe point).
    void FlushDestroyed();
    // Destroy every non-persistent object at once (scene change).
    void DestroyNonPersistent();
    // Destroy every object, persistent ones too (engine shut-down).
    void Shutdown();
    size_t componentCount() const { return components_.size(); }
    // True while a scene's objects (or every object) are being destroyed; lazy
    // getters create nothing then, so no object leaks into the next scene.
    bool tearingDown() const { return tearingDown_ > 0; }

    // --- used by SceneObject / Component ---
    void AttachRoot(std::shared_ptr<SceneObject> o);
    std::shared_ptr<SceneObject> DetachRoot(SceneObject* o);
    void RegisterComponent(Component* c);
    // Run OnCreated/OnEnabled for an object that just became active in the hierarchy.
    void Activate(SceneObject& o);
    void Deactivate(SceneObject& o);
    void ComponentEnabledChanged(Component& c, bool enabled);
    void CreateComponent(Component& c);  // OnCreated (+OnEnabled) of a component on an active object

    // --- passes ---
    void MergePending();
    void RunStarts();
    // The per-step and per-frame hooks, by execution order, of the components that override them.
    enum class Hook { PhysicsStep, Frame, LateFrame };
    void RunPass(Hook hook);
    void BroadcastAppPaused(bool paused);
    void BroadcastAppFocused(bool focused);

    // --- routines and invocations ---
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines(const Component& owner);
    bool IsRoutineRunning(RoutineHandle h) const;
    void ResumeRoutines(WaitKind phase);
    void AddInvoke(Component& owner, std::string method, float delay, float repeat);
    void CancelInvokes(const Component& owner, std::string_view method);  // empty: all
    bool IsInvoking(const Component& owner, std::string_view method) const;
    void RunInvokes();

private:
    static void MarkPending(Object* o);
    void CollectDestroy(SceneObject& o, std::vector<SceneObject*>& objs);
    void DestroyNow(Object* target);
    bool WaitDone(const WaitState& w, WaitKind phase) const;
    void ResumeOne(size_t index);
    void BeginWait(WaitState& w);

    std::vector<std::shared_ptr<SceneObject>> roots_;
    int tearingDown_ = 0;
    std::vector<Component*> components_;  // sorted by (execution order, sequence)
    std::vector<Component*> snapshot_;
    // Per hook: components_ less those known not to override it (same order).
    std::vector<Component*> hookLists_[3];
    bool hookListsDirty_ = true;
    bool hookIdleMarked_ = false;  // a component's base hook ran during the pass
    friend class Component;
    std::vector<Component*> pendingRegister_;
    std::vector<Component*> pendingStart_;
    bool componentsDirty_ = false;

    struct DelayedDestroy {
        std::weak_ptr<Object> target;
        Object* raw;
        double at;
    };
    std::vector<DelayedDestroy> destroyQueue_;
    std::vector<std::shared_ptr<Object>> graveyard_;  // destroyed, freed at the end of the flush

    struct RoutineEntry {
        uint64_t id;
        Component* owner;
        std::weak_ptr<Object> ownerAlive;
        Routine::Handle handle;
        bool running;  // currently executing (re-entrancy guard)
        bool dead;     // stopped or finished; removed after the pass
        uint64_t eligibleFrame;
    };
    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;

    struct InvokeEntry {
        Component* owner;
        std::weak_ptr<Object> ownerAlive;
        std::string method;
        double at;
        float repeat;  // <= 0: once
        bool cancelled;
    };
    std::vector<InvokeEntry> invokes_;
    uint64_t sequence_ = 0;
    friend class Engine;
};

// Time as components read it.
class Time {
public:
    static float deltaTime();  // scaled frame time; the step length inside a physics step
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float s);
    static float time();  // scaled seconds since start (physics-step time inside a step)
    static float unscaledTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static uint64_t frameCount();
    static bool inPhysicsStep();
    static int targetFrameRate();  // <= 0: uncapped
    static void SetTargetFrameRate(int fps);
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    static Engine& Get();
    static bool Exists();

    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }
    World& world() { return *world_; }

    void AddSubsystem(std::unique_ptr<Subsystem> s);
    template <class T>
    T* GetSubsystem() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // One frame; `realSeconds` is the wall time since the last frame (ignored headless).
    void Frame(float realSeconds = 0.0f);
    // n frames: simulated frame lengths headless, the wall clock (and frame-rate cap) windowed.
    void RunFrames(uint64_t n);
    // Windowed: run until Quit (respecting the frame-rate cap); headless: run `seconds` of simulated time.
    void Run(double seconds = -1);
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Application pause and focus notifications (window minimise, focus loss).
    void NotifyAppPaused(bool paused);
    void NotifyAppFocused(bool focused);
    bool appPaused() const { return appPaused_; }
    bool appFocused() const { return appFocused_; }
    // Tell the subsystems that the scene is about to change / has changed.
    void NotifySceneUnloading() {
        for (auto& s : subsystems_) s->SceneUnloading();
    }
    void NotifySceneLoaded() {
        for (auto& s : subsystems_) s->SceneLoaded();
    }
    Event<bool> onAppPaused;
    Event<bool> onAppFocused;

private:
    friend class Time;
    friend class SceneManager;
    void PhysicsSteps();
    void Tick();  // one frame with the run's clock and the frame-rate cap
    EngineConfig config_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::vector<std::function<void()>> endOfFrameActions_;

    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
    uint64_t frameCount_ = 0;
    bool inStep_ = false;
    int targetFrameRate_ = -1;
    bool quit_ = false;
    bool appPaused_ = false, appFocused_ = true;
    std::chrono::steady_clock::time_point lastFrame_;

public:
    // Run an action at the next safe point after the current frame (scene loads use it).
    void AtEndOfFrame(std::function<void()> f) { endOfFrameActions_.push_back(std::move(f)); }
    bool inFrame() const { return inFrame_; }

private:
    bool inFrame_ = false;
};

// Shorthands for the world of the running engine.
World& TheWorld();

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& r : roots_)
        if (!r->IsDestroyPending())
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& r : roots_)
        if (!r->IsDestroyPending()) detail::AllInTree<T>(*r, includeInactive, out);
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return TheWorld().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return TheWorld().FindObjectsOfType<T>(includeInactive);
}

}  // namespace rw
