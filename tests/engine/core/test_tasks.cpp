/*
 * Exercises the worker pool, its task handles, cancellation tokens and the main-thread queue,
 * alone and under a headless engine. Work passes from Run to a worker, the outcome stays in the
 * shared Task, and continuations come back through a queue that the tests empty with
 * MainThread::Pump or by running engine frames. That queue outlives a single test, so the fixture
 * claims the main thread and drains it first. A closed Gate keeps a worker busy, which fixes
 * orders that would otherwise depend on timing.
 */
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Tasks.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using rw::CancellationSource;
using rw::CancellationToken;
using rw::MainThread;
using rw::Task;
using rw::ThreadPool;

namespace {

// Holds a worker until opened.
struct Gate {
    // Set by one thread and polled by another, hence atomic. A Gate serves once, since nothing
    // sets either flag back to false.
    std::atomic<bool> open{false};
    std::atomic<bool> entered{false};
    void Hold() {
        entered = true;
        while (!open.load()) std::this_thread::sleep_for(1ms);
    }
    // Once this returns, the holding task has left the queue and occupies its worker, so on a pool
    // of one worker later tasks have to wait behind it.
    void WaitEntered() const {
        while (!entered.load()) std::this_thread::sleep_for(1ms);
    }
};

class TasksTest : public testing::Test {
protected:
    void SetUp() override {
        // Claimed before the pump, so that leftover callbacks already run on the thread registered
        // as the main one.
        MainThread::SetMainThread();
        MainThread::Pump();  // nothing left over from another test
    }
};

}  // namespace

TEST_F(TasksTest, ResultAndVoidTasks) {
    auto t = ThreadPool::Shared().Run([] { return 6 * 7; });
    EXPECT_EQ(t->Result(), 42);
    EXPECT_TRUE(t->IsDone());
    EXPECT_FALSE(t->IsCancelled());
    EXPECT_FALSE(t->Failed());

    std::atomic<int> sum{0};
    std::vector<std::shared_ptr<Task<void>>> all;
    for (int i = 1; i <= 100; ++i) all.push_back(ThreadPool::Shared().Run([&sum, i] { sum += i; }));
    for (auto& v : all) EXPECT_TRUE(v->Wait(10s));
    // 1 + 2 + ... + 100 = 100 * 101 / 2 = 5050, so a single lost or repeated task changes the sum.
    EXPECT_EQ(sum.load(), 5050);
}

TEST_F(TasksTest, ContinuationRunsOnlyOnPumpOnTheMainThread) {
    ThreadPool pool(2);
    Gate gate;
    auto t = pool.Run([&] {
        gate.Hold();
        return std::string("mesh");
    });
    std::string got;
    std::thread::id ranOn;
    // The gate is still shut, so this continuation is registered before the task can finish. The
    // late one below covers the opposite order.
    t->ContinueOnMain([&](Task<std::string>& done) {
        got = done.Result();
        ranOn = std::this_thread::get_id();
        EXPECT_TRUE(MainThread::IsMainThread());
    });
    gate.open = true;
    t->Wait();
    // Gives a continuation that ran early on a worker time to show itself before the check.
    std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(got.empty());  // not before the pump
    EXPECT_EQ(MainThread::Pump(), 1u);
    EXPECT_EQ(got, "mesh");
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Added after completion: still waits for the next pump.
    int late = 0;
    t->ContinueOnMain([&](Task<std::string>&) { ++late; });
    EXPECT_EQ(late, 0);
    EXPECT_EQ(MainThread::Pump(), 1u);
    EXPECT_EQ(late, 1);
}

TEST_F(TasksTest, PumpRunsOnlyWorkQueuedBeforeIt) {
    int runs = 0;
    MainThread::Post([&] {
        ++runs;
        // Posted while the first pump is running, so it belongs to the second: the pumps return 1,
        // 1 and 0.
        MainThread::Post([&] { ++runs; });
    });
    EXPECT_EQ(MainThread::Pump(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MainThread::Pump(), 1u);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(MainThread::Pump(), 0u);

    // Starts as true, so the check passes only if the thread really wrote its answer; the join
    // makes reading the plain bool free of a race.
    bool onWorker = true;
    std::thread([&] { onWorker = MainThread::IsMainThread(); }).join();
    EXPECT_FALSE(onWorker);
    EXPECT_TRUE(MainThread::IsMainThread());
}

TEST_F(TasksTest, CancelledBeforeStartIsSkipped) {
    ThreadPool pool(1);
    Gate gate;
    // Occupies the only worker, which keeps the next task in the queue until it has been
    // cancelled.
    auto blocker = pool.Run([&] { gate.Hold(); });
    gate.WaitEntered();
    CancellationSource source;
    std::atomic<bool> ran{false};
    auto t = pool.Run(
        [&] {
            ran = true;
            return 1;
        },
        source.Token());
    EXPECT_FALSE(t->IsCancelled());
    source.Cancel();
    EXPECT_TRUE(t->IsCancelled());
    gate.open = true;
    ASSERT_TRUE(t->Wait(10s));
    EXPECT_FALSE(ran.load());
    EXPECT_TRUE(t->IsCancelled());
    EXPECT_FALSE(t->Failed());
    EXPECT_EQ(t->TryResult(), nullptr);
    // A skipped task has no value: TryResult says so with null, while Result gives 0 for an int.
    EXPECT_EQ(t->Result(), 0);
}

TEST_F(TasksTest, CancelledWhileRunningIsReported) {
    CancellationSource source;
    const CancellationToken tok = source.Token();
    std::atomic<int> steps{0};
    auto t = ThreadPool::Shared().Run(
        [tok, &steps] {
            // Cancelling does not interrupt a running body; this loop ends because it polls the
            // token itself.
            while (!tok.IsCancelled()) {
                ++steps;
                std::this_thread::sleep_for(1ms);
            }
        },
        tok);
    while (steps.load() == 0) std::this_thread::sleep_for(1ms);
    source.Cancel();
    ASSERT_TRUE(t->Wait(10s));
    EXPECT_TRUE(t->IsCancelled());
    EXPECT_FALSE(CancellationToken().IsCancelled());
    EXPECT_FALSE(CancellationToken().CanBeCancelled());
}

TEST_F(TasksTest, ExceptionIsLoggedAndMarksFailure) {
    rw::Log::SetQuiet(true);
    // Quiet mode does not hide the error from the capture, which still finds it below.
    rw::LogCapture cap;
    auto t = ThreadPool::Shared().Run([]() -> int { throw std::runtime_error("vertex buffer overflow"); });
    ASSERT_TRUE(t->Wait(10s));
    rw::Log::SetQuiet(false);
    EXPECT_TRUE(t->Failed());
    EXPECT_FALSE(t->IsCancelled());
    EXPECT_EQ(t->Error(), "vertex buffer overflow");
    EXPECT_TRUE(cap.Contains("vertex buffer overflow", rw::LogLevel::Error));
    bool continued = false;
    // Continuations run for failed tasks too, so a callback should ask Failed() before it relies
    // on a result.
    t->ContinueOnMain([&](Task<int>& done) { continued = done.Failed(); });
    MainThread::Pump();
    EXPECT_TRUE(continued);
}

TEST_F(TasksTest, ShutdownFinishesQueuedTasksAsCancelled) {
    auto pool = std::make_unique<ThreadPool>(1);
    Gate gate;
    auto running = pool->Run([&] {
        gate.Hold();
        return 5;
    });
    gate.WaitEntered();
    auto queued = pool->Run([] { return 7; });
    // Shutdown blocks this thread until the running task ends, so another thread has to open the
    // gate; otherwise both would wait for ever.
    std::thread opener([&] {
        std::this_thread::sleep_for(20ms);
        gate.open = true;
    });
    pool->Shutdown();  // waits for the running task, drops the queued one
    opener.join();
    EXPECT_EQ(running->Result(), 5);
    EXPECT_TRUE(queued->IsDone());
    EXPECT_TRUE(queued->IsCancelled());
    // The pool starts again on demand.
    EXPECT_EQ(pool->Run([] { return 9; })->Result(), 9);
    pool.reset();
}

TEST_F(TasksTest, InlineModeRunsOnTheCallingThread) {
    ThreadPool pool(2);
    pool.SetRunInline(true);
    std::thread::id where;
    auto t = pool.Run([&] { where = std::this_thread::get_id(); });
    // Run has already executed the body when it returns, so no Wait is needed.
    EXPECT_TRUE(t->IsDone());
    EXPECT_EQ(where, std::this_thread::get_id());
}

// A headless frame waits for the shared workers: what the tasks started before
// it return is handed back in that frame, in the order the tasks were started,
// however long they took. Without the wait a slow task's result lands in a
// frame that depends on the machine's load.
TEST_F(TasksTest, HeadlessFramesTakeEveryResultAtTheNextFrameInStartOrder) {
    rw::Engine engine(rw::EngineConfig{.headless = true});
    std::vector<int> order;
    auto slow = ThreadPool::Shared().Run([] {
        std::this_thread::sleep_for(60ms);
        return 1;
    });
    auto quick = ThreadPool::Shared().Run([] { return 2; });
    // The slow task ends about 60 ms after the quick one, yet its result must come first because
    // it was started first.
    slow->ContinueOnMain([&](Task<int>& t) { order.push_back(t.Result()); });
    quick->ContinueOnMain([&](Task<int>& t) { order.push_back(t.Result()); });
    engine.RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // A plain post made after a task was started runs after that task's result.
    auto again = ThreadPool::Shared().Run([] {
        std::this_thread::sleep_for(20ms);
        return 3;
    });
    again->ContinueOnMain([&](Task<int>& t) { order.push_back(t.Result()); });
    MainThread::Post([&] { order.push_back(4); });
    engine.RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}
