/*
 * Checks the order, lifetime and threading rules of Event. Subscribe returns an id that
 * Unsubscribe takes back, and Raise calls the handlers in the order they were added. Handlers may
 * subscribe, unsubscribe or raise again while a raise is running: new ones wait for the next raise
 * and removed ones are skipped. ScopedSubscription ties a handler to a scope, and the last test
 * runs these calls from several threads.
 */
#include "engine/core/Event.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

using rw::Event;
using rw::ScopedSubscription;
using rw::SubscriptionId;

TEST(Event, RaisesInSubscriptionOrderWithArguments) {
    Event<int, const std::string&> ev;
    std::vector<std::string> calls;
    const SubscriptionId a =
        ev.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + s + std::to_string(n)); });
    const SubscriptionId b =
        ev.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + s + std::to_string(n)); });
    ev.Subscribe([&](int n, const std::string& s) { calls.push_back("c" + s + std::to_string(n)); });
    // 0 is never handed out here, which lets the tests below use it as "no subscription yet".
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    ev.Raise(1, "x");
    ev.Unsubscribe(b);
    ev.Unsubscribe(12345);  // unknown: nothing
    ev.Raise(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"ax1", "bx1", "cx1", "ay2", "cy2"}));
    EXPECT_EQ(ev.Count(), 2u);
    ev.Clear();
    EXPECT_TRUE(ev.Empty());
    ev.Raise(3, "z");
    EXPECT_EQ(calls.size(), 5u);
}

TEST(Event, ChangesDuringRaise) {
    Event<> ev;
    std::vector<std::string> calls;
    // Captured by reference and filled in later, because the handler that removes the victim must
    // be subscribed before it to run first.
    SubscriptionId victim = 0;
    ev.Subscribe([&] {
        calls.push_back("first");
        // The list is cleared between the raises, so this condition holds in both. The second
        // raise adds another "late" handler, but it does not run yet, so "late" still appears
        // once.
        if (calls.size() == 1) ev.Subscribe([&] { calls.push_back("late"); });  // only from the next raise
        ev.Unsubscribe(victim);                                                 // skipped in this raise
    });
    victim = ev.Subscribe([&] { calls.push_back("victim"); });
    ev.Subscribe([&] { calls.push_back("last"); });
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    calls.clear();
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "late"}));
}

TEST(Event, NestedRaiseAndSelfUnsubscribe) {
    Event<int> ev;
    std::vector<int> seen;
    SubscriptionId self = 0;
    self = ev.Subscribe([&](int depth) {
        seen.push_back(depth);
        // The raises nest as 0, 1, 2, and the handler removes itself at the innermost level while
        // two outer raises are still active.
        if (depth < 2) ev.Raise(depth + 1);  // lock not held while handlers run
        else ev.Unsubscribe(self);
    });
    ev.Raise(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(ev.Empty());
}

TEST(Event, UnsubscribeOwnerRemovesOnlyThatOwner) {
    Event<> ev;
    int carA = 0, carB = 0, anon = 0;
    // Owners are told apart by address. Both hold 0, so comparing values would mix them up.
    const int ownerA = 0, ownerB = 0;
    ev.Subscribe(&ownerA, [&] { ++carA; });
    ev.Subscribe(&ownerB, [&] { ++carB; });
    ev.Subscribe(&ownerA, [&] { ++carA; });
    ev.Subscribe([&] { ++anon; });
    ev.UnsubscribeOwner(&ownerA);
    ev.UnsubscribeOwner(nullptr);  // does not remove owner-less handlers
    ev.Raise();
    EXPECT_EQ(carA, 0);
    EXPECT_EQ(carB, 1);
    EXPECT_EQ(anon, 1);
    EXPECT_EQ(ev.Count(), 2u);
}

TEST(Event, ScopedSubscriptionUnsubscribes) {
    Event<int> ev;
    int sum = 0;
    {
        ScopedSubscription s(ev, [&](int v) { sum += v; });
        ev.Raise(2);
        // The move passes on the duty to unsubscribe without touching the handler: the count stays
        // 1 and the sum becomes 2 + 3 = 5.
        ScopedSubscription moved = std::move(s);
        ev.Raise(3);
        EXPECT_EQ(ev.Count(), 1u);
    }
    ev.Raise(100);
    EXPECT_EQ(sum, 5);
    EXPECT_TRUE(ev.Empty());
}

TEST(Event, ConcurrentSubscribeRaiseUnsubscribe) {
    Event<int> ev;
    std::atomic<long> total{0};
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop.load()) ev.Raise(1);
    });
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so each worker can append to its own inner
    // vector without a lock.
    std::vector<std::vector<SubscriptionId>> ids(6);
    for (size_t t = 0; t < ids.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) ids[t].push_back(ev.Subscribe([&](int v) { total += v; }));
            // Removes every second id, leaving 150 of 300 per thread and 900 over all six.
            for (size_t i = 0; i < ids[t].size(); i += 2) ev.Unsubscribe(ids[t][i]);
        });
    for (auto& th : threads) th.join();
    stop = true;
    raiser.join();

    std::set<SubscriptionId> unique;
    for (const auto& v : ids) unique.insert(v.begin(), v.end());
    EXPECT_EQ(unique.size(), 6u * 300u);
    EXPECT_EQ(ev.Count(), 6u * 150u);
    // Discards what the raiser thread added. That thread has been joined, so the single raise
    // below gives an exact total.
    total = 0;
    ev.Raise(1);
    EXPECT_EQ(total.load(), 6 * 150);
}
