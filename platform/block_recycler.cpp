// Block recycler; see block_recycler.h.
#include "platform/block_recycler.h"

#include <new>

namespace engine {

// Under the address sanitizer every block goes to the heap and back, so a
// use after release is caught rather than hidden inside a recycled block.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

void* BlockRecycler::Allocate(std::size_t size) {
    if (!kRecycle) return ::operator new(size);
    const std::size_t c = SizeClass(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = free_[c]) {
        free_[c] = block->next;
        return block;
    }
    return ::operator new((c + 1) * kGrain);
}

void BlockRecycler::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kRecycle) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = SizeClass(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = free_[c];
    free_[c] = free;
}

BlockRecycler& RecycledBlocks() {
    // Never destroyed: it has nothing to destroy, and memory given back
    // while static objects are torn down at exit must still find it.
    static BlockRecycler* recycler = new BlockRecycler;
    return *recycler;
}

}  // namespace engine
