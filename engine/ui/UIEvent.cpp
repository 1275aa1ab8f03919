/*
 * Runs, loads and saves the authored calls of UI events. Invoke picks the argument and calls a
 * method by name on the target; the codec maps a call to a JSON object and back, keeping the
 * authored object path next to the resolved reference.
 */
#include "engine/ui/UIEvent.hpp"

#include "engine/core/Log.hpp"

namespace rw {

void PersistentCall::Invoke(const std::any& eventArg) const {
    SceneObject* t = target.Get();
    if (!t || method.empty()) return;
    // The event's value is the fallback. A fixed argument wins over it and over an object
    // argument; the JSON type decides what is passed, so 3 arrives as an int and 2.5 as a float.
    std::any arg = eventArg;
    if (argument.is_boolean()) arg = argument.get<bool>();
    else if (argument.is_number_integer() || argument.is_number_unsigned()) arg = argument.get<int>();
    else if (argument.is_number_float()) arg = argument.get<float>();
    else if (argument.is_string()) arg = argument.get<std::string>();
    else if (!objectArgumentPath.empty()) arg = static_cast<Object*>(objectArgument.Get());

    int receivers = 0;
    if (!component.empty()) {
        if (Component* c = t->GetComponent(component)) receivers = c->CallMethod(method, arg) ? 1 : 0;
    } else {
        receivers = t->SendMessage(method, arg);
    }
    // The key is built from target name, component and method, so a broken call on a slider does
    // not log again with each change.
    if (receivers == 0)
        Log::Once(LogLevel::Warning, "ui-call:" + t->name() + ":" + component + ":" + method,
                  "UI event: no component of " + t->name() + (component.empty() ? "" : " (" + component + ")") +
                      " has a method " + method);
}

// Fails for anything but an object and for a call without a method. A missing target is accepted
// here, and Invoke then does nothing.
bool Codec<PersistentCall>::Read(const Json& j, PersistentCall& c, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Expected("an object {\"target\", \"method\"}", j);
        return false;
    }
    // Read in place: references are resolved later through pointers into `c`.
    c = PersistentCall{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // Push and Pop must stay paired around each key, so no branch in between leaves the loop.
        ctx.Push(key);
        if (key == "target") {
            ReadValue(v, c.target, ctx);
        } else if (key == "component") {
            ReadValue(v, c.component, ctx);
        } else if (key == "method") {
            ReadValue(v, c.method, ctx);
        } else if (key == "argument") {
            if (v.is_primitive()) c.argument = v;
            else ctx.Expected("a number, string or true/false", v);
        } else if (key == "objectArgument") {
            if (v.is_string()) {
                c.objectArgumentPath = v.get<std::string>();
                // "Path:Type" picks a component, a plain path the object itself.
                const TypeInfo* want =
                    c.objectArgumentPath.find(':') != std::string::npos ? &Component::StaticType() : nullptr;
                Ref<Object>* slot = &c.objectArgument;
                // The reference may be filled in later through slot, so the call must not move in
                // memory before then.
                detail::ReadRef(v, ctx, want, [slot](Object* o) { *slot = Ref<Object>(o); });
            } else if (!v.is_null()) {
                ctx.Expected("a reference path (string)", v);
            }
        } else if (!key.starts_with("$") && key != "comment") {
            // Keys starting with "$" and the key "comment" are passed over without a warning.
            ctx.Warn("unknown field, ignored");
        }
        ctx.Pop();
    }
    if (c.method.empty()) {
        ctx.Expected("a \"method\" name", j);
        return false;
    }
    return true;
}

// Empty optional fields are left out; Read restores them as defaults.
Json Codec<PersistentCall>::Write(const PersistentCall& c, SaveContext& ctx) {
    Json out = Json::object();
    out["target"] = WriteValue(c.target, ctx);
    if (!c.component.empty()) out["component"] = c.component;
    out["method"] = c.method;
    if (!c.argument.is_null()) out["argument"] = c.argument;
    if (!c.objectArgumentPath.empty()) {
        Json p = detail::WriteRef(c.objectArgument.Get(), ctx);
        // If the object can't be written as a reference, the authored path is saved, so the link
        // survives a load and save.
        out["objectArgument"] = p.is_null() ? Json(c.objectArgumentPath) : p;
    }
    return out;
}

}  // namespace rw
