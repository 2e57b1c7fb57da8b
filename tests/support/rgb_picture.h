// Pictures as plain 8-bit RGB, the common ground on which a host image and
// a reference image are compared.
#ifndef TESTS_SUPPORT_RGB_PICTURE_H
#define TESTS_SUPPORT_RGB_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "images/image.h"

namespace zqtest {

struct RgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;  // red, green, blue per pixel, top row first

    const uint8_t* at(int32_t x, int32_t y) const { return rgb.data() + 3 * ((size_t)y * width + x); }
};

// The host image as the user sees it: indexed and gray pixels through the
// palette, bitmap bits 0 white and 1 black, RGB rows from their blue,
// green, red bytes.
RgbPicture renderRgb(const zq::Image& image);

// Empty when equal; otherwise what differs first, for a failure message.
std::string firstDifference(const RgbPicture& actual, const RgbPicture& expected);

}  // namespace zqtest

#endif  // TESTS_SUPPORT_RGB_PICTURE_H
