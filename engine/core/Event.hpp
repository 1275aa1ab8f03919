#pragma once
// Multicast events: subscribe handlers (optionally tagged with an owner), raise
// them in subscription order. Safe to use from several threads and as a static.
//
// Raise semantics: Raise calls the handlers subscribed when it started, in
// subscription order. A handler subscribed during a raise is first called by a
// later raise. A handler unsubscribed before its turn (by an earlier handler of
// the same raise, or by another thread) is skipped. The lock is never held
// while a handler runs, so handlers may subscribe, unsubscribe or raise freely.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace rw {

using SubscriptionId = std::uint64_t;  // 0 is never a valid id

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler; returns its id (unique for this event).
    SubscriptionId Subscribe(Handler handler) { return Subscribe(nullptr, std::move(handler)); }

    // Adds a handler belonging to owner (removable with UnsubscribeOwner).
    SubscriptionId Subscribe(const void* owner, Handler handler) {
        if (!handler) return 0;
        auto entry = std::make_shared<Entry>();
        entry->owner = owner;
        entry->handler = std::move(handler);
        std::lock_guard<std::mutex> lock(mutex_);
        entry->id = ++lastId_;
        entries_.push_back(std::move(entry));
        return lastId_;
    }

    // Removes the handler with this id (nothing when unknown).
    void Unsubscribe(SubscriptionId id) {
        std::lock_guard<std::mutex> lock(mutex_);
        RemoveIf([id](const Entry& e) { return e.id == id; });
    }

    // Removes every handler of owner.
    void UnsubscribeOwner(const void* owner) {
        if (owner == nullptr) return;
        std::lock_guard<std::mutex> lock(mutex_);
        RemoveIf([owner](const Entry& e) { return e.owner == owner; });
    }

    // Calls the handlers (see the raise semantics above).
    void Raise(Args... args) {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (entries_.empty()) return;
            snapshot = entries_;
        }
        for (const auto& e : snapshot) {
            if (e->alive.load(std::memory_order_acquire)) e->handler(args...);
        }
    }

    // Number of handlers.
    size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_.size();
    }

    bool Empty() const { return Count() == 0; }

    // Removes every handler.
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& e : entries_) e->alive.store(false, std::memory_order_release);
        entries_.clear();
    }

private:
    struct Entry {
        SubscriptionId id = 0;
        const void* owner = nullptr;
        Handler handler;
        std::atomic<bool> alive{true};
    };

    template <class Pred>
    void RemoveIf(Pred pred) {
        auto it = std::remove_if(entries_.begin(), entries_.end(), [&](const std::shared_ptr<Entry>& e) {
            if (!pred(*e)) return false;
            e->alive.store(false, std::memory_order_release);
            return true;
        });
        entries_.erase(it, entries_.end());
    }

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    SubscriptionId lastId_ = 0;
};

// Unsubscribes on destruction. The event must outlive the subscription.
class ScopedSubscription {
public:
    ScopedSubscription() = default;

    template <class... Args>
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : ScopedSubscription(event, event.Subscribe(std::move(handler))) {}

    template <class... Args>
    ScopedSubscription(Event<Args...>& event, SubscriptionId id)
        : unsubscribe_([&event, id] { event.Unsubscribe(id); }), id_(id) {}

    ScopedSubscription(ScopedSubscription&& o) noexcept
        : unsubscribe_(std::move(o.unsubscribe_)), id_(std::exchange(o.id_, 0)) {
        o.unsubscribe_ = nullptr;
    }
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            unsubscribe_ = std::move(o.unsubscribe_);
            o.unsubscribe_ = nullptr;
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { Reset(); }

    // Unsubscribes now.
    void Reset() {
        if (unsubscribe_) unsubscribe_();
        unsubscribe_ = nullptr;
        id_ = 0;
    }

    SubscriptionId Id() const { return id_; }

private:
    std::function<void()> unsubscribe_;
    SubscriptionId id_ = 0;
};

}  // namespace rw
