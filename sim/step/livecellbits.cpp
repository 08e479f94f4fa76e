/*
 * Turns a field held one byte per cell into two 64-bit words per row, then copies, counts,
 * compares and fingerprints fields in that packed form. The packing step reads the grid and can
 * also report obstacles; the copy and fingerprint steps work on packed words alone. In each row's
 * pair, bit 0 of the first word is column 1 and bit 0 of the second is column 65. Packing is
 * dispatched by VectorKernel, while copying and fingerprinting share a separate TallyKernel choice
 * with a scalar fallback. The processor is examined once for each choice and the answer kept in
 * function-local statics. The packing kernels agree on their results and so do the copying ones,
 * but each fingerprint method yields its own values.
 */
#include "sim/step/livecellbits.h"

#include "sim/field/fieldsize.h"

#include <bit>
#include <cassert>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The returned pointer counts columns from zero: cell[0] is column 1 and cell[n - 1] is column n.
// Rows and columns are shifted by First because the array's index 0 stands for that coordinate,
// not for 1.
const std::uint8_t *firstFieldCell(const TCellGrid &cells, int row)
{
    return &cells.cell[row - TCellGrid::First][1 - TCellGrid::First];
}


// Every packing kernel reads 128 bytes from column 1 of each field row: the
// rest of the row and the start of the next, which the grid always holds
// (row 100 is followed by rows 101 and 102). What lies beyond column n is
// masked off.
static_assert((MaxCellsPerRow - TCellGrid::First) * TCellGrid::Stride + (1 - TCellGrid::First) + 128
              <= int(sizeof(TCellGrid)));

// ---- Packing ----

#if !defined(__x86_64__)

bool packPortable(const TCellGrid &cells, int cellsPerRow, std::uint64_t *words, bool lookForObstacles)
{
    bool obstacles = false;
    // Rows run from 1 to n and columns stop before n, so nothing outside the field is read here
    // and no mask is needed. Field column 65 is index 64, which lands in bits[1] at bit 0.
    for (int row = 1; row <= cellsPerRow; ++row) {
        const std::uint8_t *cell = firstFieldCell(cells, row);
        std::uint64_t bits[2] = {0, 0};
        for (int column = 0; column < cellsPerRow; ++column) {
            if (cell[column] == csAlive)
                bits[column / 64] |= std::uint64_t{1} << (column % 64);
            else if (cell[column] != csEmpty && lookForObstacles)
                obstacles = true;
        }
        *words++ = bits[0];
        *words++ = bits[1];
    }
    // False also comes back when lookForObstacles was off, so it then says nothing about the
    // field.
    return obstacles;
}

#else

// x86-64 always has SSE2: sixteen cells per comparison. The words are built
// in single variables, not arrays, which the compiler would move through
// memory.
[[gnu::always_inline]] inline std::uint64_t aliveBits16(const std::uint8_t *cell, int block, __m128i one)
{
    const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cell + 16 * block));
    // The comparison sets whole bytes and the move takes one bit from each, lane 0 lowest. Block
    // 5, for example, covers columns 81 to 96 and is shifted by 16 * (5 % 4) = 16, into bits 16 to
    // 31 of the row's second word.
    return std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(lanes, one)))) << (16 * (block % 4));
}

[[gnu::always_inline]] inline std::uint64_t obstacleBits16(const std::uint8_t *cell, int block, __m128i two)
{
    const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cell + 16 * block));
    // SSE2 has no unsigned "greater or equal" for bytes, but the maximum of a lane and 2 equals
    // the lane exactly when the lane is at least 2. A state of 1 gives 2 and fails; a state of 5
    // gives 5 and passes.
    const __m128i atLeastTwo = _mm_cmpeq_epi8(_mm_max_epu8(lanes, two), lanes);
    return std::uint64_t(std::uint32_t(_mm_movemask_epi8(atLeastTwo))) << (16 * (block % 4));
}

bool packSse2(const TCellGrid &cells, int cellsPerRow, std::uint64_t *words, bool lookForObstacles)
{
    const RowMasks masks(cellsPerRow);
    // The vector kernels compare with the literal 1 where the portable one uses csAlive, and take
    // states from 2 up as obstacles. A change to the numbering of the cell states has to be
    // carried through here.
    const __m128i one = _mm_set1_epi8(1);
    const __m128i two = _mm_set1_epi8(2);
    std::uint64_t obstacles = 0;
    for (int row = 1; row <= cellsPerRow; ++row) {
        const std::uint8_t *cell = firstFieldCell(cells, row);
        // Four blocks of sixteen fill one word. Their shifts do not overlap, so OR joins them, and
        // the mask then drops the columns beyond n that were read along with the field.
        words[0] = (aliveBits16(cell, 0, one) | aliveBits16(cell, 1, one) | aliveBits16(cell, 2, one)
                    | aliveBits16(cell, 3, one))
                   & masks.low;
        words[1] = (aliveBits16(cell, 4, one) | aliveBits16(cell, 5, one) | aliveBits16(cell, 6, one)
                    | aliveBits16(cell, 7, one))
                   & masks.high;
        // Obstacles are masked like live cells, or one lying beyond column n would be reported.
        // There is no early exit once one is found, since the remaining rows still have to be
        // packed.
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
    return obstacles != 0;
}

[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t equalBits32(const std::uint8_t *cell, __m256i value)
{
    const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(cell));
    // The move returns a signed int. Without the cast to 32 unsigned bits, a hit in lane 31 would
    // be sign-extended and set all upper 32 bits of the result, which belong to the next 32
    // columns.
    return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lanes, value)));
}

// The lanes holding `two` or more, as bits.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t atLeastBits32(const std::uint8_t *cell, __m256i two)
{
    const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(cell));
    return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(lanes, two), lanes)));
}

[[gnu::target("avx2")]] bool packAvx2(const TCellGrid &cells, int cellsPerRow, std::uint64_t *words,
                                      bool lookForObstacles)
{
    const RowMasks masks(cellsPerRow);
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i two = _mm256_set1_epi8(2);
    std::uint64_t obstacles = 0;
    for (int row = 1; row <= cellsPerRow; ++row) {
        const std::uint8_t *cell = firstFieldCell(cells, row);
        // The shift binds tighter than the OR, so only the second half moves up. With n = 70 the
        // first word keeps all 64 columns and the second only its lowest six bits, columns 65 to
        // 70.
        words[0] = (equalBits32(cell, one) | equalBits32(cell + 32, one) << 32) & masks.low;
        words[1] = (equalBits32(cell + 64, one) | equalBits32(cell + 96, one) << 32) & masks.high;
        if (lookForObstacles) {
            obstacles |= ((atLeastBits32(cell, two) | atLeastBits32(cell + 32, two) << 32) & masks.low)
                         | ((atLeastBits32(cell + 64, two) | atLeastBits32(cell + 96, two) << 32) & masks.high);
        }
        words += 2;
    }
    return obstacles != 0;
}

// Compares with masks, so that columns beyond n are never set.
[[gnu::target("avx512bw")]] bool packAvx512(const TCellGrid &cells, int cellsPerRow, std::uint64_t *words,
                                            bool lookForObstacles)
{
    const RowMasks masks(cellsPerRow);
    // Bit k of a compare mask governs lane k, the same order as the packed words, so the row masks
    // serve directly as lane masks.
    const __mmask64 inLow = _cvtu64_mask64(masks.low);
    const __mmask64 inHigh = _cvtu64_mask64(masks.high);
    const __m512i one = _mm512_set1_epi8(1);
    __mmask64 obstacles = 0;
    for (int row = 1; row <= cellsPerRow; ++row) {
        const std::uint8_t *cell = firstFieldCell(cells, row);
        const __m512i first = _mm512_loadu_si512(cell);
        const __m512i second = _mm512_loadu_si512(cell + 64);
        words[0] = _cvtmask64_u64(_mm512_mask_cmpeq_epi8_mask(inLow, first, one));
        words[1] = _cvtmask64_u64(_mm512_mask_cmpeq_epi8_mask(inHigh, second, one));
        if (lookForObstacles) {
            // Unsigned "greater than 1" is the same test as "at least 2" in the narrower kernels.
            obstacles = _kor_mask64(obstacles, _kor_mask64(_mm512_mask_cmpgt_epu8_mask(inLow, first, one),
                                                           _mm512_mask_cmpgt_epu8_mask(inHigh, second, one)));
        }
        words += 2;
    }
    return _cvtmask64_u64(obstacles) != 0;
}

#endif

// ---- Copying and fingerprinting ----

[[gnu::always_inline]] inline LiveCellCopy copyScalar(const std::uint64_t *rows, int cellsPerRow,
                                                      std::uint64_t *words, const std::uint64_t *candidate)
{
    const RowMasks masks(cellsPerRow);
    LiveCellCopy copy;
    std::uint64_t differences = 0;
    // Masking comes first, so stray bits beyond column n in `rows` are neither stored, counted nor
    // compared. The candidate is not masked: it matches only if its own bits beyond n are zero, as
    // they are in an earlier copy. It must also be a different buffer from `words`, which is
    // written before the comparison reads the candidate.
    for (int word = 0; word < cellsPerRow * LiveCellWordsPerRow; word += 2) {
        const std::uint64_t low = rows[word] & masks.low;
        const std::uint64_t high = rows[word + 1] & masks.high;
        words[word] = low;
        words[word + 1] = high;
        copy.live += std::popcount(low) + std::popcount(high);
        if (candidate)
            differences |= (low ^ candidate[word]) | (high ^ candidate[word + 1]);
    }
    // Without a candidate the answer is false, not true, although no difference was collected.
    copy.sameAsCandidate = candidate && differences == 0;
    return copy;
}

// One word at a time where CRC instructions are missing: two chains of
// multiplications, the shift carrying the high bits of each product down
// into the next.
std::uint64_t fingerprintByMultiplying(const std::uint64_t *words, int cellsPerRow)
{
    // Multiplying by an odd number can be undone modulo 2^64, so this step never maps two chain
    // values to one.
    constexpr std::uint64_t Odd = 0x9E3779B97F4A7C15u;
    // Words with even index, columns 1 to 64, feed the first chain and the others the second. The
    // starts differ so that equal halves do not run through equal values.
    std::uint64_t chain[2] = {1, 2};
    for (int word = 0; word < cellsPerRow * LiveCellWordsPerRow; ++word) {
        std::uint64_t &value = chain[word % 2];
        value = (value ^ words[word]) * Odd;
        value ^= value >> 29;
    }
    // The first chain is multiplied and rotated before the XOR. A plain XOR would give zero
    // whenever both chains ended equal, and the same result if their values were swapped.
    return std::rotl(chain[0] * Odd, 32) ^ chain[1];
}

#if defined(__x86_64__)

// copyScalar is inlined here and so compiled for this function's target, which lets std::popcount
// become a single instruction. The body stays in one place for both variants.
[[gnu::target("popcnt")]] LiveCellCopy copyWithPopcnt(const std::uint64_t *rows, int cellsPerRow,
                                                      std::uint64_t *words, const std::uint64_t *candidate)
{
    return copyScalar(rows, cellsPerRow, words, candidate);
}

// CRC-32C, one instruction a word, in two streams so that they overlap.
[[gnu::target("sse4.2")]] std::uint64_t fingerprintByCrc(const std::uint64_t *words, int cellsPerRow)
{
    // The starts are not zero because a CRC that starts at zero stays there over zero words, and
    // empty fields of different sizes would then look alike.
    std::uint64_t low = 1;
    std::uint64_t high = 2;
    for (int word = 0; word < cellsPerRow * LiveCellWordsPerRow; word += 2) {
        low = _mm_crc32_u64(low, words[word]);
        high = _mm_crc32_u64(high, words[word + 1]);
    }
    // Each CRC fits in 32 bits, so the halves do not overlap. A field of no rows gives the
    // starting values, 1 in the upper half and 2 in the lower.
    return low << 32 | high;
}

// The lanes added up with unsigned arithmetic, which wraps: the library's
// reduction adds signed numbers, and fingerprints overflow.
[[gnu::target("avx512f"), gnu::always_inline]] inline std::uint64_t wrappingLaneSum(__m512i lanes)
{
    // The aligned store below faults on an address that is not a multiple of 64.
    alignas(64) std::uint64_t values[8];
    _mm512_store_si512(values, lanes);
    std::uint64_t sum = 0;
    for (const std::uint64_t value : values)
        sum += value;
    return sum;
}

// The words of a field eight at a time: a mask for the last few.
[[gnu::target("avx512f"), gnu::always_inline]] inline __mmask8 presentWords(int count, int at)
{
    // Callers keep `at` below `count`, so at least one bit is set. Five rows make ten words: the
    // first step gets 0xFF, and the second, at 8, gets (1 << 2) - 1 = 3.
    return count - at >= 8 ? __mmask8(0xFF) : __mmask8((1u << (count - at)) - 1);
}

[[gnu::target("avx512f,avx512vpopcntdq")]] LiveCellCopy copyAvx512(const std::uint64_t *rows, int cellsPerRow,
                                                                   std::uint64_t *words,
                                                                   const std::uint64_t *candidate)
{
    const RowMasks masks(cellsPerRow);
    // The arguments run from lane 7 down to lane 0, so the even lanes get the mask for columns 1
    // to 64. Steps of eight words start on a row's first word, which keeps this pattern in line at
    // every step.
    const __m512i columns = _mm512_set_epi64(std::int64_t(masks.high), std::int64_t(masks.low),
                                             std::int64_t(masks.high), std::int64_t(masks.low),
                                             std::int64_t(masks.high), std::int64_t(masks.low),
                                             std::int64_t(masks.high), std::int64_t(masks.low));
    const int count = cellsPerRow * LiveCellWordsPerRow;
    __m512i live = _mm512_setzero_si512();
    __m512i differences = _mm512_setzero_si512();
    for (int at = 0; at < count; at += 8) {
        const __mmask8 present = presentWords(count, at);
        // Absent lanes are not read and become zero, so the last step does not touch memory past
        // the field's words and adds nothing to the count or the differences. The masked store
        // likewise leaves what follows in `words` alone.
        const __m512i bits = _mm512_and_si512(_mm512_maskz_loadu_epi64(present, rows + at), columns);
        _mm512_mask_storeu_epi64(words + at, present, bits);
        live = _mm512_add_epi64(live, _mm512_popcnt_epi64(bits));
        if (candidate) {
            differences =
                _mm512_or_si512(differences, _mm512_xor_si512(bits, _mm512_maskz_loadu_epi64(present, candidate + at)));
        }
    }
    LiveCellCopy copy;
    // At most 100 * 100 = 10000 cells can be alive, so the narrowing to int loses nothing.
    copy.live = int(wrappingLaneSum(live));
    copy.sameAsCandidate = candidate && _mm512_test_epi64_mask(differences, differences) == 0;
    return copy;
}

// Eight words at a time, each mixed on its own with a salt for its place
// and the mixes added up: nothing waits for the word before. Each mix is
// one-to-one, so a word changed in any bits changes its mix.
[[gnu::target("avx512f,avx512dq")]] std::uint64_t fingerprintAvx512(const std::uint64_t *words, int cellsPerRow)
{
    const __m512i odd = _mm512_set1_epi64(std::int64_t(0x9E3779B97F4A7C15u));
    const __m512i oddToo = _mm512_set1_epi64(std::int64_t(0xC4CEB9FE1A85EC53u));
    const __m512i saltStep = _mm512_set1_epi64(std::int64_t(0xD6E8FEB86659FD93u));
    // Eight different salts, all moved on by saltStep after each step of eight words. Adding
    // ignores order, so without a salt for each place, rows that swapped their contents could
    // leave the sum unchanged.
    __m512i salt = _mm512_set_epi64(0x3C6EF372FE94F82B, 0x254FF53A5F1D36F1, 0x510E527FADE682D1, 0x1B05688C2B3E6C1F,
                                    0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179, 0x6A09E667F3BCC908, 0x3B67AE8584CAA73B);
    const int count = cellsPerRow * LiveCellWordsPerRow;
    // Starting from the number of words brings the field's size into the result.
    __m512i sum = _mm512_set1_epi64(count);
    for (int at = 0; at < count; at += 8) {
        const __mmask8 present = presentWords(count, at);
        // Multiplications spread a difference only upwards; the shifts
        // before them bring differences in the top bits down first.
        __m512i mixed = _mm512_xor_si512(_mm512_maskz_loadu_epi64(present, words + at), salt);
        mixed = _mm512_mullo_epi64(_mm512_xor_si512(mixed, _mm512_srli_epi64(mixed, 32)), odd);
        mixed = _mm512_mullo_epi64(_mm512_xor_si512(mixed, _mm512_srli_epi64(mixed, 29)), oddToo);
        // An absent word loads as zero but would still be mixed with its salt into some value; the
        // mask keeps that value out of the sum.
        sum = _mm512_add_epi64(sum, _mm512_maskz_mov_epi64(present, mixed));
        salt = _mm512_add_epi64(salt, saltStep);
    }
    // Each lane's sum mixed once more, so that sums of different lanes do
    // not simply add.
    sum = _mm512_mullo_epi64(_mm512_xor_si512(sum, _mm512_srli_epi64(sum, 31)), odd);
    return wrappingLaneSum(_mm512_xor_si512(sum, _mm512_srli_epi64(sum, 32)));
}

#endif

using Copy = LiveCellCopy (*)(const std::uint64_t *, int, std::uint64_t *, const std::uint64_t *);
using Fingerprint = std::uint64_t (*)(const std::uint64_t *, int);

// Compiled for the baseline instructions, this is the version that a processor without POPCNT can
// run.
LiveCellCopy copyPlain(const std::uint64_t *rows, int cellsPerRow, std::uint64_t *words,
                       const std::uint64_t *candidate)
{
    return copyScalar(rows, cellsPerRow, words, candidate);
}

// The defaults run on every processor; scalarFunctions() replaces each one separately where its
// instruction is present.
struct ScalarFunctions
{
    Copy copy = copyPlain;
    Fingerprint fingerprint = fingerprintByMultiplying;
};

ScalarFunctions scalarFunctions()
{
    ScalarFunctions functions;
#if defined(__x86_64__)
    // The processor data is otherwise set up by a constructor at program start. The explicit call
    // makes the checks valid even if this runs earlier, during static initialisation; repeating it
    // does no harm.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("popcnt"))
        functions.copy = copyWithPopcnt;
    if (__builtin_cpu_supports("sse4.2"))
        functions.fingerprint = fingerprintByCrc;
#endif
    return functions;
}

const ScalarFunctions &scalar()
{
    // A local static is initialised once, on first use and with concurrent callers waiting, so the
    // lookup also works from other static initialisers.
    static const ScalarFunctions functions = scalarFunctions();
    return functions;
}

std::vector<TallyKernel> tallyKernelsOfThisProcessor()
{
    std::vector<TallyKernel> kernels{TallyKernel::Scalar};
#if defined(__x86_64__)
    __builtin_cpu_init();
    // One kernel value selects both copyAvx512 and fingerprintAvx512, so the features of both are
    // required: the population count for the copy, the 64-bit multiplication for the fingerprint.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
        && __builtin_cpu_supports("avx512vpopcntdq"))
        kernels.push_back(TallyKernel::Avx512);
#endif
    return kernels;
}

} // namespace

// `words` needs room for two words per field row; later words are left untouched. The kernel must
// be one the processor supports, as nothing here checks it and an unknown instruction would end
// the program.
bool packLiveCellsWith(VectorKernel kernel, const TCellGrid &cells, int cellsPerRow, std::uint64_t *words,
                       bool lookForObstacles)
{
    assert(cellsPerRow >= 0 && cellsPerRow <= MaxCellsPerRow);
#if defined(__x86_64__)
    switch (kernel) {
    // Packing uses no byte shuffle, so both 16-lane kernels share the SSE2 version.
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

bool packLiveCells(const TCellGrid &cells, int cellsPerRow, std::uint64_t *words, bool lookForObstacles)
{
    return packLiveCellsWith(fastestKernel(), cells, cellsPerRow, words, lookForObstacles);
}

const std::vector<TallyKernel> &supportedTallyKernels()
{
    static const std::vector<TallyKernel> kernels = tallyKernelsOfThisProcessor();
    return kernels;
}

namespace {

TallyKernel fastestTallyKernel()
{
    // Relies on the list being ordered with the fastest kernel last. It always holds Scalar, so
    // back() has an element to return.
    static const TallyKernel fastest = supportedTallyKernels().back();
    return fastest;
}

} // namespace

LiveCellCopy copyLiveCellsWith(TallyKernel kernel, const std::uint64_t *rows, int cellsPerRow, std::uint64_t *words,
                               const std::uint64_t *candidate)
{
    assert(cellsPerRow >= 0 && cellsPerRow <= MaxCellsPerRow);
#if defined(__x86_64__)
    // Only the Avx512 kernel is fixed by the argument; Scalar means whichever of the scalar copies
    // this processor was given.
    if (kernel == TallyKernel::Avx512)
        return copyAvx512(rows, cellsPerRow, words, candidate);
#else
    (void)kernel;
#endif
    return scalar().copy(rows, cellsPerRow, words, candidate);
}

LiveCellCopy copyLiveCells(const std::uint64_t *rows, int cellsPerRow, std::uint64_t *words,
                           const std::uint64_t *candidate)
{
    return copyLiveCellsWith(fastestTallyKernel(), rows, cellsPerRow, words, candidate);
}

// The words are hashed as they stand, without a row mask, so bits beyond column n would change the
// result; packed or copied words have none. Results may be compared only if they come from the
// same kernel on processors that choose the same scalar function.
std::uint64_t fingerprintOfLiveCellsWith(TallyKernel kernel, const std::uint64_t *words, int cellsPerRow)
{
    assert(cellsPerRow >= 0 && cellsPerRow <= MaxCellsPerRow);
#if defined(__x86_64__)
    if (kernel == TallyKernel::Avx512)
        return fingerprintAvx512(words, cellsPerRow);
#else
    (void)kernel;
#endif
    return scalar().fingerprint(words, cellsPerRow);
}

std::uint64_t fingerprintOfLiveCells(const std::uint64_t *words, int cellsPerRow)
{
    // The kernel stays the same for the whole run, so these fingerprints can be compared with each
    // other within one process, but not with ones kept from another machine. Equal fingerprints do
    // not prove equal fields; comparing the words does.
    return fingerprintOfLiveCellsWith(fastestTallyKernel(), words, cellsPerRow);
}
