// The record that describes a document's file, and the parser that fills
// it from a BMP file's headers.
#ifndef MODULE_READ_HEADER_H
#define MODULE_READ_HEADER_H

#include <stdint.h>

#include "entry/instance_state.h"

// Makes sure the host holds a FormatInfo record for the document: when the
// formatInfo handle is null, asks newHandle for one and zero-fills it.
// Returns the instance's result (ERR_NO_MEMORY when newHandle fails).
int16_t ensureFormatInfo(InstanceState* inst);

// Checks the file header and the info header and copies them into the
// FormatInfo record, filling in the colour counts the file leaves out.
// Returns the instance's result: ERR_CANNOT_READ, ERR_READ or ERR_SEEK on
// failure.
int16_t parseHeader(InstanceState* inst);

#endif  // MODULE_READ_HEADER_H
