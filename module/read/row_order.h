// Which way a file's rows run, and how many rows its image has.
//
// A negative height marks a file stored top row first. The record keeps the
// height as the file gives it (a later save starts from it), so every count
// of rows is taken through imageRowsOf, which is never negative; read start
// refuses heights whose size passes 32767, so the count fits the 16-bit
// row counters.
#ifndef MODULE_READ_ROW_ORDER_H
#define MODULE_READ_ROW_ORDER_H

#include <stdint.h>

#include "bmp/format_info.h"

inline bool isTopDown(const FormatInfo* info)
{
    return info->height < 0;
}

// Rows in the image, 0 to 32767 once read start has accepted the file.
inline int32_t imageRowsOf(const FormatInfo* info)
{
    // Computed unsigned so that the most negative height cannot overflow;
    // read start refuses it.
    return info->height < 0 ? (int32_t)(0u - (uint32_t)info->height) : info->height;
}

#endif  // MODULE_READ_ROW_ORDER_H
