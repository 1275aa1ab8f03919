/*
 * Runs the game loop and the life cycle of the objects in it. Tick measures real time and passes
 * it to Frame, which advances the clocks, runs as many fixed physics steps as fit, and then drives
 * the frame hooks, routines, invokes and rendering. World keeps scene objects in an ownership tree
 * but lists their components as raw pointers, so destruction is queued and memory is let go in
 * FlushDestroyed, after those lists have been purged. The Time functions read the clocks of the
 * current Engine, and their answer depends on whether a physics step is running.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Tasks.hpp"

namespace rw {

namespace {
// Set by the first Engine and cleared by that same one. Get() dereferences it unchecked, so code
// that may run without an engine has to ask Exists() first.
Engine* gEngine = nullptr;
}

// Rethrowing recovers the type of the exception. Swallowing it here sends the coroutine on to its
// final suspend point, so a failed routine ends like a finished one and the others keep running.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
}

World& TheWorld() { return Engine::Get().world(); }

// ---------------------------------------------------------------------------
// World: objects

World::World() = default;

World::~World() { Shutdown(); }

// May run twice: the Engine destructor calls it while the subsystems still exist, and ~World calls
// it again, by then normally with nothing left to do.
void World::Shutdown() {
    // Destroy everything, persistent objects and children's hooks included.
    ++tearingDown_;
    // Hooks run by the flush can create new roots, so the sweep repeats. The cap keeps hooks that
    // spawn without end from hanging the shutdown.
    for (int guard = 0; guard < 8 && !roots_.empty(); ++guard) {
        for (auto& r : std::vector<std::shared_ptr<SceneObject>>(roots_)) Destroy(r.get(), 0);
        FlushDestroyed();
    }
    // The entries own their coroutine frames through bare handles, so these must be destroyed by
    // hand. One that is running is still on the call stack, and destroying it there would be
    // undefined behaviour.
    for (auto& e : routines_)
        if (e.handle && !e.running) e.handle.destroy();
    routines_.clear();
    invokes_.clear();
    --tearingDown_;
}

// The parent's children_ or roots_ owns the object; the returned pointer does not. A child takes
// over its parent's activeInHierarchy_, so building under an inactive parent leaves it inactive.
SceneObject* World::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_shared<SceneObject>(std::move(name));
    SceneObject* raw = obj.get();
    raw->world_ = this;
    if (parent) {
        SceneObject& p = parent->object();
        raw->parent_ = &p;
        p.children_.push_back(std::move(obj));
        raw->activeInHierarchy_ = p.activeInHierarchy_;
    } else {
        roots_.push_back(std::move(obj));
        raw->activeInHierarchy_ = true;
    }
    return raw;
}

void World::AttachRoot(std::shared_ptr<SceneObject> o) {
    o->world_ = this;
    roots_.push_back(std::move(o));
}

// Hands the ownership back, so the object outlives its removal for as long as the caller keeps the
// result. Null when the object is not a root.
std::shared_ptr<SceneObject> World::DetachRoot(SceneObject* o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& p) { return p.get() == o; });
    if (it == roots_.end()) return nullptr;
    auto keep = *it;
    roots_.erase(it);
    return keep;
}

// Objects waiting for destruction are passed over, so a replacement of the same name can be found
// in the same frame.
SceneObject* World::FindByName(std::string_view name) const {
    SceneObject* found = nullptr;
    for (const auto& r : roots_) {
        if (found) break;
        r->Walk(
            [&](SceneObject& o) {
                if (found) return false;
                if (!o.IsDestroyPending() && o.name() == name) found = &o;
                return !found;
            },
            false);
    }
    return found;
}

// Collects the matches from all roots before taking the first, so it costs a full walk where
// FindByName stops at the first root with a hit.
SceneObject* World::FindWithTag(std::string_view tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_)
        r->Walk(
            [&](SceneObject& o) {
                if (!o.IsDestroyPending() && o.CompareTag(tag)) out.push_back(&o);
                return true;
            },
            false);
    return out;
}

// ---------------------------------------------------------------------------
// World: life cycle

void World::RegisterComponent(Component* c) {
    // The number breaks ties between equal execution orders in MergePending, so such components
    // run in the order they were registered.
    c->sequence_ = ++sequence_;
    pendingRegister_.push_back(c);
}

// Brings a component as far as its state allows: OnCreated once in its life, then OnEnabled if it
// and its object are active. Both flags are set before their hook runs, so a hook that leads back
// here does not fire twice. The enable conditions are read after OnCreated, which may have
// disabled or destroyed the component.
void World::CreateComponent(Component& c) {
    SceneObject& o = c.object();
    if (!c.created_) {
        c.created_ = true;
        c.OnCreated();
    }
    if (c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy_ && !c.IsDestroyPending()) {
        c.enabledCalled_ = true;
        c.OnEnabled();
        // Switching a component off and on before its start queues it twice; RunStarts skips the
        // second entry because started_ is set by then.
        if (!c.started_) pendingStart_.push_back(&c);
    }
}

// A parent's components get their hooks before its children do. The loops go over copies because
// hooks may add or remove components and children, and the copied shared pointers keep the entries
// alive meanwhile.
void World::Activate(SceneObject& o) {
    if (o.IsDestroyPending()) return;
    o.activeInHierarchy_ = true;
    auto comps = o.components_;
    for (auto& c : comps) {
        if (!o.activeInHierarchy_) return;  // a hook switched the object off again
        if (c->IsDestroyPending()) continue;
        CreateComponent(*c);
    }
    auto kids = o.children_;
    // A child that is switched off itself stays off with its whole subtree. One that a hook has
    // already activated is not entered again.
    for (auto& ch : kids)
        if (o.activeInHierarchy_ && ch->activeSelf_ && !ch->activeInHierarchy_) Activate(*ch);
}

// The flag is cleared before the hooks, so they see the object as inactive. Routines are stopped
// for good, but invokes stay queued: RunInvokes passes over them while the object is inactive, and
// an overdue one fires after reactivation.
void World::Deactivate(SceneObject& o) {
    o.activeInHierarchy_ = false;
    auto comps = o.components_;
    for (auto& c : comps) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisabled();
        }
        StopAllRoutines(*c);
    }
    auto kids = o.children_;
    for (auto& ch : kids)
        if (ch->activeInHierarchy_) Deactivate(*ch);
}

// On an inactive object nothing happens here, since Activate later goes by enabled_. Disabling
// just the component leaves its routines running, unlike Deactivate.
void World::ComponentEnabledChanged(Component& c, bool enabled) {
    if (!c.object().activeInHierarchy_ || c.IsDestroyPending()) return;
    if (enabled) {
        CreateComponent(c);
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisabled();
    }
}

// OnStarted may enable further components, which land in a new pendingStart_ batch and are started
// before this returns. A component that is inactive now is dropped from the queue; CreateComponent
// queues it again when it is next enabled.
void World::RunStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        // A moved-from vector has unspecified contents, so it is emptied explicitly before hooks
        // append to it.
        pendingStart_.clear();
        for (Component* c : batch) {
            if (c->started_ || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->OnStarted();
        }
    }
}

void World::MergePending() {
    if (pendingRegister_.empty()) return;
    // The newcomers sorted on their own and merged in: components_ and the hook
    // lists stay sorted by (execution order, sequence) without a full re-sort.
    auto before = [](const Component* a, const Component* b) {
        // Example as (order, sequence): merging the newcomers (5, 4) and (0, 5) into (0, 1), (0,
        // 2), (10, 3) gives sequences 1, 2, 5, 4, 3.
        const int oa = a->Type().Order(), ob = b->Type().Order();
        return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    };
    std::stable_sort(pendingRegister_.begin(), pendingRegister_.end(), before);
    // Kept as an offset because the insert may reallocate and invalidate iterators.
    const auto mid = static_cast<std::ptrdiff_t>(components_.size());
    components_.insert(components_.end(), pendingRegister_.begin(), pendingRegister_.end());
    std::inplace_merge(components_.begin(), components_.begin() + mid, components_.end(), before);
    // Dirty lists are rebuilt from components_ in RunPass, so merging into them would be wasted
    // work.
    if (!hookListsDirty_) {
        static constexpr uint8_t kBits[3] = {Component::kStepHook, Component::kFrameHook, Component::kLateHook};
        for (int h = 0; h < 3; ++h) {
            auto& list = hookLists_[h];
            const auto start = static_cast<std::ptrdiff_t>(list.size());
            for (Component* c : pendingRegister_)
                if (!(c->idleHooks_ & kBits[h])) list.push_back(c);
            std::inplace_merge(list.begin(), list.begin() + start, list.end(), before);
        }
    }
    pendingRegister_.clear();
}

// Calls one hook on the components that take part in it. It loops over a snapshot, so hooks may
// add components without disturbing the loop. Those pointers stay valid because Destroy just marks
// and queues; the memory goes in FlushDestroyed.
void World::RunPass(Hook hook) {
    MergePending();
    // This table and hookLists_ are indexed by the value of Hook, and MergePending uses the same
    // order; all of them have to change together.
    static constexpr uint8_t kBits[3] = {Component::kStepHook, Component::kFrameHook, Component::kLateHook};
    const int i = static_cast<int>(hook);
    if (hookListsDirty_) {
        for (int h = 0; h < 3; ++h) {
            hookLists_[h].clear();
            for (Component* c : components_)
                if (!(c->idleHooks_ & kBits[h])) hookLists_[h].push_back(c);
        }
        hookListsDirty_ = false;
    }
    snapshot_.assign(hookLists_[i].begin(), hookLists_[i].end());
    hookIdleMarked_ = false;
    // The pass waits on memory (each component and its object live apart): fetch them a few ahead.
    const size_t n = snapshot_.size();
    for (size_t k = 0; k < n; ++k) {
        // The component is fetched eight ahead so that reading its object_ four ahead, on the next
        // line, is likely to hit the cache already.
        if (k + 8 < n) __builtin_prefetch(snapshot_[k + 8]);
        if (k + 4 < n && snapshot_[k + 4]->object_) __builtin_prefetch(&snapshot_[k + 4]->object_->activeInHierarchy_);
        Component* c = snapshot_[k];
        // Tested right before each call, because an earlier hook in the same pass may have
        // destroyed, disabled or deactivated this component.
        if (c->destroyPending_ || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
        switch (hook) {
            case Hook::PhysicsStep: c->OnPhysicsStep(); break;
            case Hook::Frame: c->OnFrame(); break;
            case Hook::LateFrame: c->OnLateFrame(); break;
        }
    }
    // Components that went idle leave the list so that later passes do not visit them. A dirty
    // list needs no pruning, as its rebuild leaves idle components out.
    if (hookIdleMarked_ && !hookListsDirty_) {
        auto& list = hookLists_[i];
        const uint8_t bit = kBits[i];
        list.erase(
            std::remove_if(list.begin(), list.end(), [bit](const Component* c) { return (c->idleHooks_ & bit) != 0; }),
            list.end());
    }
    hookIdleMarked_ = false;
}

// Also reaches components whose OnStarted has not run yet, unlike RunPass. The copy protects the
// loop from handlers that change components_.
void World::BroadcastAppPaused(bool paused) {
    MergePending();
    for (Component* c : std::vector<Component*>(components_))
        if (!c->destroyPending_ && c->isActiveAndEnabled()) c->OnAppPaused(paused);
}

void World::BroadcastAppFocused(bool focused) {
    MergePending();
    for (Component* c : std::vector<Component*>(components_))
        if (!c->destroyPending_ && c->isActiveAndEnabled()) c->OnAppFocused(focused);
}

// ---------------------------------------------------------------------------
// World: destruction

void World::MarkPending(Object* o) {
    o->destroyPending_ = true;
    if (auto* so = dynamic_cast<SceneObject*>(o)) {
        for (auto& c : so->components()) MarkPending(c.get());
        for (auto& ch : so->children()) MarkPending(ch.get());
    }
}

// Without a delay the target is marked now and torn down at the next flush; repeated calls are
// ignored. With a delay it stays fully alive until due: Destroy(o, 2) at time 10 queues it for 12,
// and it can still be destroyed earlier. The delay follows scaled time.
void World::Destroy(Object* target, float delaySeconds) {
    if (!target || target->destroyed_) return;
    if (delaySeconds > 0) {
        destroyQueue_.push_back({target->weak_from_this(), target, Time::time() + delaySeconds});
        return;
    }
    if (target->destroyPending_) return;
    MarkPending(target);
    // A negative time means due at the next flush, whatever the clock says.
    destroyQueue_.push_back({target->weak_from_this(), target, -1.0});
}

void World::CollectDestroy(SceneObject& o, std::vector<SceneObject*>& objs) {
    objs.push_back(&o);
    for (auto& ch : o.children_) CollectDestroy(*ch, objs);
}

// Runs the closing hooks and unlinks the target from its owner, but does not free it. Other Object
// types are merely flagged as destroyed.
void World::DestroyNow(Object* target) {
    if (target->destroyed_) return;
    if (auto* comp = dynamic_cast<Component*>(target)) {
        SceneObject& o = comp->object();
        if (comp->enabledCalled_) {
            comp->enabledCalled_ = false;
            comp->OnDisabled();
        }
        // A component that never got OnCreated, for example on an object that was never active,
        // gets no OnDestroyed either.
        if (comp->created_) comp->OnDestroyed();
        StopAllRoutines(*comp);
        CancelInvokes(*comp, {});
        comp->destroyed_ = true;
        auto& list = o.components_;
        auto it = std::find_if(list.begin(), list.end(), [comp](auto& p) { return p.get() == comp; });
        if (it != list.end()) {
            // The graveyard keeps the memory alive while components_, the hook lists and the
            // pending lists may still hold raw pointers to it.
            graveyard_.push_back(*it);
            list.erase(it);
        }
        componentsDirty_ = true;
        return;
    }
    auto* so = dynamic_cast<SceneObject*>(target);
    if (!so) {
        target->destroyed_ = true;
        return;
    }
    std::vector<SceneObject*> objs;
    CollectDestroy(*so, objs);
    // The whole tree is disabled before the first OnDestroyed runs, so no OnDestroyed hook meets a
    // component of this tree that is still waiting for its OnDisabled.
    for (SceneObject* o : objs)
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisabled();
            }
    for (SceneObject* o : objs)
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) {
            if (c->created_) c->OnDestroyed();
            StopAllRoutines(*c);
            CancelInvokes(*c, {});
        }
    // The owner's list may hold the last reference, and the tree is walked once more below, so it
    // is kept alive across the erase.
    std::shared_ptr<SceneObject> keep;
    if (so->parent_) {
        auto& list = so->parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [so](auto& p) { return p.get() == so; });
        if (it != list.end()) {
            keep = *it;
            list.erase(it);
        }
    } else {
        keep = DetachRoot(so);
    }
    if (keep) graveyard_.push_back(std::move(keep));
    // A hook above may have added objects or components to the dying tree: they go with it.
    objs.clear();
    CollectDestroy(*so, objs);
    for (SceneObject* o : objs) {
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) c->destroyed_ = true;
    }
    componentsDirty_ = true;
    // The tree is released at the end of the flush; handles read as empty from now on.
}

// Hooks may queue further destructions, so passes repeat until nothing is due. The cap of 64 ends
// a chain that feeds itself; what is left waits for the next flush.
void World::FlushDestroyed() {
    for (int guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
        std::vector<DelayedDestroy> ready, later;
        const double now = Time::time();
        for (auto& d : destroyQueue_) {
            if (d.target.expired()) continue;
            if (d.at < 0 || d.at <= now) ready.push_back(d);
            else later.push_back(d);
        }
        // Replaced before any hook runs, so that Destroy calls made by hooks join the queue for
        // the next pass.
        destroyQueue_ = std::move(later);
        if (ready.empty()) break;
        for (auto& d : ready) {
            auto alive = d.target.lock();
            // An entry may be gone already, for instance a child whose parent came earlier in this
            // batch.
            if (!alive || d.raw->destroyed_) continue;
            // Delayed targets are marked only now that they are due.
            if (!d.raw->destroyPending_) MarkPending(d.raw);
            DestroyNow(d.raw);
        }
    }
    // Has to come before the graveyard is emptied: the dead test reads the components, which would
    // be freed memory afterwards.
    if (componentsDirty_) {
        auto dead = [](Component* c) { return c->destroyed_; };
        components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
        // The pass lists lose the same components and keep their order: no rebuild needed.
        if (!hookListsDirty_)
            for (auto& list : hookLists_) list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
        pendingRegister_.erase(std::remove_if(pendingRegister_.begin(), pendingRegister_.end(), dead),
                               pendingRegister_.end());
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
        componentsDirty_ = false;
    }
    graveyard_.clear();
}

// Only the flag on the root counts: everything below a persistent root stays, and a persistent
// object below an ordinary root goes.
void World::DestroyNonPersistent() {
    ++tearingDown_;
    for (auto& r : std::vector<std::shared_ptr<SceneObject>>(roots_))
        if (!r->persistent_) Destroy(r.get(), 0);
    // Delayed destructions of the old scene's objects go with them.
    FlushDestroyed();
    --tearingDown_;
}

// ---------------------------------------------------------------------------
// World: routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    const uint64_t id = nextRoutineId_++;
    routines_.push_back({id, &owner, owner.weak_from_this(), routine.Release(), false, false, 0});
    ResumeOne(routines_.size() - 1);
    return {id};
}

// Turns a duration into a deadline at the moment the wait begins. Seconds follows the time scale
// and stands still at scale 0; RealSeconds does not.
void World::BeginWait(WaitState& w) {
    if (w.kind == WaitKind::Seconds) w.until = Time::time() + w.seconds;
    else if (w.kind == WaitKind::RealSeconds) w.until = Time::unscaledTime() + w.seconds;
}

// The running flag tells StopRoutine not to destroy a coroutine that is stopping itself. It sets
// dead instead, and the frame is destroyed here once control is back.
void World::ResumeOne(size_t index) {
    Routine::Handle h = routines_[index].handle;
    routines_[index].running = true;
    h.resume();
    RoutineEntry& e = routines_[index];  // the vector may have grown during resume
    e.running = false;
    if (e.dead || h.done()) {
        h.destroy();
        e.handle = {};
        e.dead = true;
        return;
    }
    auto& p = h.promise();
    // A suspension that named no wait gets a default one rather than repeating the previous wait.
    if (!p.hasWait) p.wait = WaitState{};
    p.hasWait = false;
    BeginWait(p.wait);
    // Frame waits begun inside a frame are checked from the next frame on.
    e.eligibleFrame = Time::frameCount() + (Engine::Get().inFrame() ? 1 : 0);
}

// Physics-step and end-of-frame waits end in their own phase; the other kinds are tested once per
// frame in the NextFrame phase. A missing condition counts as met, and a routine id no longer
// listed counts as finished.
bool World::WaitDone(const WaitState& w, WaitKind phase) const {
    switch (w.kind) {
        case WaitKind::PhysicsStep: return phase == WaitKind::PhysicsStep;
        case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame;
        default: break;
    }
    if (phase != WaitKind::NextFrame) return false;
    switch (w.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return Time::time() >= w.until;
        case WaitKind::RealSeconds: return Time::unscaledTime() >= w.until;
        case WaitKind::Until: return !w.condition || w.condition();
        case WaitKind::Routine: return !IsRoutineRunning({w.routineId});
        default: return false;
    }
}

void World::ResumeRoutines(WaitKind phase) {
    // Fixed up front, so routines started during this phase are not resumed in it as well. Access
    // is by index because starting one may reallocate the vector.
    const size_t n = routines_.size();
    const uint64_t frame = Time::frameCount();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead || !e.handle) continue;
        // The weak pointer is tested first, since owner may dangle once it has expired.
        if (e.ownerAlive.expired() || e.owner->destroyed_) {
            StopRoutine({e.id});
            continue;
        }
        // A next-frame wait begun in OnFrame of frame 7 has eligibleFrame 8, so the NextFrame
        // phase later in frame 7 skips it. Other phases are not held back: an end-of-frame wait
        // begun there resumes in the same frame.
        if (phase == WaitKind::NextFrame && frame < e.eligibleFrame) continue;
        if (!WaitDone(e.handle.promise().wait, phase)) continue;
        ResumeOne(i);
    }
    // Erased after the loop, because removing entries earlier would shift the indexes in use. An
    // entry still running is kept for the ResumeOne call that will finish it.
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return e.dead && !e.running; }),
        routines_.end());
}

void World::StopRoutine(RoutineHandle h) {
    for (auto& e : routines_) {
        if (e.id != h.id || e.dead) continue;
        e.dead = true;
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
        return;
    }
}

void World::StopAllRoutines(const Component& owner) {
    for (auto& e : routines_)
        if (e.owner == &owner && !e.dead) StopRoutine({e.id});
}

bool World::IsRoutineRunning(RoutineHandle h) const {
    for (const auto& e : routines_)
        if (e.id == h.id) return !e.dead;
    return false;
}

// ---------------------------------------------------------------------------
// World: invocations by name

void World::AddInvoke(Component& owner, std::string method, float delay, float repeat) {
    // A negative delay counts as zero, and a repeat of zero or less makes a single call.
    invokes_.push_back(
        {&owner, owner.weak_from_this(), std::move(method), Time::time() + std::max(0.0f, delay), repeat, false});
}

// Just marks the entries, as the call may come from a method that RunInvokes is running; that loop
// erases them at its end. An empty name matches all of the owner's invokes.
void World::CancelInvokes(const Component& owner, std::string_view method) {
    for (auto& e : invokes_)
        if (e.owner == &owner && (method.empty() || e.method == method)) e.cancelled = true;
}

bool World::IsInvoking(const Component& owner, std::string_view method) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && e.owner == &owner && (method.empty() || e.method == method)) return true;
    return false;
}

// Invokes added by a called method lie beyond n and wait for the next frame, even with zero delay.
void World::RunInvokes() {
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        if (invokes_[i].ownerAlive.expired() || invokes_[i].owner->destroyed_) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (Time::time() < invokes_[i].at) continue;
        Component* owner = invokes_[i].owner;
        if (!owner->object().activeInHierarchy()) continue;
        // Copied because the called method may add invokes and reallocate the vector.
        const std::string method = invokes_[i].method;
        // Counts from the due time, not from now, so lateness does not add up: due at 1.0 with
        // repeat 0.5 and called at 1.02, the next call is due at 1.5. After a long gap it catches
        // up by one call per frame.
        if (invokes_[i].repeat > 0) invokes_[i].at += invokes_[i].repeat;
        else invokes_[i].cancelled = true;
        if (!owner->CallMethod(method))
            Log::Once(LogLevel::Warning, "invoke:" + owner->Type().name + "." + method,
                      "Trying to Invoke method: " + owner->Type().name + "." + method + " couldn't be called.");
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
}

// ---------------------------------------------------------------------------
// Time

float Time::deltaTime() {
    // Hooks can use the same call in both places: inside a physics step it gives the fixed step,
    // elsewhere the scaled frame time.
    const Engine& e = Engine::Get();
    return e.inStep_ ? e.config_.fixedDeltaTime : e.delta_;
}
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDelta_; }
float Time::fixedDeltaTime() { return Engine::Get().config_.fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
    // The negated comparison also rejects NaN. PhysicsSteps divides by this value, so it must stay
    // well above zero.
    if (!(s > 0.0001f) || !std::isfinite(s)) {
        Log::Error("Fixed time step must be a positive number");
        return;
    }
    Engine::Get().config_.fixedDeltaTime = s;
}
// Without an engine the time is 0, so World can queue and flush destructions with none present.
float Time::time() {
    if (!Engine::Exists()) return 0;
    const Engine& e = Engine::Get();
    return static_cast<float>(e.inStep_ ? e.fixedTime_ : e.time_);
}
float Time::unscaledTime() { return Engine::Exists() ? static_cast<float>(Engine::Get().unscaledTime_) : 0.0f; }
float Time::fixedTime() { return static_cast<float>(Engine::Get().fixedTime_); }
float Time::timeScale() { return Engine::Get().timeScale_; }
void Time::SetTimeScale(float s) {
    // Zero is allowed and pauses the game: delta_ becomes 0 and physics gains no time, while
    // frames and unscaled time go on.
    if (!std::isfinite(s) || s < 0) {
        Log::Error("Time scale must be zero or positive");
        return;
    }
    Engine::Get().timeScale_ = s;
}
uint64_t Time::frameCount() { return Engine::Exists() ? Engine::Get().frameCount_ : 0; }
bool Time::inPhysicsStep() { return Engine::Get().inStep_; }
int Time::targetFrameRate() { return Engine::Get().targetFrameRate_; }
void Time::SetTargetFrameRate(int fps) { Engine::Get().targetFrameRate_ = fps; }

// ---------------------------------------------------------------------------
// Engine

Engine::Engine(EngineConfig config) : config_(config) {
    if (gEngine) Log::Error("A second engine was created; the first one stays current");
    else gEngine = this;
    MainThread::SetMainThread();
    world_ = std::make_unique<World>();
    lastFrame_ = std::chrono::steady_clock::now();
}

Engine::~Engine() {
    // Components' OnDestroyed may still use the world and the subsystems.
    world_->Shutdown();
    // The world goes first, while the subsystems and Engine::Get() still work for its hooks.
    // Subsystems then go in reverse order of adding, so a later one may rely on an earlier one to
    // the end.
    world_.reset();
    while (!subsystems_.empty()) subsystems_.pop_back();
    MainThread::Pump();
    if (gEngine == this) gEngine = nullptr;
}

Engine& Engine::Get() { return *gEngine; }
bool Engine::Exists() { return gEngine != nullptr; }

void Engine::AddSubsystem(std::unique_ptr<Subsystem> s) { subsystems_.push_back(std::move(s)); }

// Saves up frame time and spends it in fixed steps. With a step of 0.02 and a delta of 0.05, two
// steps run and 0.01 is carried over to the next frame.
void Engine::PhysicsSteps() {
    const float step = config_.fixedDeltaTime;
    accumulator_ += delta_;
    // Limits the work of one frame: a maximum delta of 0.25 and a step of 0.1 allow ceil(2.5) = 3
    // steps.
    const int maxSteps = std::max(1, static_cast<int>(std::ceil(config_.maximumDeltaTime / step)));
    int steps = 0;
    // The small tolerance lets a step run when rounding has left the sum a hair short of it.
    while (accumulator_ + 1e-7 >= step && steps < maxSteps) {
        inStep_ = true;
        world_->RunStarts();
        world_->RunPass(World::Hook::PhysicsStep);
        for (auto& s : subsystems_) s->PhysicsStep(step);
        world_->ResumeRoutines(WaitKind::PhysicsStep);
        world_->FlushDestroyed();
        // Advanced after the hooks, so they read the time at which the step begins.
        fixedTime_ += step;
        accumulator_ -= step;
        inStep_ = false;
        ++steps;
    }
    // At the cap, whole steps still owed are dropped and the fraction is kept; otherwise a slow
    // stretch would leave a growing backlog.
    if (steps == maxSteps && accumulator_ >= step) accumulator_ = std::fmod(accumulator_, step);
}

void Engine::Frame(float realSeconds) {
    inFrame_ = true;
    unscaledDelta_ = config_.headless ? config_.frameLength : std::max(0.0f, realSeconds);
    unscaledTime_ += unscaledDelta_;
    // Clamped before scaling: a 2 s hitch with a maximum of 0.25 and a time scale of 2 gives 0.5.
    // Unscaled time keeps the full 2 s.
    delta_ = std::min(unscaledDelta_, config_.maximumDeltaTime) * timeScale_;

    for (auto& s : subsystems_) s->BeginFrame();
    // Headless runs are deterministic: the tasks of the last frame hand back their results
    // now, in the order they were started, however long the workers took.
    if (config_.headless) ThreadPool::Shared().WaitIdle();
    MainThread::Pump();
    PhysicsSteps();

    // Advanced after the physics steps, so BeginFrame and the pumped tasks still read the previous
    // frame's time.
    time_ += delta_;
    // Comes before the Frame pass because that pass skips components that have not started.
    world_->RunStarts();
    world_->RunPass(World::Hook::Frame);
    world_->ResumeRoutines(WaitKind::NextFrame);
    world_->RunInvokes();
    world_->RunPass(World::Hook::LateFrame);
    for (auto& s : subsystems_) s->LateFrame();
    for (auto& s : subsystems_) s->Render();
    world_->ResumeRoutines(WaitKind::EndOfFrame);
    for (auto& s : subsystems_) s->EndFrame();
    world_->FlushDestroyed();
    ++frameCount_;
    inFrame_ = false;
    // Actions run with inFrame_ already false, after the flush. The list is moved out first, so an
    // action queued by another one waits for the end of the next frame.
    auto actions = std::move(endOfFrameActions_);
    endOfFrameActions_.clear();
    for (auto& a : actions) a();
}

// Headless frames have a fixed length and no sleep, so they run as fast as the machine allows.
void Engine::Tick() {
    if (config_.headless) {
        Frame(config_.frameLength);
        return;
    }
    using clock = std::chrono::steady_clock;
    const auto now = clock::now();
    const float dt = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    Frame(dt);
    if (targetFrameRate_ > 0) {
        // Measured from the start of the frame, so work counts towards it: at 50 fps, 12 ms of
        // work leaves 8 ms of sleep. A frame that is already late does not sleep.
        const auto next =
            now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate_));
        std::this_thread::sleep_until(next);
    }
}

void Engine::RunFrames(uint64_t n) {
    for (uint64_t i = 0; i < n && !quit_; ++i) Tick();
}

// A negative duration means 10 seconds when headless, and otherwise running until quit_ is set.
void Engine::Run(double seconds) {
    if (config_.headless) {
        if (seconds < 0) seconds = 10;
        // Rounded, so that 2 s at a frame length of 0.02 gives 100 frames even if the division
        // falls just short.
        RunFrames(static_cast<uint64_t>(std::llround(seconds / config_.frameLength)));
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // Restarted here so that time spent between construction and this call does not count in the
    // first frame.
    lastFrame_ = start;
    while (!quit_) {
        Tick();
        if (seconds >= 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
            break;
    }
}

// Acts on changes only. The state is stored first, so a handler repeating the same notice has no
// effect; components hear of it before the event's listeners.
void Engine::NotifyAppPaused(bool paused) {
    if (appPaused_ == paused) return;
    appPaused_ = paused;
    world_->BroadcastAppPaused(paused);
    onAppPaused.Raise(paused);
}

void Engine::NotifyAppFocused(bool focused) {
    if (appFocused_ == focused) return;
    appFocused_ = focused;
    world_->BroadcastAppFocused(focused);
    onAppFocused.Raise(focused);
}

}  // namespace rw
