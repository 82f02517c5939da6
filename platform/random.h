// Random: the engine's one seedable generator. Its own algorithm
// (xoshiro128**) gives the same numbers on every platform and toolchain, so
// a seeded run replays exactly.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextU32();
    // 0 (inclusive) to 1 (exclusive).
    float Value();
    // Integer from min (inclusive) to max (exclusive); min when max <= min.
    int Range(int min, int maxExclusive);
    // Float from min to max (inclusive).
    float Range(float min, float max);

private:
    std::uint32_t s_[4];
};

}  // namespace engine
