// Counts heap allocations made through operator new in the whole program, so
// that frame statistics, tests and benchmarks can show that a frame of a run
// allocates nothing. Only binaries that link the `heap_counter` library get
// the counting operator new; the count is a relaxed atomic, cheap enough to
// stay on in the game itself.
#pragma once

#include <cstdint>

namespace engine {

// Number of allocations through any form of operator new since the program
// started.
std::uint64_t HeapAllocations();

}  // namespace engine
