/*
 * Turns a refused click in the options dialog into a sentence for the user. The control decides
 * which group of reasons applies, and the colour mode then picks the wording. The result is built
 * from the arguments alone, with no state kept between calls, and an empty string leaves the
 * wording to the caller.
 */
#include "dialogs/option_words.h"

#include <zqi/plugin.h>

#include "dialogs/options_ids.h"

namespace zq {

std::string depthWords(int depth)
{
    return std::to_string(depth) + (depth == 1 ? " bit" : " bits");
}

std::string refusedOptionReason(int controlId, bool os2Selected, int16_t mode)
{
    switch (controlId) {
    case ID_COMPRESS:
        // The mode is tested before the header, so a bitmap image with OS/2 selected is told about
        // its 1 bit, not about the header.
        if (mode == MODE_BITMAP || mode == MODE_RGB)
            return std::string("RLE compression is not offered for ") +
                   (mode == MODE_BITMAP ? "a bitmap image (saved at 1 bit)" : "an RGB image (saved at 24 bits)");
        if (os2Selected)
            return "RLE compression is not offered with the OS/2 header";
        return "RLE compression is offered only at 4 or 8 bits";
    case ID_DEPTH1:
    case ID_DEPTH4:
    case ID_DEPTH8:
    case ID_DEPTH24: {
        int depth = controlId == ID_DEPTH1 ? 1 : controlId == ID_DEPTH4 ? 4 : controlId == ID_DEPTH8 ? 8 : 24;
        std::string asked = "a depth of " + depthWords(depth) + " is not offered for ";
        switch (mode) {
        case MODE_BITMAP:
            return asked + "a bitmap image (it is saved at 1 bit)";
        case MODE_RGB:
            return asked + "an RGB image (it is saved at 24 bits)";
        case MODE_INDEXED:
            if (depth == 4)
                return asked + "this image: its colour table needs more than 16 entries";
            return asked + "an indexed image (it is saved at 4 or 8 bits)";
        default:
            return asked + "a gray image (it is saved at 8 bits)";
        }
    }
    default:
        return "";
    }
}

}  // namespace zq
