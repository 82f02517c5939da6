// Random: the engine's one seedable generator. Its own algorithm
// (xoshiro128**) gives the same numbers on every platform and toolchain, so
// a seeded run replays exactly.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    // The generator's whole state, for recording a run and replaying it from
    // exactly where it began.
    using State = std::array<std::uint32_t, 4>;

    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    State GetState() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    // An all-zero state (which would only give zeros) is refused, as Seed does.
    void SetState(const State& state);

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
