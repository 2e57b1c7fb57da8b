/*
 * Loads a PNG through libpng's simplified API in its fixed order: begin reads the header, the
 * output format is chosen, and finish fills a buffer sized from both.
 */
#include "support/png_reference.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace zqtest {

RgbPicture loadPngAsRgb(const std::filesystem::path& path)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // Always throws, so the code after a call to it runs only on success. The reason arrives as a
    // string copy, which stays valid when the image is freed.
    auto fail = [&](const std::string& why) {
        std::string message = path.string() + ": " + why;
        png_image_free(&png);
        throw std::runtime_error(message);
    };
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        fail(png.message);
    // Read in the file's own form, so that libpng converts nothing.
    if (png.format & (PNG_FORMAT_FLAG_ALPHA | PNG_FORMAT_FLAG_LINEAR))
        fail("not an 8-bit gray or RGB image without alpha");
    bool gray = !(png.format & PNG_FORMAT_FLAG_COLOR);
    png.format = gray ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    size_t channels = gray ? 1 : 3;
    std::vector<uint8_t> samples((size_t)png.width * png.height * channels);
    // A row stride of 0 means rows packed without padding, which matches the size of samples.
    if (!png_image_finish_read(&png, nullptr, samples.data(), 0, nullptr))
        fail(png.message);

    RgbPicture picture;
    picture.width = (int32_t)png.width;
    picture.height = (int32_t)png.height;
    if (gray) {
        picture.rgb.reserve(samples.size() * 3);
        // A gray level of 7 becomes 7, 7, 7.
        for (uint8_t level : samples)
            picture.rgb.insert(picture.rgb.end(), {level, level, level});
    } else {
        picture.rgb = std::move(samples);
    }
    png_image_free(&png);
    return picture;
}

}  // namespace zqtest
