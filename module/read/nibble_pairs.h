// The two pixels of a packed 4-bit byte, high nibble first, as reading
// stores them in a line of one pixel a byte: the palette indices 0..15, or,
// for a record without a colour table (colorsUsed 0), the gray levels
// 0..255 in steps of 17. One table look-up gives both pixels of a byte.
#ifndef MODULE_READ_NIBBLE_PAIRS_H
#define MODULE_READ_NIBBLE_PAIRS_H

#include <stdint.h>

#include "bmp/format_info.h"

enum { NIBBLE_TO_GRAY = 17 };  // 0..15 onto 0..255

struct NibblePairs {
    uint8_t pixels[256][2];  // [packed byte][0: high nibble, 1: low nibble]
};

constexpr NibblePairs makeNibblePairs(int scale)
{
    NibblePairs table{};
    for (int packed = 0; packed < 256; ++packed) {
        table.pixels[packed][0] = (uint8_t)((packed >> 4) * scale);
        table.pixels[packed][1] = (uint8_t)((packed & 15) * scale);
    }
    return table;
}

inline constexpr NibblePairs INDEX_NIBBLE_PAIRS = makeNibblePairs(1);
inline constexpr NibblePairs GRAY_NIBBLE_PAIRS = makeNibblePairs(NIBBLE_TO_GRAY);

// A record without a colour table takes the values as gray levels.
inline const NibblePairs* nibblePairsOf(const FormatInfo* info)
{
    return info->colorsUsed == 0 ? &GRAY_NIBBLE_PAIRS : &INDEX_NIBBLE_PAIRS;
}

#endif  // MODULE_READ_NIBBLE_PAIRS_H
