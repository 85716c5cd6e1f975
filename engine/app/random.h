#pragma once
// The one seeded random generator of a run (xoshiro256**, seeded through splitmix64): the same
// seed gives the same sequence on every machine. Main thread only.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed) { Reseed(seed); }
    void Reseed(std::uint64_t seed);
    std::uint64_t Seed() const { return seed_; }

    /// A uniform integer in [low, high); low when high <= low.
    int Range(int low, int high);
    /// A uniform float in [low, high].
    float Range(float low, float high);
    /// A uniform float in [0, 1).
    float Value();
    std::uint64_t Next();

private:
    std::uint64_t seed_ = 0;
    std::uint64_t s_[4] = {};
};

}  // namespace engine
