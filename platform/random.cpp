// Random: xoshiro128** seeded through splitmix64.
#include "platform/random.h"

namespace engine {

namespace {
// Advances x in place by a fixed odd step, so repeated calls on one variable walk a sequence.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must stay within 1 to 31, since 0 would shift right by 32, which is undefined; callers here
// pass 7 and 11.
constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

void Random::SetState(const State& state) {
    for (int i = 0; i < 4; ++i) s_[i] = state[i];
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::NextU32() {
    std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    // Saved before s_[1] is overwritten below; the xors depend on their order, each reading words
    // already updated.
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216, below 1.
float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

int Random::Range(int min, int maxExclusive) {
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (maxExclusive <= min) return min;
    // For Range(2, 8) the span is 6, and a draw of 0x80000000 gives 2 + 3 = 5.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift maps 32 random bits onto the span without a modulo bias worth noting.
    return min + static_cast<int>((static_cast<std::uint64_t>(NextU32()) * span) >> 32);
}

float Random::Range(float min, float max) {
    float v = min + (max - min) * (static_cast<float>(NextU32()) * (1.0f / 4294967295.0f));
    // Rounding in the sum can land just above max.
    return v > max ? max : v;
}

}  // namespace engine
