// The event that carries one ZEVO_Output from a drivetrain stage to the next.
//
// Its listeners are authored data of the vehicle template, not code: each is a
// target component and the name of one of its registered methods taking a
// ZEVO_Output, for example
//   "outputEvent": {"listeners": [{"target": "Clutch:ZEVO_Clutch", "method": "ReceiveOutput"}]}
// Invoke calls the listeners synchronously in their stored order. The method
// of each listener is looked up once and cached while the target stays the same;
// a listener whose target is gone is skipped, one whose method is unknown is
// reported once and skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "vehicle/Vehicle/ZEVO_Output.hpp"

class ZEVO_Event_Output {
public:
    struct Listener {
        rw::Ref<rw::Component> target;
        std::string method;
        static void Reflect(rw::TypeBuilder<Listener>& t);

        // Cache of the resolved call (not authored).
        const rw::Component* resolvedFor = nullptr;
        const rw::MethodInfo* call = nullptr;
        const rw::TypeInfo* owner = nullptr;
        bool reported = false;
    };

    std::vector<Listener> listeners;

    // Calls every listener in stored order with the payload.
    void Invoke(const ZEVO_Output& output);
    // Appends a listener (for vehicles put together in code).
    void AddListener(rw::Component* target, std::string method);
    void RemoveAllListeners() { listeners.clear(); }
    // Number of listeners whose target still exists.
    int GetPersistentEventCount() const;

    static void Reflect(rw::TypeBuilder<ZEVO_Event_Output>& t);
};
