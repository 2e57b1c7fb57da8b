// Reference images stored as PNG files, decoded with libpng.
#ifndef TESTS_SUPPORT_PNG_REFERENCE_H
#define TESTS_SUPPORT_PNG_REFERENCE_H

#include <filesystem>

#include "support/rgb_picture.h"

namespace zqtest {

// Decodes an 8-bit gray or RGB PNG without alpha; gray levels become equal
// red, green and blue. Throws std::runtime_error naming the file and the
// reason when the file cannot be decoded or has another form.
RgbPicture loadPngAsRgb(const std::filesystem::path& path);

}  // namespace zqtest

#endif  // TESTS_SUPPORT_PNG_REFERENCE_H
