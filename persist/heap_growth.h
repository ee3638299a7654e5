// Room on the heap for a large load, taken in one step.
#pragma once

#include <cstdint>

// A load fills megabytes of fresh heap, and the first touch of every 4 KiB
// page is a fault: for a large tree the faults took longer than the reading.
// While one of these lives, the heap grows by the bytes given in one step,
// asked for as huge pages, so the load takes a few hundred faults instead of
// thousands. Only a hint: where the system or the allocator cannot do it,
// nothing changes. Loads on the main thread only, where the heap lies.
class HeapGrowthForLoad {
public:
    explicit HeapGrowthForLoad(std::uint64_t bytes);
    ~HeapGrowthForLoad();
    HeapGrowthForLoad(const HeapGrowthForLoad &) = delete;
    HeapGrowthForLoad &operator=(const HeapGrowthForLoad &) = delete;

    // The bytes the heap grew by at once (0 when it did not), and whether
    // the system took them as huge pages.
    std::uint64_t Grown() const { return grown_; }
    bool Advised() const { return advised_; }

private:
    bool padded_ = false;
    std::uint64_t grown_ = 0;
    bool advised_ = false;
};
