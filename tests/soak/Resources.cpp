#include "soak/Resources.h"

#include <malloc.h>

#include "support/Report.h"
#include "support/Support.h"

namespace soak {

namespace {

using namespace std::chrono_literals;

constexpr int kSamples = 100;
constexpr auto kSampleGap = 10ms;
constexpr double kMegabyte = 1 << 20;
constexpr double kHeapSlack = 8;
constexpr double kResidentSlack = 32;
// A raw stream's frames wait for its parse thread in a ring of 10 MiB, allocated in full when the stream opens. A ring
// that empties starts again at its beginning, so its pages become resident only as far as the thread has ever fallen
// behind, and that may first happen late in a run: growth up to the ring's size, and no leak.
constexpr double kRingMegabytes = 10;

Resources sample() {
    const struct mallinfo2 heap = mallinfo2();
    return {support::threadCount(), support::descriptorCount(),
            static_cast<double>(heap.uordblks + heap.hblkhd) / kMegabyte, support::memoryMegabytes("RssAnon")};
}

}  // namespace

void Resources::prepare() {
    // Left to itself glibc keeps some megabytes at the top of each arena, and `malloc_trim` trims only the main
    // arena's. What stays resident at the top of the arenas that threads get for themselves, up to eight for each
    // core, depends on what they happened to free last: after Release 69 of them kept 23 MB while 0.7 MB was
    // allocated, and the main arena alone keeps 2 MB. So all threads share the main arena, and frames and rings
    // come from it rather than from mappings of their own.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
}

Resources Resources::measure() {
    // Free pages would otherwise make the resident size follow the busiest moment so far.
    malloc_trim(0);
    Resources least = sample();
    for (int nSample = 1; nSample < kSamples; ++nSample) {
        std::this_thread::sleep_for(kSampleGap);
        const Resources now = sample();
        least = {std::min(least.nThreads, now.nThreads), std::min(least.nDescriptors, now.nDescriptors),
                 std::min(least.fHeap, now.fHeap), std::min(least.fResident, now.fResident)};
    }
    return least;
}

void Resources::print(const std::string& strWhen) const {
    support::report("%-16s %3d threads, %3d descriptors, %6.1f MB allocated, %6.1f MB resident\n", strWhen.c_str(),
                    nThreads, nDescriptors, fHeap, fResident);
}

void Resources::expectNoMoreThan(const Resources& earlier, int nRings, Ledger& ledger) const {
    const double fResidentLimit = earlier.fResident + kResidentSlack + nRings * kRingMegabytes;
    const std::pair<const char*, bool> aGrowth[] = {
        {"the number of threads", nThreads > earlier.nThreads},
        {"the number of descriptors", nDescriptors > earlier.nDescriptors},
        {"the allocated memory", fHeap > earlier.fHeap + kHeapSlack},
        {"the resident memory", fResident > fResidentLimit},
    };
    for (const auto& [szWhat, bGrown] : aGrowth) {
        if (bGrown) {
            ledger.fail(std::string(szWhat) + " has grown");
        }
    }
}

}  // namespace soak
