#include "persist/heap_growth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <unistd.h>

namespace {

std::uintptr_t Break() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

// The heap grows by the whole step at once, and what the load then allocates
// fits that room without another growth. Free blocks from before may be
// used first, so most, not all, of the records lie in the room.
TEST(HeapGrowth, ALargeLoadGrowsTheHeapOnceAndAllocatesInside) {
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

TEST(HeapGrowth, SmallLoadsLeaveTheHeapAlone) {
    const std::uintptr_t before = Break();
    const HeapGrowthForLoad room(std::uint64_t(1) << 20);
    EXPECT_EQ(Break(), before);
    EXPECT_EQ(room.Grown(), 0u);
    EXPECT_FALSE(room.Advised());
}

}  // namespace
#endif
