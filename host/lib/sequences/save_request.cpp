// Comparing a planned layout with the request.
#include "sequences/save_request.h"

namespace zq {

// Compares the planned header, depth and compression with the request, in that order, and returns
// the first mismatch as a sentence. Parts the user left unset are skipped.
std::optional<std::string> plannedLayoutRefusal(const SaveRequest& request, const FormatDetails& planned,
                                                int16_t mode)
{
    // A plan without a header entry counts as Windows, and one without a compression entry as
    // uncompressed.
    bool plannedOs2 = planned.header && *planned.header == "os2";
    bool plannedRle = planned.compression && *planned.compression != "none";
    if (request.os2 && *request.os2 != plannedOs2)
        return std::string("the module saves this image with the ") + (plannedOs2 ? "OS/2" : "Windows") + " header";
    if (request.depth && *request.depth != planned.bitCount) {
        std::string depth = std::to_string(planned.bitCount) + " bits";
        switch (mode) {
        case MODE_GRAY:
            return "a gray image is saved at " + depth;
        case MODE_INDEXED:
            return "this indexed image is saved at " + depth +
                   (planned.bitCount == 8 ? " (its colour table needs more than 16 entries)" : "");
        case MODE_BITMAP:
            return "a bitmap image is saved at " + depth;
        default:
            return "an RGB image is saved at " + depth;
        }
    }
    if (request.rle && *request.rle != plannedRle) {
        // Also reached when no header was asked for but the module chose OS/2. With a Windows plan
        // at 24 bits, the depth message below applies instead.
        if (*request.rle && plannedOs2)
            return std::string("RLE compression needs the Windows header (the OS/2 header has no compression)");
        if (*request.rle)
            return "RLE compression needs 4 or 8 bits per pixel";
        return "the module compresses this image";
    }
    return std::nullopt;
}

}  // namespace zq
