#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

// Deterministic random numbers: the same seed gives the same sequence with every compiler and
// standard library, so recorded runs replay identically. That is why neither std engines'
// seeding nor std distributions are used here.
class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);

    // Uniform over [minInclusive, maxExclusive); an empty range yields minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform between min and max, both ends included; the order of the two does not matter.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform inside the unit ball.
    glm::vec3 InsideUnitSphere();

private:
    uint64_t NextBits();
    uint32_t NextBits32() { return static_cast<uint32_t>(NextBits() >> 32); }

    std::array<uint64_t, 4> state_{};
};

}  // namespace engine
