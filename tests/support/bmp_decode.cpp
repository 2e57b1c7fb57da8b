/*
 * Checks a BMP file against the form it expects and unpacks it into header fields, colour table
 * and samples, noting in a problem string what does not fit. decodeBmp reads headers and table
 * through one Cursor, so its reads must follow the order of the fields in the file. It then
 * unpacks plain rows itself or passes the data to decodeRleStream. Both paths turn the file's
 * bottom-up rows into samples with the top row first. Some problems are only noted and decoding
 * goes on; those that leave the rest without meaning return at once, with the fields read so far
 * filled in.
 */
#include "support/bmp_decode.h"

namespace zqtest {
namespace {

// A read past the end gives zeros and sets shortRead, so a caller can read a whole header and test
// the flag once. The vector is held by reference and must outlive the cursor.
struct Cursor {
    const std::vector<uint8_t>& bytes;
    size_t at;
    bool shortRead = false;

    // Little-endian: the bytes 2, 1 give 2 | 1 << 8 = 258. The count must not exceed 4, since a
    // fifth byte would be shifted by the full 32 bits of value.
    uint32_t take(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            uint32_t byte = 0;
            if (at < bytes.size())
                byte = bytes[at];
            else
                shortRead = true;
            // The position moves on past the end too, so it still tells where the field would have
            // ended.
            ++at;
            value |= byte << (8 * i);
        }
        return value;
    }
};

// Rows are padded to whole 32-bit units: 5 pixels at 4 bits are 20 bits, (20 + 31) / 32 = 1 unit,
// so 4 bytes.
int32_t rowBytes(int32_t width, int bits)
{
    return (int32_t)((((int64_t)width * bits + 31) / 32) * 4);
}

}  // namespace

// Walks the stream in two-byte units, with out.row and out.x as the position. Bytes that run out
// between units are no problem here: endOfBitmap just stays false, and decodeBmp reports that.
RleDecoding decodeRleStream(const uint8_t* bytes, size_t size, int32_t width, int32_t rows, int bits)
{
    RleDecoding out;
    // Pixels that a delta or an early end of line skips keep this 0.
    out.pixels.assign((size_t)width * (size_t)(rows > 0 ? rows : 0), 0);
    size_t at = 0;
    // Does not move at the end of the data, so bytesUsed cannot exceed size.
    auto next = [&](uint8_t& byte) {
        if (at >= size)
            return false;
        byte = bytes[at++];
        return true;
    };
    auto put = [&](uint8_t value) {
        if (out.row >= rows) {
            if (out.problem.empty())
                out.problem = "pixel above the top row";
        } else if (out.x >= width) {
            ++out.pixelsPastWidth;
        } else {
            out.pixels[(size_t)out.row * (size_t)width + (size_t)out.x] = value;
        }
        // Dropped pixels move the position too, which lets maxColumn show how far a run went past
        // the width.
        ++out.x;
        if (out.x > out.maxColumn)
            out.maxColumn = out.x;
    };
    for (;;) {
        uint8_t count, value;
        if (!next(count) || !next(value))
            break;
        if (count != 0) {
            if (bits == 4 && count % 2 != 0)
                ++out.oddRuns;
            // An RLE4 run alternates the two nibbles, high first: count 5 with value 0x12 gives 1,
            // 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
        } else if (value == 0) {
            // The row may reach rows here without a problem, as an end of line after the top row
            // does; only a pixel put there is refused.
            ++out.row;
            out.x = 0;
        } else if (value == 1) {
            out.endOfBitmap = true;
            break;
        } else if (value == 2) {
            uint8_t dx, dy;
            if (!next(dx) || !next(dy)) {
                out.problem = "delta cut short";
                break;
            }
            out.x += dx;
            out.row += dy;
            if (out.x > out.maxColumn)
                out.maxColumn = out.x;
            // A delta may land on row == rows, the same resting place that an end of line can
            // reach.
            if (out.row > rows && out.problem.empty())
                out.problem = "delta above the top row";
        } else {
            // An absolute run of 5 pixels takes 5 bytes at 8 bits, but (5 + 1) / 2 = 3 bytes at 4
            // bits.
            int dataBytes = bits == 8 ? value : (value + 1) / 2;
            if (bits == 4 && value % 2 != 0)
                ++out.oddRuns;
            int left = value;
            for (int i = 0; i < dataBytes; ++i) {
                uint8_t data;
                if (!next(data)) {
                    out.problem = "absolute run cut short";
                    break;
                }
                if (bits == 8) {
                    put(data);
                } else {
                    put(data >> 4);
                    // Counts off the high nibble; the low one is a pixel only if some remain. With
                    // 5 pixels, left is 1 at the third byte, drops to 0, and the low nibble is
                    // ignored.
                    if (--left > 0)
                        put(data & 15);
                }
                --left;
            }
            // Absolute data is padded to an even length, so the next unit starts at an even offset
            // in the stream.
            if (dataBytes % 2 != 0) {
                uint8_t pad;
                if (!next(pad))
                    out.problem = "pad byte missing";
                else if (pad != 0 && out.problem.empty())
                    out.problem = "pad byte not 0";
            }
        }
    }
    out.bytesUsed = at;
    return out;
}

DecodedBmp decodeBmp(const std::vector<uint8_t>& file)
{
    DecodedBmp out;
    Cursor in{file, 0};
    // 26 bytes are the 14-byte file header and the smaller, 12-byte core header. A file too short
    // for the larger header is caught later by shortRead.
    if (file.size() < 26 || file[0] != 'B' || file[1] != 'M') {
        out.problem = "not a BMP file";
        return out;
    }
    in.at = 2;
    out.bfSize = in.take(4);
    if (in.take(2) != 0 || in.take(2) != 0)
        out.problem = "reserved fields not 0";
    out.bfOffBits = in.take(4);
    uint32_t headerSize = in.take(4);
    if (headerSize == 12) {
        out.os2 = true;
        out.width = (int32_t)in.take(2);
        out.height = (int32_t)in.take(2);
        out.planes = (uint16_t)in.take(2);
        out.bitCount = (uint16_t)in.take(2);
    } else if (headerSize == 40) {
        out.width = (int32_t)in.take(4);
        out.height = (int32_t)in.take(4);
        out.planes = (uint16_t)in.take(2);
        out.bitCount = (uint16_t)in.take(2);
        out.compression = in.take(4);
        out.sizeImage = in.take(4);
        out.xPixelsPerMeter = (int32_t)in.take(4);
        out.yPixelsPerMeter = (int32_t)in.take(4);
        out.clrUsed = in.take(4);
        out.clrImportant = in.take(4);
    } else {
        out.problem = "header size " + std::to_string(headerSize);
        return out;
    }
    // A negative height is refused, so the code below handles bottom-up rows only. A height of 0
    // passes and gives no samples.
    if (out.width <= 0 || out.height < 0 || out.width > 32767 || out.height > 32767) {
        out.problem = "unusable size";
        return out;
    }
    uint32_t entries = out.bitCount == 1 ? 2 : out.bitCount == 4 ? 16 : out.bitCount == 8 ? 256 : 0;
    // A count in the info header replaces the one implied by the depth, even at 24 bits, which
    // otherwise has no table.
    if (!out.os2 && out.clrUsed != 0)
        entries = out.clrUsed;
    for (uint32_t i = 0; i < entries; ++i) {
        Rgb entry;
        entry.blue = (uint8_t)in.take(1);
        entry.green = (uint8_t)in.take(1);
        entry.red = (uint8_t)in.take(1);
        // The order of the tests matters: a core header's entries have no fourth byte to read, and
        // for the others it must be consumed even when a problem is already noted.
        if (!out.os2 && in.take(1) != 0 && out.problem.empty())
            out.problem = "reserved byte of a colour entry not 0";
        out.table.push_back(entry);
    }
    out.tableEnd = in.at;
    if (in.shortRead) {
        out.problem = "file ends in the headers";
        return out;
    }
    if (out.bfOffBits != out.tableEnd && out.problem.empty())
        out.problem = "bfOffBits is not the end of the colour table";

    const int32_t width = out.width, height = out.height;
    const int samples = out.samplesPerPixel();
    out.samples.assign((size_t)width * (size_t)height * (size_t)samples, 0);
    // An OS/2 file always comes this way, as its header has no compression field and the default 0
    // stands.
    if (out.compression == 0) {
        int32_t stride = rowBytes(width, out.bitCount);
        size_t need = (size_t)out.bfOffBits + (size_t)stride * (size_t)height;
        if (need > file.size()) {
            out.problem = "file ends in the rows";
            return out;
        }
        for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
            const uint8_t* src = file.data() + out.bfOffBits + (size_t)fileRow * (size_t)stride;
            // The first row in the file is the bottom one: with height 3, fileRow 0 goes to row 2.
            uint8_t* dst = out.samples.data() + (size_t)(height - 1 - fileRow) * (size_t)width * (size_t)samples;
            for (int32_t x = 0; x < width; ++x) {
                switch (out.bitCount) {
                // The leftmost pixel is the top bit: x = 10 is bit 7 - 2 = 5 of byte 1.
                case 1: dst[x] = (src[x / 8] >> (7 - x % 8)) & 1; break;
                case 4: dst[x] = x % 2 == 0 ? src[x / 2] >> 4 : src[x / 2] & 15; break;
                case 8: dst[x] = src[x]; break;
                case 24:
                    for (int s = 0; s < 3; ++s)
                        dst[3 * x + s] = src[3 * x + s];
                    break;
                default: out.problem = "bit count " + std::to_string(out.bitCount); return out;
                }
            }
        }
        out.dataEnd = need;
        return out;
    }
    // Compression 1 goes only with 8 bits a pixel, and 2 only with 4.
    int bits = out.compression == 1 ? 8 : out.compression == 2 ? 4 : 0;
    if (bits != out.bitCount) {
        out.problem = "compression " + std::to_string(out.compression) + " at " + std::to_string(out.bitCount) +
                      " bits";
        return out;
    }
    out.rle = decodeRleStream(file.data() + out.bfOffBits, file.size() - out.bfOffBits, width, height, bits);
    out.dataEnd = out.bfOffBits + out.rle.bytesUsed;
    if (!out.rle.problem.empty())
        out.problem = out.rle.problem;
    else if (!out.rle.endOfBitmap)
        out.problem = "stream without end of bitmap";
    for (int32_t streamRow = 0; streamRow < height; ++streamRow)
        for (int32_t x = 0; x < width; ++x)
            out.samples[(size_t)(height - 1 - streamRow) * (size_t)width + (size_t)x] =
                out.rle.pixels[(size_t)streamRow * (size_t)width + (size_t)x];
    return out;
}

}  // namespace zqtest
