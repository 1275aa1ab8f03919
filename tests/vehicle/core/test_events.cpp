// The package's static events.
#include <vector>

#include "VehicleCoreTest.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"

using namespace vehicletest;

// Raises the package's static events first with nobody listening and then with subscribers, and
// checks what reaches them and that nothing is logged. A raise calls only who is subscribed at
// that moment, so the earlier "text" is not delivered later.
TEST(ZEVOEventsTest, RaisingWithoutSubscribersDoesNothingAndNeverLogs) {
    rw::LogCapture log;
    ZEVO_Events::Event_OnZEVOSpawned(nullptr);
    ZEVO_Events::Event_OnBehaviorChanged();
    ZEVO_Events::Event_OnZEVOUIInformer("text");
    EXPECT_TRUE(log.Lines().empty());
    int calls = 0;
    rw::ScopedSubscription s(ZEVO_Events::OnZEVOUIInformer, [&](const std::string& t) { calls += t == "hi"; });
    ZEVO_Events::Event_OnZEVOUIInformer("hi");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ZEVOEventsTest, RaiseRunsOverASnapshotOfSubscribers) {
    // The ids are captured by reference and read when the event is raised, by which time second
    // holds the id assigned further down.
    std::vector<int> order;
    rw::SubscriptionId second = 0;
    rw::SubscriptionId late = 0;
    const rw::SubscriptionId first = ZEVO_Events::OnBehaviorChanged.Subscribe([&] {
        order.push_back(1);
        ZEVO_Events::OnBehaviorChanged.Unsubscribe(second);  // removed before its turn: skipped
        late = ZEVO_Events::OnBehaviorChanged.Subscribe([&] { order.push_back(3); });  // next raise only
    });
    second = ZEVO_Events::OnBehaviorChanged.Subscribe([&] { order.push_back(2); });
    ZEVO_Events::Event_OnBehaviorChanged();
    EXPECT_EQ(order, (std::vector<int>{1}));
    // Were it left in, the next raise would push 1 again and overwrite late, losing the id needed
    // to remove that subscriber.
    ZEVO_Events::OnBehaviorChanged.Unsubscribe(first);
    ZEVO_Events::Event_OnBehaviorChanged();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    ZEVO_Events::OnBehaviorChanged.Unsubscribe(late);
}
