#include "engine/Random.h"

#include <algorithm>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
    // Four distinct splitmix outputs are never all zero, the one state xoshiro cannot leave.
    for (uint64_t& word : state_) word = SplitMix64(seed);
}

// xoshiro256**
uint64_t Random::NextBits() {
    const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // At most 2^32 - 1, even for the whole int range.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: the high word of x * span is uniform in [0, span) once the
    // few low words below 2^32 mod span are rejected.
    uint64_t product = static_cast<uint64_t>(NextBits32()) * span;
    if (static_cast<uint32_t>(product) < span) {
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(product) < threshold) {
            product = static_cast<uint64_t>(NextBits32()) * span;
        }
    }
    return static_cast<int>(minInclusive + static_cast<int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
    const double t = Value();
    // Double keeps max - min finite for any pair of finite floats; the clamp removes the rounding
    // that could otherwise step one ulp past either end.
    const auto value = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

float Random::Value() {
    constexpr uint32_t kSteps = (1u << 24) - 1;
    // 24 bits are exact in a float; dividing by 2^24 - 1 rather than 2^24 makes 1 reachable.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>(kSteps);
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube keeps the density uniform; scaling a random direction by
    // a random radius would crowd points at the centre.
    while (true) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
