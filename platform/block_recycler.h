// Block recycler: keeps freed memory blocks by size class (multiples of 64
// bytes up to 4 KiB) and hands them out again, so that things made and
// unmade all through a run (coroutine frames of routines, the physics
// engine's bodies and shapes of pooled cars) cost no heap allocation once
// the first of each size have come and gone. Larger blocks go to the heap
// each time. Fresh blocks come from operator new, so the heap counter sees
// them. Everything runs on the engine's main thread: there is no lock.
#pragma once

#include <cstddef>

namespace engine {

class BlockRecycler {
public:
    void* Allocate(std::size_t size);
    // `size` is the one the block was allocated with.
    void Release(void* block, std::size_t size) noexcept;

private:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 64;
    struct FreeBlock {
        FreeBlock* next;
    };
    static std::size_t SizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
    FreeBlock* free_[kClasses] = {};
};

// The recycler the routines and the physics world share. It lives as long
// as the program (its lists hold no objects, only memory), so blocks may be
// released into it during the program's exit.
BlockRecycler& RecycledBlocks();

}  // namespace engine
