#include "sim/livecellbits.h"

#include "sim/fieldsize.h"

#include <bit>
#include <cassert>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

const std::uint8_t *firstFieldCell(const TCellGrid &cells, int row)
{
    return &cells.cell[row - TCellGrid::First][1 - TCellGrid::First];
}

// The bits of columns 1..n in the two words of a row.
struct RowMasks
{
    std::uint64_t low;
    std::uint64_t high;

    explicit RowMasks(int cellsPerRow)
        : low(cellsPerRow >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cellsPerRow) - 1)
        , high(cellsPerRow <= 64 ? 0 : (std::uint64_t{1} << (cellsPerRow - 64)) - 1)
    {
    }
};

// A row's two words folded into one for the fingerprint. The second word is
// multiplied, not shifted, so that no two single cells of a row fold alike.
constexpr std::uint64_t foldedRow(std::uint64_t low, std::uint64_t high)
{
    return low ^ (high * 0x9E3779B97F4A7C15u);
}

// The fingerprint where CRC instructions are missing: the folded rows in two
// chains of multiplications, even and odd rows.
struct MultiplyingFingerprint
{
    static constexpr std::uint64_t Odd = 0x9E3779B97F4A7C15u;
    std::uint64_t chain[2] = {1, 2};

    void add(int row, std::uint64_t low, std::uint64_t high)
    {
        // The shift carries the high bits of each product down into the
        // next, which multiplication alone never does.
        std::uint64_t &value = chain[row & 1];
        value = (value ^ foldedRow(low, high)) * Odd;
        value ^= value >> 29;
    }
    std::uint64_t value() const { return std::rotl(chain[0] * Odd, 32) ^ chain[1]; }
};

// Every kernel reads 128 bytes from column 1 of each field row: the rest of
// the row and the start of the next, which the grid always holds (row 100
// is followed by rows 101 and 102). What lies beyond column n is masked off.
static_assert((MaxCellsPerRow - TCellGrid::First) * TCellGrid::Stride + (1 - TCellGrid::First) + 128
              <= int(sizeof(TCellGrid)));

#if !defined(__x86_64__)

LiveCellTally packPortable(const TCellGrid &cells, int cellsPerRow, std::uint64_t *words, bool lookForObstacles)
{
    LiveCellTally tally;
    MultiplyingFingerprint fingerprint;
    for (int row = 1; row <= cellsPerRow; ++row) {
        const std::uint8_t *cell = firstFieldCell(cells, row);
        std::uint64_t bits[2] = {0, 0};
        for (int column = 0; column < cellsPerRow; ++column) {
            if (cell[column] == csAlive)
                bits[column / 64] |= std::uint64_t{1} << (column % 64);
            else if (cell[column] != csEmpty && lookForObstacles)
                tally.hasObstacles = true;
        }
        *words++ = bits[0];
        *words++ = bits[1];
        tally.live += std::popcount(bits[0]) + std::popcount(bits[1]);
        fingerprint.add(row, bits[0], bits[1]);
    }
    tally.fingerprint = fingerprint.value();
    return tally;
}

#else

// x86-64 always has SSE2: sixteen cells per comparison. The words are built
// in single variables, not arrays, which the compiler would move through
// memory.
[[gnu::always_inline]] inline std::uint64_t aliveBits16(const std::uint8_t *cell, int block, __m128i one)
{
    const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cell + 16 * block));
    return std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(lanes, one)))) << (16 * (block % 4));
}

[[gnu::always_inline]] inline std::uint64_t obstacleBits16(const std::uint8_t *cell, int block, __m128i two)
{
    const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cell + 16 * block));
    const __m128i atLeastTwo = _mm_cmpeq_epi8(_mm_max_epu8(lanes, two), lanes);
    return std::uint64_t(std::uint32_t(_mm_movemask_epi8(atLeastTwo))) << (16 * (block % 4));
}

LiveCellTally packSse2(const TCellGrid &cells, int cellsPerRow, std::uint64_t *words, bool lookForObstacles)
{
    const RowMasks masks(cellsPerRow);
    const __m128i one = _mm_set1_epi8(1);
    const __m128i two = _mm_set1_epi8(2);
    LiveCellTally tally;
    MultiplyingFingerprint fingerprint;
    std::uint64_t obstacles = 0;
    for (int row = 1; row <= cellsPerRow; ++row) {
        const std::uint8_t *cell = firstFieldCell(cells, row);
        const std::uint64_t low = (aliveBits16(cell, 0, one) | aliveBits16(cell, 1, one) | aliveBits16(cell, 2, one)
                                   | aliveBits16(cell, 3, one))
                                  & masks.low;
        const std::uint64_t high = (aliveBits16(cell, 4, one) | aliveBits16(cell, 5, one)
                                    | aliveBits16(cell, 6, one) | aliveBits16(cell, 7, one))
                                   & masks.high;
        words[0] = low;
        words[1] = high;
        tally.live += std::popcount(low) + std::popcount(high);
        fingerprint.add(row, low, high);
        if (lookForObstacles) {
            obstacles |= ((obstacleBits16(cell, 0, two) | obstacleBits16(cell, 1, two) | obstacleBits16(cell, 2, two)
                           | obstacleBits16(cell, 3, two))
                          & masks.low)
                         | ((obstacleBits16(cell, 4, two) | obstacleBits16(cell, 5, two)
                             | obstacleBits16(cell, 6, two) | obstacleBits16(cell, 7, two))
                            & masks.high);
        }
        words += 2;
    }
    tally.hasObstacles = obstacles != 0;
    tally.fingerprint = fingerprint.value();
    return tally;
}

// The fingerprint with CRC-32C instructions, two a row, in two streams so
// that they overlap: even and odd rows.
struct CrcFingerprint
{
    std::uint64_t stream[2] = {1, 2};

    [[gnu::target("sse4.2"), gnu::always_inline]] inline void add(int row, std::uint64_t low, std::uint64_t high)
    {
        std::uint64_t &value = stream[row & 1];
        value = _mm_crc32_u64(_mm_crc32_u64(value, low), high);
    }
    std::uint64_t value() const { return stream[0] << 32 | stream[1]; }
};

[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t equalBits32(const std::uint8_t *cell, __m256i value)
{
    const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(cell));
    return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lanes, value)));
}

// The lanes holding `two` or more, as bits.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t atLeastBits32(const std::uint8_t *cell, __m256i two)
{
    const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(cell));
    return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(lanes, two), lanes)));
}

[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t aliveBits32(const std::uint8_t *cell, __m256i one)
{
    return equalBits32(cell, one) | equalBits32(cell + 32, one) << 32;
}

[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t obstacleBits32(const std::uint8_t *cell, __m256i two)
{
    return atLeastBits32(cell, two) | atLeastBits32(cell + 32, two) << 32;
}

[[gnu::target("avx2,popcnt,sse4.2")]] LiveCellTally packAvx2(const TCellGrid &cells, int cellsPerRow,
                                                             std::uint64_t *words, bool lookForObstacles)
{
    const RowMasks masks(cellsPerRow);
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i two = _mm256_set1_epi8(2);
    LiveCellTally tally;
    CrcFingerprint fingerprint;
    std::uint64_t obstacles = 0;
    for (int row = 1; row <= cellsPerRow; ++row) {
        const std::uint8_t *cell = firstFieldCell(cells, row);
        const std::uint64_t low = aliveBits32(cell, one) & masks.low;
        const std::uint64_t high = aliveBits32(cell + 64, one) & masks.high;
        words[0] = low;
        words[1] = high;
        tally.live += std::popcount(low) + std::popcount(high);
        fingerprint.add(row, low, high);
        if (lookForObstacles)
            obstacles |= (obstacleBits32(cell, two) & masks.low) | (obstacleBits32(cell + 64, two) & masks.high);
        words += 2;
    }
    tally.hasObstacles = obstacles != 0;
    tally.fingerprint = fingerprint.value();
    return tally;
}

// Compares with masks, so that columns beyond n never count, and counts the
// live cells per lane, adding the lanes up once at the end.
[[gnu::target("avx512bw,sse4.2")]] LiveCellTally packAvx512(const TCellGrid &cells, int cellsPerRow,
                                                            std::uint64_t *words, bool lookForObstacles)
{
    const RowMasks masks(cellsPerRow);
    const __mmask64 inLow = _cvtu64_mask64(masks.low);
    const __mmask64 inHigh = _cvtu64_mask64(masks.high);
    const __m512i one = _mm512_set1_epi8(1);
    const __m512i minusOne = _mm512_set1_epi8(-1);
    // Per lane the live cells of its two columns, at most 2 x 100.
    __m512i liveInLane = _mm512_setzero_si512();
    __mmask64 obstacles = 0;
    CrcFingerprint fingerprint;
    for (int row = 1; row <= cellsPerRow; ++row) {
        const std::uint8_t *cell = firstFieldCell(cells, row);
        const __m512i first = _mm512_loadu_si512(cell);
        const __m512i second = _mm512_loadu_si512(cell + 64);
        const __mmask64 aliveLow = _mm512_mask_cmpeq_epi8_mask(inLow, first, one);
        const __mmask64 aliveHigh = _mm512_mask_cmpeq_epi8_mask(inHigh, second, one);
        liveInLane = _mm512_mask_sub_epi8(liveInLane, aliveLow, liveInLane, minusOne);
        liveInLane = _mm512_mask_sub_epi8(liveInLane, aliveHigh, liveInLane, minusOne);
        words[0] = _cvtmask64_u64(aliveLow);
        words[1] = _cvtmask64_u64(aliveHigh);
        fingerprint.add(row, words[0], words[1]);
        if (lookForObstacles) {
            obstacles = _kor_mask64(obstacles, _kor_mask64(_mm512_mask_cmpgt_epu8_mask(inLow, first, one),
                                                           _mm512_mask_cmpgt_epu8_mask(inHigh, second, one)));
        }
        words += 2;
    }
    LiveCellTally tally;
    tally.live = int(_mm512_reduce_add_epi64(_mm512_sad_epu8(liveInLane, _mm512_setzero_si512())));
    tally.hasObstacles = _cvtmask64_u64(obstacles) != 0;
    tally.fingerprint = fingerprint.value();
    return tally;
}

#endif

} // namespace

LiveCellTally packLiveCellsWith(VectorKernel kernel, const TCellGrid &cells, int cellsPerRow, std::uint64_t *words,
                                bool lookForObstacles)
{
    assert(cellsPerRow >= 0 && cellsPerRow <= MaxCellsPerRow);
#if defined(__x86_64__)
    switch (kernel) {
    case VectorKernel::Plain:
    case VectorKernel::Ssse3:
        break;
    case VectorKernel::Avx2:
        return packAvx2(cells, cellsPerRow, words, lookForObstacles);
    case VectorKernel::Avx512:
        return packAvx512(cells, cellsPerRow, words, lookForObstacles);
    }
    return packSse2(cells, cellsPerRow, words, lookForObstacles);
#else
    (void)kernel;
    return packPortable(cells, cellsPerRow, words, lookForObstacles);
#endif
}

LiveCellTally packLiveCells(const TCellGrid &cells, int cellsPerRow, std::uint64_t *words, bool lookForObstacles)
{
    return packLiveCellsWith(fastestKernel(), cells, cellsPerRow, words, lookForObstacles);
}
