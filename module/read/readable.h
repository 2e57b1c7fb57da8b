// The files the reader reads: depths, compressions, sizes and row orders
// that row reading has a path for.
#ifndef MODULE_READ_READABLE_H
#define MODULE_READ_READABLE_H

#include <stdint.h>

#include "bmp/format_info.h"

// RESULT_OK when rows of lineBytes bytes (one buffer row) can be delivered
// for the file the record describes, ERR_CANNOT_READ otherwise. Runs before
// the chunk plan, which divides by lineBytes.
int16_t checkReadable(const FormatInfo* info, int32_t lineBytes);

#endif  // MODULE_READ_READABLE_H
