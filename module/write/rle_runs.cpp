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

#include "bmp/bmp_layout.h"
#include "write/rle_cursor.h"

static uint16_t emitStretch(InstanceState* inst, const uint8_t* q, int32_t rest, const RunLimits* limits,
                            uint8_t write, int32_t* advance);
static uint16_t emitAbsoluteOfThree(InstanceState* inst, uint8_t write, uint8_t count, const uint8_t* q);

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
            int32_t k = 4;
            while (k < n && q[k] == v)
                ++k;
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
    int32_t k = window;
    for (int32_t j = 1; j <= window - 5; ++j) {
        if (q[j] == q[j + 1] && q[j] == q[j + 2] && q[j] == q[j + 3]) {
            k = j;
            break;
        }
    }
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
