// Small indexed pictures and the BMP files that store them in each of the
// layouts the reader takes, for tests that compare what the host gets with
// what was stored.
#ifndef TESTS_READ_PICTURE_FILES_H
#define TESTS_READ_PICTURE_FILES_H

#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/rgb_picture.h"

namespace zqtest {

struct IndexedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> index;  // top row first
    std::vector<Rgb> palette;

    uint8_t at(int32_t x, int32_t y) const { return index[(size_t)y * width + x]; }
};

// A picture whose pixels differ from row to row and column to column,
// using every entry of a palette of the given size (2 entries: white and
// black; otherwise distinct colours).
IndexedPicture patternPicture(int32_t width, int32_t height, int entries);

// The picture through its palette.
RgbPicture rgbOf(const IndexedPicture& picture);

// A way of storing a picture.
struct FileKind {
    const char* name;
    uint16_t bitCount;
    uint32_t compression;
    bool os2;
    bool topDown;
};

// Every layout the reader takes: 1, 4, 8 and 24 bits plain, OS/2, RLE8,
// RLE4 and top-down plain files.
const std::vector<FileKind>& everyFileKind();

// The file of the picture in that layout (24 bits: the palette's colours).
Bytes fileOf(const IndexedPicture& picture, const FileKind& kind);

// The rows as stored: padded, packed for the depth, bottom row first
// unless topDown.
Bytes packedRows(const IndexedPicture& picture, uint16_t bitCount, bool topDown);
// RLE streams mixing encoded and absolute runs of odd and even lengths,
// an end of line after every row and one end of bitmap.
Bytes rle8Stream(const IndexedPicture& picture);
Bytes rle4Stream(const IndexedPicture& picture);

}  // namespace zqtest

#endif  // TESTS_READ_PICTURE_FILES_H
