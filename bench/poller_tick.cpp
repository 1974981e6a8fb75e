// Cost of one tick of the owner's poller when a big drop has queued thousands of intake workers behind its start
// limit: what the main thread pays every 10 ms while the workers wait their turn.
#include "foundation/ThreadPoller.h"
#include "foundation/ThreadVBK.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

namespace {

// A worker with an empty body, never started here.
class QueuedWorker : public ThreadVBK
{
};

// A tick with `range(0)` workers queued and none started.
void BM_TickWithQueuedWorkers(benchmark::State& state)
{
    ThreadPoller poller;
    poller.StartLimit = 1; // tracked fresh workers queue
    for (int64_t i = 0; i < state.range(0); ++i)
        poller.Track(std::make_shared<QueuedWorker>());
    poller.StartLimit = 0; // and none starts: every tick sees the same queue
    for (auto _ : state)
        poller.Tick();
    state.counters["queued"] = double(poller.Count());
    poller.KillAll();
}
BENCHMARK(BM_TickWithQueuedWorkers)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
