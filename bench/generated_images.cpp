// Deterministic pictures for the benchmark. Nothing here is random at run
// time: every value comes from the pixel's position through fixed tables
// and an integer hash.
#include "generated_images.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zqbench {
namespace {

// Unsigned arithmetic wraps, so the result is the same on every run. The shifts fold high bits
// into the low ones, which callers pick out with % and masks.
uint32_t hash(uint32_t x, uint32_t y)
{
    uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

uint8_t clampByte(int value)
{
    return (uint8_t)std::clamp(value, 0, 255);
}

// Smooth light over the frame: sums of a few waves along x, along y and
// along the diagonal, looked up per pixel.
struct Light {
    // One entry per column, row or diagonal and channel, so sines are computed in proportion to
    // width + height and not for each pixel.
    std::vector<int> alongX[3], alongY[3], diagonal[3];
    Light(int32_t width, int32_t height)
    {
        // Waves across the whole side (6.283 is about two pi): red makes 0.9 of a wave over the
        // width. Dividing by the side gives small pictures the same composition as large ones.
        const double scaleX[3] = {0.9, 1.7, 2.3}, scaleY[3] = {1.3, 0.7, 2.9};
        for (int c = 0; c < 3; ++c) {
            alongX[c].resize((size_t)width);
            alongY[c].resize((size_t)height);
            // Indexed by x + y, which reaches width + height - 2 at the last pixel.
            diagonal[c].resize((size_t)width + (size_t)height);
            for (int32_t x = 0; x < width; ++x)
                alongX[c][(size_t)x] = (int)(60 * std::sin(x * scaleX[c] * 6.283 / width) + 40.0 * x / width);
            for (int32_t y = 0; y < height; ++y)
                alongY[c][(size_t)y] = (int)(50 * std::cos(y * scaleY[c] * 6.283 / height));
            for (int32_t d = 0; d < width + height; ++d)
                diagonal[c][(size_t)d] = (int)(30 * std::sin(d * (c + 3) * 6.283 / (width + height)));
        }
    }
    // Channel c (0 red, 1 green, 2 blue) with a little sensor noise.
    int at(int c, int32_t x, int32_t y) const
    {
        // Noise runs from -6 to 6. Multiplying y by 3 and adding c gives each channel of each row
        // its own hash input.
        int noise = (int)(hash((uint32_t)x, (uint32_t)y * 3 + (uint32_t)c) % 13) - 6;
        // The sum can leave the byte range, from about -26 up to about 306, so callers clamp it.
        return 120 + alongX[c][(size_t)x] + alongY[c][(size_t)y] + diagonal[c][(size_t)(x + y)] + noise;
    }
};

// Holds each threshold from 0 to 15 once, so a 4 x 4 block takes sixteen different rounding
// points.
const int BAYER4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// value 0..255 to one of levels steps, with the ordered-dither threshold
// of the position.
int ditherLevel(int value, int levels, int32_t x, int32_t y)
{
    // Fixed point with 255 * 16 = 4080 units to a level. Value 100 with 6 levels gives 100 * 5 *
    // 16 = 8000: threshold 0 leaves level 1, while thresholds 1 to 15 add at least 255 and reach
    // level 2. Fifteen pixels in sixteen therefore take level 2, close to the exact 1.96.
    int scaled = std::clamp(value, 0, 255) * (levels - 1) * 16 + BAYER4[y & 3][x & 3] * 255;
    return std::min(scaled / (255 * 16), levels - 1);
}

void setPalette(zq::Image& image, int index, int red, int green, int blue)
{
    image.red[(size_t)index] = clampByte(red);
    image.green[(size_t)index] = clampByte(green);
    image.blue[(size_t)index] = clampByte(blue);
}

}  // namespace

zq::Image photoRgb(int32_t width, int32_t height)
{
    zq::Image image = zq::makeImage(MODE_RGB, width, height);
    Light light(width, height);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.row(y);
        for (int32_t x = 0; x < width; ++x) {
            // Blue first, then green and red, as a 24-bit BMP stores them, so uncompressedBmp can
            // copy the rows unchanged.
            row[3 * x] = clampByte(light.at(2, x, y));
            row[3 * x + 1] = clampByte(light.at(1, x, y));
            row[3 * x + 2] = clampByte(light.at(0, x, y));
        }
    }
    return image;
}

zq::Image ditheredPhoto8(int32_t width, int32_t height)
{
    zq::Image image = zq::makeImage(MODE_INDEXED, width, height);
    // Blue varies fastest, then green, then red. The 6 * 7 * 6 colours fill entries 0 to 251, the
    // last being 5 * 42 + 6 * 6 + 5.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                setPalette(image, r * 42 + g * 6 + b, r * 51, g * 255 / 6, b * 51);
    // The grays fill entries 252 to 255; no pixel uses them, since the cube index stops at 251.
    for (int i = 0; i < 4; ++i)
        setPalette(image, 252 + i, 40 + 50 * i, 40 + 50 * i, 40 + 50 * i);
    Light light(width, height);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.row(y);
        for (int32_t x = 0; x < width; ++x) {
            int r = ditherLevel(light.at(0, x, y), 6, x, y);
            int g = ditherLevel(light.at(1, x, y), 7, x, y);
            int b = ditherLevel(light.at(2, x, y), 6, x, y);
            // Must stay the same formula as in the palette loop above, or pixels would point at
            // the wrong colours.
            row[x] = (uint8_t)(r * 42 + g * 6 + b);
        }
    }
    return image;
}

zq::Image flatScreen8(int32_t width, int32_t height)
{
    zq::Image image = zq::makeImage(MODE_INDEXED, width, height);
    for (int i = 0; i < 256; ++i)
        setPalette(image, i, (i * 37) & 255, (i * 91) & 255, (i * 53) & 255);
    setPalette(image, 0, 192, 192, 192);  // desktop
    setPalette(image, 1, 255, 255, 255);  // window
    setPalette(image, 2, 0, 0, 0);        // text
    setPalette(image, 3, 0, 0, 128);      // title bar
    std::fill(image.pixels.begin(), image.pixels.end(), 0);
    // Overlapping windows, each a title bar, a white client area, lines of
    // text and a row of buttons.
    for (uint32_t w = 0; w < 40; ++w) {
        // The second hash argument gives each property of a window its own value. The corner stays
        // within the first three quarters of each side, so clipping right and bottom below never
        // leaves a window empty. Window sizes are in pixels and do not shrink with the picture.
        int32_t left = (int32_t)(hash(w, 1) % (uint32_t)(width * 3 / 4));
        int32_t top = (int32_t)(hash(w, 2) % (uint32_t)(height * 3 / 4));
        int32_t right = std::min(width, left + 300 + (int32_t)(hash(w, 3) % 1200));
        int32_t bottom = std::min(height, top + 200 + (int32_t)(hash(w, 4) % 900));
        // From 4 to 253, so a button never takes one of the four fixed colours.
        uint8_t accent = (uint8_t)(4 + hash(w, 5) % 250);
        for (int32_t y = top; y < bottom; ++y) {
            uint8_t* row = image.row(y);
            bool titleBar = y < top + 24;
            // Lines repeat every 18 rows, with ink on the first 11. The value is negative near the
            // top of the window, which the y > top + 40 test below keeps out.
            int32_t lineY = (y - top - 40) % 18;
            // Text ends above bottom - 40, clear of the buttons, which start at bottom - 33.
            bool textLine = !titleBar && y > top + 40 && lineY < 11 && y < bottom - 40;
            for (int32_t x = left; x < right; ++x) {
                uint8_t value = titleBar ? 3 : 1;
                if (x == left || x == right - 1 || y == bottom - 1)
                    value = 2;
                else if (textLine && x > left + 12 && x < right - 12) {
                    // glyphs: strokes of one to three pixels, words apart
                    uint32_t glyph = hash((uint32_t)(x - left) / 7, (uint32_t)(y - top) / 18 + w * 1000);
                    // About one cell in eight has its low three bits clear and stays blank, as a
                    // gap between words.
                    bool inWord = (glyph & 7) != 0;
                    // Starts at bit 3, past the bits used for the gap. The column adds 0 to 6 and
                    // the row 0 to 2, so the shift is at most 11.
                    bool stroke = ((glyph >> (3 + (x - left) % 7 + lineY % 3)) & 1) != 0;
                    if (inWord && stroke)
                        value = 2;
                } else if (y > bottom - 34 && y < bottom - 10 && (x - left) % 120 < 90)
                    value = accent;  // buttons
                row[x] = value;
            }
        }
    }
    return image;
}

zq::Image poster16(int32_t width, int32_t height)
{
    zq::Image image = zq::makeImage(MODE_INDEXED, width, height);
    // 14 colours, then black and white, then a closing run of black: the
    // colour table needs 16 entries, so the file is 4-bit.
    for (int i = 0; i < 14; ++i)
        setPalette(image, i, 20 + i * 16, 200 - i * 12, 60 + (i * 53) % 180);
    setPalette(image, 14, 0, 0, 0);
    setPalette(image, 15, 255, 255, 255);
    Light light(width, height);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.row(y);
        for (int32_t x = 0; x < width; ++x) {
            // Green counts twice, and the four parts are averaged.
            int brightness = (light.at(0, x, y) + light.at(1, x, y) * 2 + light.at(2, x, y)) / 4;
            // Brightness 130 falls in band 8. The clamp holds values below 0 or above 255 to the
            // 16 entries, as the 4-bit file keeps only the low four bits of an index.
            int band = std::clamp(brightness / 16, 0, 15);
            row[x] = (uint8_t)band;
        }
    }
    return image;
}

zq::Image scannedPage1(int32_t width, int32_t height)
{
    zq::Image image = zq::makeImage(MODE_BITMAP, width, height);
    Light light(width, height);
    int32_t margin = width / 12;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.row(y);
        // At 6000 rows the picture covers rows 2001 to 2999, and no text is drawn there.
        bool inPicture = y > height / 3 && y < height / 2;
        int32_t lineY = y % 60;
        bool textLine = !inPicture && lineY > 20 && lineY < 52;
        for (int32_t x = margin; x < width - margin; ++x) {
            bool black = false;
            if (inPicture) {
                // With two levels, level 0 is black. Value 128 gives 2048, which needs a threshold
                // of 8 or more to reach 4080, so half the pixels are black.
                black = ditherLevel(light.at(1, x, y), 2, x, y) == 0;  // halftone
            } else if (textLine) {
                uint32_t glyph = hash((uint32_t)x / 22, (uint32_t)y / 60);
                // Each cell is 22 columns wide, the last four blank. Strokes are blocks 3 pixels
                // wide and 4 rows high, each taken from one hash bit; bits 0 to 3 decide whether
                // the cell is empty.
                black = (glyph & 15) != 0 && ((glyph >> (4 + (x % 22) / 3 + (lineY / 4) % 4)) & 1) != 0 && x % 22 < 18;
            }
            // Only black is written, eight pixels to a byte with the leftmost in the top bit: x =
            // 10 sets 0x20 in byte 1.
            if (black)
                row[x / 8] |= (uint8_t)(0x80 >> (x % 8));
        }
    }
    return image;
}

}  // namespace zqbench
