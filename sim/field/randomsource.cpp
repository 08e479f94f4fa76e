#include "sim/field/randomsource.h"

#include <QTime>

namespace {

std::uint64_t splitMix64(std::uint64_t &x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t rotateLeft(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

void RandomSource::reseed(std::uint64_t seed)
{
    for (std::uint64_t &word : m_state)
        word = splitMix64(seed);
}

void RandomSource::reseedFromClock()
{
    reseed(static_cast<std::uint64_t>(QTime::currentTime().msecsSinceStartOfDay()));
}

std::uint64_t RandomSource::next()
{
    const std::uint64_t result = rotateLeft(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotateLeft(m_state[3], 45);
    return result;
}

std::uint32_t RandomSource::below(std::uint32_t k)
{
    if (k == 0)
        return 0;
    // Lemire's multiply-and-reject: unbiased for every k.
    std::uint64_t product = (next() >> 32) * k;
    auto low = static_cast<std::uint32_t>(product);
    if (low < k) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-k) % k;
        while (low < threshold) {
            product = (next() >> 32) * k;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

RandomSource &RandomSource::program()
{
    static RandomSource instance;
    return instance;
}
