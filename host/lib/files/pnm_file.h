// Binary netpbm files: P4 (bitmap, 1 = black, as the host's bitmap), P5
// (gray) and P6 (RGB). Samples wider than a byte (maxval above 255) and
// other maxvals are scaled to 0..255. They carry no resolution; images
// read from them get the host's default.
#ifndef HOST_LIB_PNM_FILE_H
#define HOST_LIB_PNM_FILE_H

#include <optional>
#include <vector>

#include "files/byte_stream.h"
#include "images/image.h"

namespace zq {

enum class PnmKind { Bitmap, Gray, Rgb };  // P4, P5, P6

// Throws FileError naming the source.
Image readPnm(ByteSource& source, const CodecHooks& hooks = {});
// The image must have the kind's mode (see the converters in
// image_convert.h): bitmap for P4, gray for P5, RGB for P6.
void writePnm(ByteSink& sink, const Image& image, const CodecHooks& hooks = {});

bool looksLikePnm(const uint8_t* bytes, size_t count);

}  // namespace zq

#endif  // HOST_LIB_PNM_FILE_H
