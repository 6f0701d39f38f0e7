/*
 * Runs a range of items on one pool of threads that lives for the rest of the process. run()
 * publishes the range under `mutex_` and raises `generation_`, which wakes the workers; the caller
 * and the workers then take parts one at a time from `nextPart_`, and the caller waits until
 * `unfinished_` reaches zero. `runMutex_` lets only one range run at a time. The first exception
 * thrown by any part is kept and raised again on the caller once every part has finished.
 */
#include "gishost/model/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "sysutils/ThreadStart.h"

namespace gishost::model {
namespace {

// Read only when the pool is built on first use, so setting it later changes nothing.
std::atomic<bool> callingThreadOnly{false};

class Pool {
public:
    Pool() {
        // The calling thread is one of the cores, so workers start at k = 1: on 8 cores, 7
        // workers. hardware_concurrency() may answer 0, hence the floor of 1.
        const unsigned cores = callingThreadOnly ? 1u : std::max(1u, std::thread::hardware_concurrency());
        for (unsigned k = 1; k < cores; ++k) {
            try {
                workers_.push_back(sysutils::startThread([this] { serve(); }));
            } catch (const std::system_error&) {
                break;  // fewer threads than cores: the work still gets done
            }
        }
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so that a worker between its check and its wait cannot miss the
            // notification.
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

    void run(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
        if (count == 0) return;
        // One range at a time: a second caller waits for the pool.
        std::lock_guard running(runMutex_);
        // Up to 16 parts per thread lets quick threads take more parts when parts take uneven
        // time. There are never more parts than items, so no part is empty: 4 threads and 1000
        // items give 64 parts.
        const std::size_t parts = std::min<std::size_t>(count, static_cast<std::size_t>(threads()) * 16);
        {
            std::lock_guard lock(mutex_);
            work_ = &work;
            count_ = count;
            parts_ = parts;
            nextPart_ = 0;
            unfinished_ = parts;
            failure_ = nullptr;
            // A new generation tells a worker this range is one it has not served yet.
            ++generation_;
        }
        wake_.notify_all();
        doParts();
        std::unique_lock lock(mutex_);
        // Another thread may still be inside a part after the caller has found none left to take.
        // `work` lives with the caller, so the caller must wait for it.
        done_.wait(lock, [this] { return unfinished_ == 0; });
        // A worker that wakes late finds no work and waits again.
        work_ = nullptr;
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    void serve() {
        std::uint64_t seen = 0;
        while (true) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && work_ != nullptr); });
                if (stopping_) return;
                seen = generation_;
            }
            doParts();
        }
    }

    // Takes parts until none is left.
    void doParts() {
        while (true) {
            std::size_t part = 0;
            const std::function<void(std::size_t, std::size_t)>* work = nullptr;
            std::size_t count = 0;
            std::size_t parts = 0;
            {
                std::lock_guard lock(mutex_);
                // Returns once every part has been taken, not once every part is done.
                if (work_ == nullptr || nextPart_ >= parts_) return;
                part = nextPart_++;
                work = work_;
                count = count_;
                parts = parts_;
            }
            // Spreads the remainder over the parts: 10 items in 4 parts give the bounds 0, 2, 5,
            // 7, 10.
            const std::size_t begin = count * part / parts;
            const std::size_t end = count * (part + 1) / parts;
            std::exception_ptr failure;
            try {
                (*work)(begin, end);
            } catch (...) {
                // Caught so the part still counts as finished and the caller is not left waiting.
                failure = std::current_exception();
            }
            std::lock_guard lock(mutex_);
            if (failure && !failure_) failure_ = failure;
            if (--unfinished_ == 0) done_.notify_all();
        }
    }

    std::vector<std::thread> workers_;
    std::mutex runMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t, std::size_t)>* work_ = nullptr;
    std::size_t count_ = 0;
    std::size_t parts_ = 0;
    std::size_t nextPart_ = 0;
    std::size_t unfinished_ = 0;
    std::uint64_t generation_ = 0;
    std::exception_ptr failure_;
    bool stopping_ = false;
};

// Built on the first call and joined by its destructor when the process exits.
Pool& pool() {
    static Pool instance;
    return instance;
}

}  // namespace

void parallelFor(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
    pool().run(count, work);
}

unsigned parallelThreads() { return pool().threads(); }

void keepParallelWorkOnTheCallingThread() { callingThreadOnly = true; }

}  // namespace gishost::model
