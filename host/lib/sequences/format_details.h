// What a file holds beyond the host's image: depth, compression, header
// kind, colour-table entries, resolution in pixels per metre. For files read
// through a BMP module it comes from the module's FormatInfo record after
// read start; for the host's own kinds from the image.
#ifndef HOST_LIB_FORMAT_DETAILS_H
#define HOST_LIB_FORMAT_DETAILS_H

#include <optional>
#include <string>

#include <zqi/plugin.h>

#include "images/image.h"

namespace zq {

struct FormatDetails {
    int32_t width = 0;
    int32_t height = 0;
    int16_t mode = MODE_RGB;
    int32_t bitCount = 0;
    std::optional<std::string> compression;  // "none", "rle8", "rle4"; unset when the kind has none
    std::optional<std::string> header;       // "windows", "os2"
    int64_t colorsUsed = 0;
    int32_t xPixelsPerMeter = 0;  // 0: the file gives none
    int32_t yPixelsPerMeter = 0;
};

// The layout a BMP module keeps in the document's FormatInfo record; null
// for a module of another format, or when the document has no record.
// mode is the colour mode of the document's image.
std::optional<FormatDetails> bmpDetails(const std::string& formatName, int16_t mode, HostHandle formatInfo);

// The details of an image the host read itself (PNG, netpbm); resolution
// only when the file gave one.
FormatDetails imageDetails(const Image& image, bool fileGaveResolution);

// "none", "rle8", "rle4" for a BMP compression value.
const char* compressionName(uint32_t compression);

}  // namespace zq

#endif  // HOST_LIB_FORMAT_DETAILS_H
