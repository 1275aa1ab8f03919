/*
 * Delivers a drivetrain payload to methods found by name at run time, so the stages need no direct
 * calls to each other. Invoke resolves a listener on its first use and then calls through the
 * cached entry.
 */
#include "vehicle/Vehicle/ZEVO_Event_Output.hpp"

#include <any>

#include "engine/core/Log.hpp"

void ZEVO_Event_Output::Listener::Reflect(rw::TypeBuilder<Listener>& t) {
    t.Field("target", &Listener::target);
    t.Field("method", &Listener::method);
}

void ZEVO_Event_Output::Reflect(rw::TypeBuilder<ZEVO_Event_Output>& t) {
    t.Field("listeners", &ZEVO_Event_Output::listeners);
}

void ZEVO_Event_Output::AddListener(rw::Component* target, std::string method) {
    Listener l;
    l.target = target;
    l.method = std::move(method);
    listeners.push_back(std::move(l));
}

int ZEVO_Event_Output::GetPersistentEventCount() const {
    int n = 0;
    for (const auto& l : listeners)
        if (l.target) ++n;
    return n;
}

void ZEVO_Event_Output::Invoke(const ZEVO_Output& output) {
    if (listeners.empty()) return;
    // Eight bytes: std::any keeps it inline, so a call allocates nothing.
    const std::any arg(output);
    for (auto& l : listeners) {
        rw::Component* target = l.target.Get();
        if (!target) continue;
        // The cache is keyed by the target alone. A failed lookup is cached too, so the name
        // search is not repeated on each call.
        if (l.resolvedFor != target) {
            l.resolvedFor = target;
            l.owner = nullptr;
            l.call = target->Type().FindMethod(l.method, &l.owner);
            if (!l.call && !l.reported) {
                l.reported = true;
                rw::Log::Error("ZEVO_Event_Output: listener " + target->ToString() + " has no method \"" + l.method +
                               "\" taking a ZEVO_Output; the listener is skipped");
            }
        }
        if (!l.call || !l.owner) continue;
        // The target pointer is first converted to the type that FindMethod reported as the
        // method's owner.
        l.call->call(l.owner->cast(target), arg);
    }
}
