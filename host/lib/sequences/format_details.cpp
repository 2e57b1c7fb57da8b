// Reading the BMP module's record. The record belongs to the module; the
// host only looks at it, through the module's own declaration, and only for
// a module whose "PIMI" resource names the BMP format.
#include "sequences/format_details.h"

#include <algorithm>

#include "bmp/format_info.h"
#include "images/resolution.h"

namespace zq {

// Fills a FormatDetails from one of two sources: the record a BMP module keeps, or the image
// alone. The first path copies the stored layout and names its compression; the second derives
// depth and colour count from mode and pixels and leaves compression and header unset.
const char* compressionName(uint32_t compression)
{
    switch (compression) {
    case 0:
        return "none";
    case 1:
        return "rle8";
    case 2:
        return "rle4";
    default:
        return "unknown";
    }
}

std::optional<FormatDetails> bmpDetails(const std::string& formatName, int16_t mode, HostHandle formatInfo)
{
    // The handle points to a master pointer, so both levels are tested before the cast. The format
    // name must match because the cast assumes that module's record layout.
    if (formatName != "BMP" || !formatInfo || !*formatInfo)
        return std::nullopt;
    const auto* info = static_cast<const FormatInfo*>(*formatInfo);
    FormatDetails details;
    details.width = info->width;
    details.height = info->height;
    details.mode = mode;
    details.bitCount = info->bitCount;
    details.compression = compressionName(info->compression);
    details.header = info->isOs2 ? "os2" : "windows";
    details.colorsUsed = info->colorsUsed;
    details.xPixelsPerMeter = info->xPixelsPerMeter;
    details.yPixelsPerMeter = info->yPixelsPerMeter;
    return details;
}

FormatDetails imageDetails(const Image& image, bool fileGaveResolution)
{
    FormatDetails details;
    details.width = image.width;
    details.height = image.height;
    details.mode = image.mode;
    details.bitCount = image.mode == MODE_BITMAP ? 1 : image.mode == MODE_RGB ? 24 : 8;
    if (image.mode == MODE_INDEXED) {
        int highest = 0;
        // The count is the highest index plus one, not the number of distinct colours: pixels
        // using 0 and 7 give 8.
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                highest = std::max<int>(highest, image.row(y)[x]);
        details.colorsUsed = highest + 1;
    }
    if (fileGaveResolution) {
        // For example, 72 dots per inch is 4718592 units; adding 832 and dividing by 1665 gives
        // 2834.
        details.xPixelsPerMeter = pixelsPerMetreFromResolution(image.resolutionH);
        details.yPixelsPerMeter = pixelsPerMetreFromResolution(image.resolutionV);
    }
    return details;
}

}  // namespace zq
