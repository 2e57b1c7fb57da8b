// A strict decoder of the BMP files the module writes, independent of the
// module's reader: headers, colour table, plain rows and RLE streams. It
// keeps what a lenient reader would hide (pixels run past the width, runs
// of odd length, the offset where the stream ends), so tests can check the
// encoders' cursor rules and the estimate against it.
#ifndef TESTS_SUPPORT_BMP_DECODE_H
#define TESTS_SUPPORT_BMP_DECODE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/bmp_builder.h"

namespace zqtest {

// An RLE stream decoded into rows of one pixel a byte, stream row 0 (the
// bottom row of the image) first.
struct RleDecoding {
    std::string problem;             // empty when the stream is well formed
    std::vector<uint8_t> pixels;     // rows * width, stream row 0 first
    int32_t row = 0;                 // where the next pixel would go
    int32_t x = 0;
    bool endOfBitmap = false;
    size_t bytesUsed = 0;            // up to and including the end of bitmap
    int32_t pixelsPastWidth = 0;     // pixels a run put at column width or beyond
    int32_t oddRuns = 0;             // RLE4 runs of an odd pixel count
    int32_t maxColumn = 0;           // the largest x the position reached
};

// bits is 8 or 4. Pixels past the width are counted and dropped; a unit
// that would go above the top row is a problem.
RleDecoding decodeRleStream(const uint8_t* bytes, size_t size, int32_t width, int32_t rows, int bits);

struct DecodedBmp {
    std::string problem;  // empty when the file is a well-formed BMP
    // File header
    uint32_t bfSize = 0;
    uint32_t bfOffBits = 0;
    // Info header; an OS/2 file has only the first five
    bool os2 = false;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPixelsPerMeter = 0;
    int32_t yPixelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
    std::vector<Rgb> table;        // the colour table as stored
    size_t tableEnd = 0;           // file offset after the table
    // Pixels, top row first: one index a pixel, or blue, green, red for 24 bits.
    std::vector<uint8_t> samples;
    size_t dataEnd = 0;            // offset after the rows, or after the end of bitmap
    RleDecoding rle;               // for RLE files

    int32_t samplesPerPixel() const { return bitCount == 24 ? 3 : 1; }
    uint8_t index(int32_t x, int32_t y) const { return samples[(size_t)y * (size_t)width + (size_t)x]; }
};

DecodedBmp decodeBmp(const std::vector<uint8_t>& file);

}  // namespace zqtest

#endif  // TESTS_SUPPORT_BMP_DECODE_H
