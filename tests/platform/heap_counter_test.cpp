// The heap counter sees every form of operator new, and nothing else.
#include "platform/heap_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace {

// An alignment above the usual default of operator new makes the compiler pick the overload that
// takes an alignment.
struct alignas(64) Wide {
    char bytes[64];
};

TEST(HeapCounter, CountsEveryFormOfNewAndNothingElse) {
    const auto before = engine::HeapAllocations();
    auto single = std::make_unique<int>(3);
    auto array = std::make_unique<int[]>(8);
    auto aligned = std::make_unique<Wide>();
    int* quiet = new (std::nothrow) int(4);
    delete quiet;
    // One each for the plain, array, aligned and nothrow forms. The delete above must not lower
    // the count.
    EXPECT_EQ(engine::HeapAllocations() - before, 4u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned.get()) % 64, 0u);

    // A fresh baseline keeps whatever the expectations above allocated out of this second
    // measurement.
    const auto quietBefore = engine::HeapAllocations();
    int onStack[16] = {};
    // make_unique zeroes the array, so the sum is 3 + 0.
    onStack[3] = *single + array[0];
    EXPECT_EQ(engine::HeapAllocations(), quietBefore);
    EXPECT_EQ(onStack[3], 3);
}

}  // namespace
