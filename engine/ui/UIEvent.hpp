// Events of the UI widgets (a button's click, a slider's value change...).
//
// An event holds two kinds of listeners:
//   - authored calls, loaded from JSON: a target object, an optional component
//     type, a method name and an optional fixed argument; the method is
//     invoked by name through the type's method table;
//   - listeners added in code with AddListener (removed by RemoveListener or
//     RemoveAllListeners, which leaves the authored calls alone).
// Invoke runs the authored calls first, then the code listeners, each in the
// order they were added, over a snapshot (a listener may add or remove others).
//
// JSON: an array of calls
//   [{"target": "Path/To/Object", "component": "TypeName", "method": "Name",
//     "argument": 3 | 2.5 | "text" | true, "objectArgument": "Path[:TypeName]"}]
// "component" is optional (without it every component of the target that has
// the method receives it); without "argument" and "objectArgument" the
// method receives the event's own value (the slider value, the entered text).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace rw {

// One authored listener.
struct PersistentCall {
    Ref<SceneObject> target;
    std::string component;  // type name; empty: every component of the target
    std::string method;
    Json argument;                   // null: pass the event's value
    Ref<Object> objectArgument;      // a scene object or component passed as the argument
    std::string objectArgumentPath;  // as authored, for saving when the target is gone

    // Calls the method; `eventArg` is the event's value (empty for events without one).
    void Invoke(const std::any& eventArg) const;
};

using ListenerId = uint64_t;

template <class... Args>
class UIEvent {
    static_assert(sizeof...(Args) <= 1, "UI events carry at most one value");

public:
    using Listener = std::function<void(Args...)>;

    std::vector<PersistentCall> persistentCalls;

    // Adds a code listener; returns an id for RemoveListener.
    ListenerId AddListener(Listener l) {
        listeners_.push_back({++nextId_, std::move(l)});
        return nextId_;
    }
    // Removes one code listener.
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    // Removes every listener added in code; the authored calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    int persistentCallCount() const { return static_cast<int>(persistentCalls.size()); }

    // Runs the authored calls, then the code listeners.
    void Invoke(Args... args) const {
        std::any value;
        if constexpr (sizeof...(Args) == 1) value = std::any(std::decay_t<Args>(args)...);
        const auto calls = persistentCalls;
        for (const auto& c : calls) c.Invoke(value);
        const auto snapshot = listeners_;
        for (const auto& e : snapshot) {
            bool stillThere = false;
            for (const auto& cur : listeners_) stillThere |= cur.id == e.id;
            if (stillThere && e.fn) e.fn(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
};

using ButtonClickedEvent = UIEvent<>;

template <>
struct Codec<PersistentCall> {
    static bool Read(const Json& j, PersistentCall& c, LoadContext& ctx);
    static Json Write(const PersistentCall& c, SaveContext& ctx);
};

template <class... Args>
struct Codec<UIEvent<Args...>> {
    static bool Read(const Json& j, UIEvent<Args...>& e, LoadContext& ctx) {
        return ReadValue(j, e.persistentCalls, ctx);
    }
    static Json Write(const UIEvent<Args...>& e, SaveContext& ctx) { return WriteValue(e.persistentCalls, ctx); }
};

}  // namespace rw
