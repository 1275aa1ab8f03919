/*
 * Carries work from any thread to a pool of workers and carries the results back to the main
 * thread. A pool job runs the task's function and calls Finish, which marks the task done, wakes
 * waiters and posts its continuations to the main queue, where they stay until Pump runs them.
 * Posts and tasks draw numbers from one counter, and Pump sorts by them, so worker timing does not
 * decide the order within a batch. The main queue, each task and each pool have their own mutex,
 * and jobs and callbacks run with none of these held.
 */
#include "Tasks.hpp"

#include "Log.hpp"

#include <algorithm>
#include <cstdlib>

namespace rw {

// ---- MainThread -------------------------------------------------------------

namespace {

struct MainQueue {
    std::mutex mutex;
    std::vector<std::pair<uint64_t, std::function<void()>>> items;  // by sequence number when pumped
    uint64_t next = 0;  // the next sequence number (tasks take theirs when started)
    std::thread::id mainId = std::this_thread::get_id();
};

MainQueue& Queue() {
    // Never destroyed: workers may still post while the process exits.
    static MainQueue* q = new MainQueue();
    return *q;
}

// The queue is created during static initialisation, on the starting thread.
[[maybe_unused]] const bool kMainQueueCreated = (Queue(), true);

// A task draws its number at construction. If it gets 7 and a plain Post then gets 8, the task's
// continuation runs first when both are in one batch, even if it was queued later.
uint64_t NextSequence() {
    MainQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.next++;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    // Calling an empty std::function would throw, so empty work is dropped here and uses up no
    // number.
    if (!work) return;
    MainQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.items.emplace_back(q.next++, std::move(work));
}

void MainThread::PostNumbered(uint64_t seq, std::function<void()> work) {
    if (!work) return;
    MainQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.items.emplace_back(seq, std::move(work));
}

size_t MainThread::Pump() {
    MainQueue& q = Queue();
    std::vector<std::pair<uint64_t, std::function<void()>>> batch;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // Taking the whole list lets items run without the lock, so an item can itself call Post.
        // What it posts lands in the emptied list and waits for the next pump.
        batch.swap(q.items);
    }
    // Continuations of one task share a number; the stable sort keeps them in the order they were
    // queued. Sorting covers this batch only: a slow task with a lower number still comes in a
    // later pump.
    std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [seq, item] : batch) {
        // Caught per item, so one failure does not lose the rest of the batch. The returned count
        // includes items that threw.
        try {
            item();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread work failed: ") + e.what());
        } catch (...) {
            Log::Error("Main-thread work failed: unknown exception");
        }
    }
    return batch.size();
}

bool MainThread::IsMainThread() {
    MainQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.mainId == std::this_thread::get_id();
}

void MainThread::SetMainThread() {
    MainQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.mainId = std::this_thread::get_id();
}

size_t MainThread::Pending() {
    MainQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.items.size();
}

// ---- TaskBase ---------------------------------------------------------------

TaskBase::TaskBase(CancellationToken token) : token_(std::move(token)), seq_(NextSequence()) {}

bool TaskBase::IsDone() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

// Follows the token while the task is pending, then keeps the value stored by Finish: cancelling
// after completion does not change the answer.
bool TaskBase::IsCancelled() const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (done_) return cancelled_;
    }
    return token_.IsCancelled();
}

bool TaskBase::Failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

std::string TaskBase::Error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

// Being done does not mean that continuations have run; those still need a Pump.
void TaskBase::Wait() const {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [&] { return done_; });
}

// The done_ check and the push share one lock with Finish, so a continuation is either picked up
// by Finish or posted here, never lost or posted twice.
void TaskBase::AddContinuation(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!done_) {
            continuations_.push_back(std::move(fn));
            return;
        }
    }
    MainThread::PostNumbered(seq_, std::move(fn));
}

void TaskBase::Finish(bool cancelled, bool failed, std::string error) {
    std::vector<std::function<void()>> later;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        cancelled_ = cancelled;
        failed_ = failed;
        error_ = std::move(error);
        // Continuations added through ContinueOnMain hold a shared_ptr to this task. Moving them
        // out ends that cycle, so a finished task can be freed once they have run.
        later.swap(continuations_);
    }
    cv_.notify_all();
    for (auto& fn : later) MainThread::PostNumbered(seq_, std::move(fn));
}

// ---- ThreadPool -------------------------------------------------------------

ThreadPool::ThreadPool(size_t workers) {
    if (workers == 0) {
        const unsigned hw = std::thread::hardware_concurrency();
        // With 8 hardware threads this gives 7 workers. hardware_concurrency may return 0 when the
        // count is unknown, which gives 1.
        workers = hw > 1 ? hw - 1 : 1;
    }
    workerCount_ = workers;
}

ThreadPool::~ThreadPool() { Shutdown(); }

ThreadPool& ThreadPool::Shared() {
    // Never destroyed (tasks may still be queued while statics are torn down);
    // its workers are joined by an exit handler instead.
    static ThreadPool* pool = [] {
        auto* p = new ThreadPool();
        std::atexit([] {
            ThreadPool& s = Shared();
            s.Shutdown();
            std::lock_guard<std::mutex> lock(s.mutex_);
            s.finalShutdown_ = true;
        });
        return p;
    }();
    return *pool;
}

void ThreadPool::SetRunInline(bool inlineRun) { inline_.store(inlineRun); }

size_t ThreadPool::Queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken jobs keep their slots until the queue drains: with 5 slots and head_ at 2, 3 are still
    // queued.
    return queue_.size() - head_;
}

void ThreadPool::ReportFailure(const char* what) { Log::Error(std::string("Background task failed: ") + what); }

void ThreadPool::Enqueue(Job job) {
    bool runHere = inline_.load();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (finalShutdown_) runHere = true;  // the process is exiting: no more workers
        if (!runHere) {
            queue_.push_back(std::move(job));
            // True on first use and again after Shutdown, so stopping_ has to be cleared before
            // the new workers look at it.
            if (workers_.empty()) {
                stopping_ = false;
                workers_.reserve(workerCount_);
                for (size_t i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { WorkerLoop(); });
            }
        }
    }
    if (runHere) {
        // Runs outside the lock, so the job may enqueue further jobs. It finishes before Enqueue
        // returns and is not counted in running_.
        job(true);
        return;
    }
    cv_.notify_one();
}

void ThreadPool::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            cv_.wait(lock, [&] { return stopping_ || head_ < queue_.size(); });
            if (head_ == queue_.size()) return;  // stopping with nothing left
            if (stopping_) return;
            job = TakeJobLocked();
        }
        job(true);
        std::lock_guard<std::mutex> lock(mutex_);
        EndJobLocked();
    }
}

// Advancing head_ avoids shifting the vector; taking the last of 3 jobs moves head_ from 2 to 3,
// which clears the queue and resets it to 0. The job counts as running under the same lock, so
// WaitIdle never sees it as neither queued nor running.
ThreadPool::Job ThreadPool::TakeJobLocked() {
    Job job = std::move(queue_[head_++]);
    if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
    }
    ++running_;
    return job;
}

void ThreadPool::EndJobLocked() {
    --running_;
    if (running_ == 0 && head_ == queue_.size()) idle_.notify_all();
}

void ThreadPool::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (const auto& w : workers_)
        if (w.get_id() == std::this_thread::get_id()) return;  // a task waiting for itself would never end
    // Rather than wait for a worker to wake up, run what none has taken yet here
    // (as the inline mode does), then wait for the ones already running.
    while (head_ < queue_.size() && !stopping_) {
        Job job = TakeJobLocked();
        // The job needs the lock free: it may enqueue more work, and workers take and end their
        // jobs under it. Jobs added meanwhile are picked up by the loop condition.
        lock.unlock();
        job(true);
        lock.lock();
        EndJobLocked();
    }
    // The empty-workers case returns at once when no worker was ever started, and lets a waiter go
    // after Shutdown has taken the threads.
    idle_.wait(lock, [&] { return (running_ == 0 && head_ == queue_.size()) || workers_.empty(); });
}

void ThreadPool::Shutdown() {
    std::vector<std::thread> workers;
    std::vector<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A worker cannot join itself, so this is checked before any state changes and the pool
        // keeps running.
        for (const auto& w : workers_) {
            if (w.get_id() == std::this_thread::get_id()) {
                Log::Error("ThreadPool::Shutdown called from one of its own tasks; ignored");
                return;
            }
        }
        stopping_ = true;
        workers.swap(workers_);
        for (size_t i = head_; i < queue_.size(); ++i) dropped.push_back(std::move(queue_[i]));
        queue_.clear();
        head_ = 0;
    }
    cv_.notify_all();
    // Joined without the lock, because a worker needs mutex_ to end its current job and leave its
    // loop.
    for (auto& w : workers) w.join();
    // Queued tasks never ran: mark them cancelled and done so nobody waits forever.
    for (auto& job : dropped) job(false);
    idle_.notify_all();
}

}  // namespace rw
