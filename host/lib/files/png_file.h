// PNG files through libpng.
//
// In: palette -> indexed; 1-bit gray -> bitmap; other gray -> gray (16 bits
// reduced to 8); RGB -> RGB. Alpha and tRNS are flattened onto white, with
// a warning. pHYs in pixels per metre becomes the resolution.
// Out: bitmap -> 1-bit gray (white where the host's bit is 0); gray ->
// 8-bit gray; indexed -> palette; RGB -> RGB; the resolution as pHYs.
#ifndef HOST_LIB_PNG_FILE_H
#define HOST_LIB_PNG_FILE_H

#include <string>
#include <vector>

#include "files/byte_stream.h"
#include "images/image.h"

namespace zq {

// Largest width and height the host takes from a PNG file: the most the
// interface's 16-bit image fields describe.
constexpr int32_t PNG_MAX_SIDE = 32767;

// Throws FileError naming the source, or Cancelled.
// gaveResolution, when given, tells whether the file had a pHYs chunk in
// pixels per metre.
Image readPng(ByteSource& source, std::vector<std::string>& warnings, const CodecHooks& hooks = {},
              bool* gaveResolution = nullptr);
void writePng(ByteSink& sink, const Image& image, const CodecHooks& hooks = {});

// The 8-byte signature.
bool looksLikePng(const uint8_t* bytes, size_t count);

}  // namespace zq

#endif  // HOST_LIB_PNG_FILE_H
