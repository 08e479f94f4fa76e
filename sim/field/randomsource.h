#pragma once

#include <cstdint>

// The program's one pseudo-random generator (xoshiro256**). The random fill
// and the environment events draw from the same instance, in the order the
// program's steps call below().
class RandomSource
{
public:
    explicit RandomSource(std::uint64_t seed = 0) { reseed(seed); }

    void reseed(std::uint64_t seed);

    // Reseeds from the time of day in milliseconds.
    void reseedFromClock();

    // A uniform whole number in 0..k - 1; 0 when k is 0.
    std::uint32_t below(std::uint32_t k);

    // The instance that the whole program shares.
    static RandomSource &program();

private:
    std::uint64_t next();

    std::uint64_t m_state[4];
};
