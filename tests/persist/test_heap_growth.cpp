#include "persist/heap_growth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A sanitizer's allocator stands in for glibc's, whose behaviour is measured here.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcAllocator = false;
#else
constexpr bool kGlibcAllocator = true;
#endif
#define SKIP_UNLESS_GLIBC_ALLOCATOR() \
    if (!kGlibcAllocator) GTEST_SKIP() << "the sanitizer's allocator replaces glibc's"

std::uintptr_t Break() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

// The heap grows by the whole step at once, and what the load then allocates
// fits that room without another growth. Free blocks from before may be
// used first, so most, not all, of the records lie in the room.
TEST(HeapGrowth, ALargeLoadGrowsTheHeapOnceAndAllocatesInside) {
    SKIP_UNLESS_GLIBC_ALLOCATOR();
    std::vector<void *> records;
    records.reserve(20000);
    {
        const HeapGrowthForLoad room(std::uint64_t(24) << 20);
        ASSERT_GE(room.Grown(), std::uint64_t(24) << 20);
        const std::uintptr_t end = Break();
        const std::uintptr_t start = end - room.Grown();
        std::size_t inside = 0;
        for (int i = 0; i < 20000; ++i) {
            records.push_back(std::malloc(200 + std::size_t(i % 300)));
            const auto at = reinterpret_cast<std::uintptr_t>(records.back());
            if (at >= start && at < end) ++inside;
        }
        EXPECT_EQ(Break(), end) << "the records fit the room";
        EXPECT_GT(inside, records.size() * 9 / 10);
    }
    for (void *p : records) std::free(p);
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// After a load, a large buffer given back and taken again (a page image for
// every page, say) is reused, not mapped and faulted in afresh each time.
TEST(HeapGrowth, LargeBuffersAfterALoadAreReused) {
    SKIP_UNLESS_GLIBC_ALLOCATOR();
    { const HeapGrowthForLoad room(std::uint64_t(24) << 20); }
    constexpr std::size_t kBuffer = std::size_t(6) << 20;
    const long before = MinorFaults();
    for (int i = 0; i < 20; ++i) {
        auto *buffer = static_cast<char *>(std::malloc(kBuffer));
        ASSERT_NE(buffer, nullptr);
        std::memset(buffer, i, kBuffer);
        EXPECT_EQ(buffer[kBuffer - 1], char(i));
        std::free(buffer);
    }
    // Faulted in once (twice at most, counting the room left by the load);
    // afresh each time would be twenty times.
    EXPECT_LT(MinorFaults() - before, long(3 * kBuffer / 4096));
}

TEST(HeapGrowth, SmallLoadsLeaveTheHeapAlone) {
    SKIP_UNLESS_GLIBC_ALLOCATOR();
    const std::uintptr_t before = Break();
    const HeapGrowthForLoad room(std::uint64_t(1) << 20);
    EXPECT_EQ(Break(), before);
    EXPECT_EQ(room.Grown(), 0u);
    EXPECT_FALSE(room.Advised());
}

}  // namespace
#endif
