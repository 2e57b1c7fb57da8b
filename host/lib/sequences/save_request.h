// What the user asked of a save on the command line: a header kind, a
// depth, compression on or off; each may be left to the module.
#ifndef HOST_LIB_SAVE_REQUEST_H
#define HOST_LIB_SAVE_REQUEST_H

#include <optional>
#include <string>

#include "sequences/format_details.h"

namespace zq {

struct SaveRequest {
    std::optional<bool> os2;   // header kind: true OS/2, false Windows
    std::optional<int> depth;  // 1, 4, 8 or 24
    std::optional<bool> rle;   // compression

    bool empty() const { return !os2 && !depth && !rle; }
};

// Why the layout save planning settled on differs from the request, or
// null when it honours every part that was asked for. mode is the image's.
std::optional<std::string> plannedLayoutRefusal(const SaveRequest& request, const FormatDetails& planned,
                                                int16_t mode);

}  // namespace zq

#endif  // HOST_LIB_SAVE_REQUEST_H
