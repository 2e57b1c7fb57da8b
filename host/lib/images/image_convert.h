// Lossless changes of an image's colour mode, for file kinds that hold
// fewer modes than the host (netpbm). A change that would lose colours is
// refused with the reason; nothing is ever quietly approximated.
#ifndef HOST_LIB_IMAGE_CONVERT_H
#define HOST_LIB_IMAGE_CONVERT_H

#include <optional>
#include <string>

#include "images/image.h"

namespace zq {

// Every mode has an exact RGB form.
Image toRgb(const Image& image);
// Null, with the reason, when some pixel is not a gray level.
std::optional<Image> toGray(const Image& image, std::string* whyNot);
// Null, with the reason, when some pixel is neither black nor white.
std::optional<Image> toBitmap(const Image& image, std::string* whyNot);

const char* modeName(int16_t mode);  // "bitmap", "gray", "indexed", "rgb"

}  // namespace zq

#endif  // HOST_LIB_IMAGE_CONVERT_H
