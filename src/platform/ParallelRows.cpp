#include "platform/ParallelRows.h"

#include "platform/WorkPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

namespace {

// One call's bands. A helper that begins after the last band was handed out finds nothing to do and touches only
// this, which it shares: the caller's context may be gone by then.
struct Bands
{
    int count = 0;
    void* context = nullptr;
    void (*band)(void*, int) = nullptr;
    std::atomic<int> next { 0 };
    std::atomic<int> finished { 0 };
    std::atomic<bool> failed { false };
    std::mutex failureMutex;
    std::exception_ptr failure;

    void Drain()
    {
        for (int b = next++; b < count; b = next++) {
            if (!failed) {
                try {
                    band(context, b);
                } catch (...) {
                    std::lock_guard lock(failureMutex);
                    if (!failure)
                        failure = std::current_exception();
                    failed = true; // the bands not yet begun are passed over
                }
            }
            if (++finished == count)
                finished.notify_all();
        }
    }
};

} // namespace

void ParallelRowsDetail::Run(int bands, void* context, void (*band)(void*, int))
{
    auto shared = std::make_shared<Bands>();
    shared->count = bands;
    shared->context = context;
    shared->band = band;
    WorkPool& pool = WorkPool::Shared();
    const int helpers = std::min({ bands - 1, pool.Available(), pool.Threads() - 1 });
    for (int i = 0; i < helpers; ++i)
        pool.Post([shared] { shared->Drain(); }, WorkPool::Class::Rows);
    shared->Drain();
    // Every band is handed out; those that helpers began are waited for.
    for (int seen = shared->finished.load(); seen != bands; seen = shared->finished.load())
        shared->finished.wait(seen);
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}
