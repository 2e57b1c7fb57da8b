// The beginning of the file: file header, info header and colour table.
#ifndef MODULE_WRITE_HEADERS_H
#define MODULE_WRITE_HEADERS_H

#include <stdint.h>

#include "entry/instance_state.h"

// Writes the 14-byte file header, the Windows or OS/2 info header and the
// colour table from FormatInfo as planSave has just left it, field by
// field; every field is written even after a short write. Leaves the file
// at bitsOffset. Returns result: 0, ERR_SEEK, or ERR_WRITE.
int16_t writeHeaders(InstanceState* inst);

#endif  // MODULE_WRITE_HEADERS_H
