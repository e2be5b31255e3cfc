#include "platform/jobs/ParallelFor.h"

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <memory>

namespace jobs {
namespace {

// The cap set by SetWorkerCount, kept alive for as long as it should apply.
std::unique_ptr<tbb::global_control>& Cap() {
    static std::unique_ptr<tbb::global_control> cap;
    return cap;
}

} // namespace

void SetWorkerCount(int count) {
    auto& cap = Cap();
    cap.reset();
    if (count > 0)
        cap = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                    static_cast<std::size_t>(count));
}

int WorkerCount() {
    const auto active = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
    return std::max(1, static_cast<int>(active));
}

namespace detail {

void Run(int count, int batchSize, RangeFn fn, void* context) {
    if (count <= 0) return;
    const int grain = std::max(1, batchSize);
    // One batch: no worker could help, so skip the scheduler (and its latency) entirely.
    if (count <= grain) {
        fn(context, 0, count);
        return;
    }
    // Batches are numbered and handed out one per task (simple partitioner, grain 1), so every
    // batch holds exactly `grain` indices (the last one the rest), as the caller asked, rather than
    // whatever sizes the range splitter would produce.
    const int batches = (count + grain - 1) / grain;
    tbb::parallel_for(
        tbb::blocked_range<int>(0, batches, 1),
        [fn, context, grain, count](const tbb::blocked_range<int>& r) {
            for (int b = r.begin(); b < r.end(); ++b)
                fn(context, b * grain, std::min(count, (b + 1) * grain));
        },
        tbb::simple_partitioner());
}

} // namespace detail
} // namespace jobs
