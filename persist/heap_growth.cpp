#include "persist/heap_growth.h"

#include <algorithm>
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

constexpr std::uint64_t kHugePage = std::uint64_t(2) << 20;
// Below this a load is quick anyway; above it the step stops growing.
constexpr std::uint64_t kSmallest = 2 * kHugePage;
constexpr std::uint64_t kLargest = std::uint64_t(512) << 20;
// glibc's own top pad, put back when the load is done.
constexpr int kDefaultTopPad = 128 * 1024;
// The largest mmap threshold glibc adapts to on 64-bit systems.
constexpr int kMmapThresholdMax = 32 * 1024 * 1024;

}  // namespace

HeapGrowthForLoad::HeapGrowthForLoad(std::uint64_t bytes) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    if (bytes < kSmallest) return;
    const std::uint64_t step = (std::min(bytes, kLargest) + kHugePage - 1) / kHugePage * kHugePage;
    // Setting any of glibc's parameters stops it from adapting its mmap and
    // trim thresholds as large blocks come and go. They are put where that
    // adapting ends, or every large buffer after a load (a page image, say)
    // would be mapped and faulted in afresh each time.
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdMax);
    mallopt(M_TRIM_THRESHOLD, 2 * kMmapThresholdMax);
    // The top pad is what the heap adds to each growth, and keeps when it
    // gives memory back.
    if (mallopt(M_TOP_PAD, int(step)) != 1) return;
    padded_ = true;
    // Blocks this size come from the top of the heap, below the size glibc
    // maps on its own: a few of them use up what the top holds, so the heap
    // grows now, before the load touches it, and not somewhere in the middle.
    const long page = sysconf(_SC_PAGESIZE);
    char *const before = static_cast<char *>(sbrk(0));
    void *blocks[8];
    int taken = 0;
    while (taken < 8 && sbrk(0) == before) {
        blocks[taken] = malloc(64 * 1024);
        if (!blocks[taken]) break;
        ++taken;
    }
    char *const after = static_cast<char *>(sbrk(0));
    const std::uintptr_t start =
        (reinterpret_cast<std::uintptr_t>(before) + std::uintptr_t(page) - 1) & ~std::uintptr_t(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(after);
    if (before != reinterpret_cast<char *>(-1) && end > start) {
        grown_ = end - start;
        advised_ = madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE) == 0;
    }
    while (taken > 0) free(blocks[--taken]);
#else
    (void)bytes;
#endif
}

HeapGrowthForLoad::~HeapGrowthForLoad() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // Later growth goes back to small steps; the loaded records stay put.
    if (padded_) mallopt(M_TOP_PAD, kDefaultTopPad);
#endif
}
