// emitRuns: encoded runs for what repeats, absolute runs for the rest.
//
//   n   = 1          (1, v)
//   n   = 2          (2, v), or (1, v) (1, q1)
//   n   = 3          (3, v), or the absolute run 0, 3, v, q1, q2, 0
//   four equal       (k, v) for the k equal units from q0, k up to runMax
//   otherwise        an absolute stretch up to where four equal units begin
//                    within the window: (1, q0) | (1, q0) (1, q1) |
//                    0, k, q0 .. q(k-1), then 0 when k is odd
//
// n is the units left cut to runMax, and every count byte is scaled to
// pixels by pixelsPerUnit. Writes through the file primitives only when
// write is set.
#include "write/rle_runs.h"

#include <bit>

#include "bmp/bmp_layout.h"
#include "write/rle_cursor.h"

static uint16_t emitStretch(InstanceState* inst, const uint8_t* q, int32_t rest, const RunLimits* limits,
                            uint8_t write, int32_t* advance);
static uint16_t emitAbsoluteOfThree(InstanceState* inst, uint8_t write, uint8_t count, const uint8_t* q);
static int32_t firstRunOfFour(const uint8_t* q, int32_t window);
static int32_t equalUnitsUpTo(const uint8_t* q, int32_t k, int32_t n, uint8_t v);
static inline uint64_t loadEightUnits(const uint8_t* units);

const uint64_t EVERY_BYTE = 0x0101010101010101u;

uint16_t emitRuns(InstanceState* inst, const uint8_t* units, int32_t unitCount, const RunLimits* limits,
                  uint8_t write)
{
    const int32_t scale = limits->pixelsPerUnit;
    uint16_t count = 0;
    int32_t at = 0;
    while (at < unitCount) {
        const uint8_t* q = units + at;
        const uint8_t v = q[0];
        const int32_t rest = unitCount - at;
        const int32_t n = rest < limits->runMax ? rest : limits->runMax;
        int32_t advance;
        if (n == 1) {
            count += emitPair(inst, write, (uint8_t)scale, v);
            advance = 1;
        } else if (n == 2) {
            if (q[1] == v) {
                count += emitPair(inst, write, (uint8_t)(2 * scale), v);
            } else {
                count += emitPair(inst, write, (uint8_t)scale, v);
                count += emitPair(inst, write, (uint8_t)scale, q[1]);
            }
            advance = 2;
        } else if (n == 3) {
            if (q[1] == v && q[2] == v)
                count += emitPair(inst, write, (uint8_t)(3 * scale), v);
            else
                count += emitAbsoluteOfThree(inst, write, (uint8_t)(3 * scale), q);
            advance = 3;
        } else if (q[1] == v && q[2] == v && q[3] == v) {
            int32_t k = equalUnitsUpTo(q, 4, n, v);
            count += emitPair(inst, write, (uint8_t)(k * scale), v);
            advance = k;
        } else {
            count += emitStretch(inst, q, rest, limits, write, &advance);
        }
        at += advance;
    }
    return count;
}

// The window reaches runMax + 4 units so that a run of four beginning
// anywhere in the first runMax units after q0 is seen. A run of four that
// fills the window's last four units is not split off: it is either the
// row's end, which stays in the stretch, or cut at runMax anyway.
static uint16_t emitStretch(InstanceState* inst, const uint8_t* q, int32_t rest, const RunLimits* limits,
                            uint8_t write, int32_t* advance)
{
    const int32_t scale = limits->pixelsPerUnit;
    const int32_t window = rest < limits->windowMax ? rest : limits->windowMax;
    int32_t k = firstRunOfFour(q, window);
    if (k > limits->runMax)
        k = limits->runMax;
    *advance = k;

    if (k == 1)
        return emitPair(inst, write, (uint8_t)scale, q[0]);
    if (k == 2) {
        uint16_t count = emitPair(inst, write, (uint8_t)scale, q[0]);
        return (uint16_t)(count + emitPair(inst, write, (uint8_t)scale, q[1]));
    }
    return emitAbsolute(inst, write, (uint8_t)(k * scale), q, k);
}

// The absolute run of the last three units of a row: all six bytes go out
// one at a time, like the escapes; only a stretch's data takes a block.
static uint16_t emitAbsoluteOfThree(InstanceState* inst, uint8_t write, uint8_t count, const uint8_t* q)
{
    uint16_t bytes = emitPair(inst, write, RLE_ESCAPE, count);
    bytes = (uint16_t)(bytes + emitPair(inst, write, q[0], q[1]));
    return (uint16_t)(bytes + emitPair(inst, write, q[2], 0));
}

// The first j from 1 to window - 5 where four equal units begin; window
// when there is none. Most
// stretches are long, so eight places are tried at once: in the XOR of
// the eight units from j with the eight from j + 1, j + 2 and j + 3, a byte
// is 0 exactly where four equal units begin.
static int32_t firstRunOfFour(const uint8_t* q, int32_t window)
{
    int32_t j = 1;
    // The loads reach unit j + 10, no further than the scan below would,
    // and every j they try is one the scan would try.
    for (; j + 10 <= window - 2; j += 8) {
        uint64_t units = loadEightUnits(q + j);
        uint64_t differ = (units ^ loadEightUnits(q + j + 1)) | (units ^ loadEightUnits(q + j + 2)) |
                          (units ^ loadEightUnits(q + j + 3));
        // Bit 7 of each byte that is 0, and of no other: the sum cannot
        // carry out of a byte, and the OR keeps the bytes with bit 7 set.
        uint64_t zero = ~(((differ & 0x7F * EVERY_BYTE) + 0x7F * EVERY_BYTE) | differ | 0x7F * EVERY_BYTE);
        if (zero != 0)
            return j + std::countr_zero(zero) / 8;
    }
    for (; j <= window - 5; ++j) {
        if (q[j] == q[j + 1] && q[j] == q[j + 2] && q[j] == q[j + 3])
            return j;
    }
    return window;
}

// The end of the units equal to v from k on, at most n: eight at a time,
// the first unlike one being the lowest non-zero byte of their XOR with v
// in every byte. Flat images have runs of hundreds of units.
static int32_t equalUnitsUpTo(const uint8_t* q, int32_t k, int32_t n, uint8_t v)
{
    const uint64_t pattern = v * EVERY_BYTE;
    for (; k + 8 <= n; k += 8) {
        uint64_t differ = loadEightUnits(q + k) ^ pattern;
        if (differ != 0)
            return k + std::countr_zero(differ) / 8;
    }
    while (k < n && q[k] == v)
        ++k;
    return k;
}

// Unit i in bits 8i to 8i+7, which compilers make one load on a
// little-endian machine.
static inline uint64_t loadEightUnits(const uint8_t* units)
{
    return (uint64_t)units[0] | (uint64_t)units[1] << 8 | (uint64_t)units[2] << 16 | (uint64_t)units[3] << 24 |
           (uint64_t)units[4] << 32 | (uint64_t)units[5] << 40 | (uint64_t)units[6] << 48 |
           (uint64_t)units[7] << 56;
}
