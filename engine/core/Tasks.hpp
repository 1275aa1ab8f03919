#pragma once
// Cancellation, the main-thread queue and the worker pool.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace rw {

// A read-only view of a cancellation source; the default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancelled() const { return state_ && state_->load(std::memory_order_acquire); }
    // False for the default token, which nothing can cancel.
    bool CanBeCancelled() const { return static_cast<bool>(state_); }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<std::atomic<bool>> s) : state_(std::move(s)) {}
    std::shared_ptr<std::atomic<bool>> state_;
};

// Cancels the tokens it hands out. Copies share the same state.
class CancellationSource {
public:
    CancellationSource() : state_(std::make_shared<std::atomic<bool>>(false)) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel() { state_->store(true, std::memory_order_release); }
    bool IsCancelled() const { return state_->load(std::memory_order_acquire); }

private:
    std::shared_ptr<std::atomic<bool>> state_;
};

// Work handed back to the main thread, run once per frame by the engine loop.
class MainThread {
public:
    // Queues work for the main thread (any thread may call it).
    static void Post(std::function<void()> work);
    // Runs the work queued before this call on the calling thread and returns
    // how many items ran; work posted meanwhile waits for the next pump.
    static size_t Pump();
    // True on the thread recorded by SetMainThread (by default the thread that
    // started the process).
    static bool IsMainThread();
    // Records the calling thread as the main thread.
    static void SetMainThread();
    // Number of items waiting.
    static size_t Pending();

private:
    friend class TaskBase;
    // Queues work under a sequence number: a pump runs its items by number, so the
    // results of tasks come back in the order the tasks were started.
    static void PostNumbered(uint64_t seq, std::function<void()> work);
};

class ThreadPool;

// State shared by every task: completion, cancellation and failure.
class TaskBase : public std::enable_shared_from_this<TaskBase> {
public:
    explicit TaskBase(CancellationToken token);
    virtual ~TaskBase() = default;
    TaskBase(const TaskBase&) = delete;
    TaskBase& operator=(const TaskBase&) = delete;

    // True once the function has returned, thrown, or been skipped.
    bool IsDone() const;
    // True when the token was cancelled before or while the task ran.
    bool IsCancelled() const;
    // True when the function threw (the exception was logged).
    bool Failed() const;
    // The exception's message when Failed().
    std::string Error() const;
    // Blocks until done.
    void Wait() const;
    // Blocks until done or the timeout passes; true when done.
    template <class Rep, class Period>
    bool Wait(std::chrono::duration<Rep, Period> timeout) const {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return done_; });
    }
    const CancellationToken& Token() const { return token_; }

protected:
    // Posts work to the main thread once the task is done (at once if it is).
    void AddContinuation(std::function<void()> fn);

private:
    friend class ThreadPool;
    void Finish(bool cancelled, bool failed, std::string error);

    CancellationToken token_;
    uint64_t seq_;  // when the task was started, among everything posted to the main thread
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    bool done_ = false;
    bool cancelled_ = false;
    bool failed_ = false;
    std::string error_;
    std::vector<std::function<void()>> continuations_;
};

template <class R>
class Task : public TaskBase {
public:
    using TaskBase::TaskBase;

    // Runs fn(task) on the main thread (at the next Pump) once the task is done.
    void ContinueOnMain(std::function<void(Task&)> fn) {
        auto self = std::static_pointer_cast<Task>(shared_from_this());
        AddContinuation([self, fn = std::move(fn)] { fn(*self); });
    }
    // Waits, then returns the result. A failed or skipped task has none: a
    // value-initialised R is returned then.
    const R& Result() {
        Wait();
        if (!result_) result_.emplace();
        return *result_;
    }
    // Null until done, and for a failed or skipped task.
    const R* TryResult() const { return IsDone() && result_ ? &*result_ : nullptr; }

private:
    friend class ThreadPool;
    std::optional<R> result_;
};

template <>
class Task<void> : public TaskBase {
public:
    using TaskBase::TaskBase;
    void ContinueOnMain(std::function<void(Task&)> fn) {
        auto self = std::static_pointer_cast<Task>(shared_from_this());
        AddContinuation([self, fn = std::move(fn)] { fn(*self); });
    }
};

// Worker threads for background work (mesh rebuilds, file work).
class ThreadPool {
public:
    // workers = 0: hardware threads − 1, at least 1. Threads start on first use.
    explicit ThreadPool(size_t workers = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process-wide pool; shut down at process exit.
    static ThreadPool& Shared();

    // Runs f() on a worker. Skipped (and marked cancelled) when the token is
    // cancelled before it starts; an exception is caught, logged and marks the
    // task failed.
    template <class F>
    auto Run(F f, CancellationToken tok = {}) -> std::shared_ptr<Task<std::invoke_result_t<F&>>> {
        using R = std::invoke_result_t<F&>;
        auto task = std::make_shared<Task<R>>(std::move(tok));
        auto fn = std::make_shared<F>(std::move(f));
        Enqueue([task, fn](bool run) {
            if (!run || task->Token().IsCancelled()) {
                task->Finish(true, false, {});
                return;
            }
            try {
                if constexpr (std::is_void_v<R>) {
                    (*fn)();
                } else {
                    task->result_.emplace((*fn)());
                }
            } catch (const std::exception& e) {
                ReportFailure(e.what());
                task->Finish(task->Token().IsCancelled(), true, e.what());
                return;
            } catch (...) {
                ReportFailure("unknown exception");
                task->Finish(task->Token().IsCancelled(), true, "unknown exception");
                return;
            }
            task->Finish(task->Token().IsCancelled(), false, {});
        });
        return task;
    }

    // Finishes the running tasks, marks the queued ones cancelled and done, and
    // joins the workers. A later Run starts the workers again.
    void Shutdown();
    // Runs every task at once on the calling thread instead (determinism checks).
    void SetRunInline(bool inlineRun);
    size_t WorkerCount() const { return workerCount_; }
    // Tasks queued but not started.
    size_t Queued() const;
    // Blocks until no task is queued or running, running the queued ones on the
    // calling thread meanwhile. The headless frame loop waits so that a task
    // started in one frame hands its result back at the start of the next, however
    // busy the machine is: headless runs stay deterministic.
    void WaitIdle();

private:
    using Job = std::function<void(bool run)>;
    void Enqueue(Job job);
    void WorkerLoop();
    // With mutex_ held: the next queued job, counted as running; and its end.
    Job TakeJobLocked();
    void EndJobLocked();
    static void ReportFailure(const char* what);

    size_t workerCount_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::condition_variable idle_;  // signalled when the last running task ends with nothing queued
    std::vector<Job> queue_;  // FIFO: runs from head_
    size_t head_ = 0;
    size_t running_ = 0;  // tasks a worker has taken and not finished
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    bool finalShutdown_ = false;
    std::atomic<bool> inline_{false};
};

}  // namespace rw
