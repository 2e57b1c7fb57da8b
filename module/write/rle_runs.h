// The choice of runs over a stretch of units, shared by both RLE encoders:
// RLE8 units are pixels, RLE4 units are bytes of two packed pixels.
#ifndef MODULE_WRITE_RLE_RUNS_H
#define MODULE_WRITE_RLE_RUNS_H

#include <stdint.h>

#include "entry/instance_state.h"

struct RunLimits {
    int32_t runMax;         // units one run or absolute run covers: 255 or 127
    int32_t windowMax;      // units an absolute stretch looks ahead: runMax + 4
    int32_t pixelsPerUnit;  // 1 or 2: every count byte is units times this
};

// Emits units[0 .. unitCount - 1] as encoded and absolute runs; returns the
// bytes they take.
uint16_t emitRuns(InstanceState* inst, const uint8_t* units, int32_t unitCount, const RunLimits* limits,
                  uint8_t write);

#endif  // MODULE_WRITE_RLE_RUNS_H
