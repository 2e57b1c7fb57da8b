/*
 * Makes repeatable indexed pictures and encodes them as complete BMP files, so that a test can
 * compare what is read with what went in. A picture holds its rows top first; fileOf picks the
 * packed, 24-bit or RLE encoding for a file kind and hands the pixel bytes to buildBmp, while
 * rgbOf gives the same picture as plain colours. The encoders do not check indices, so each index
 * must fit both the palette and the kind's depth.
 */
#include "picture_files.h"

namespace zqtest {

// Neighbouring rows and columns differ, so shifted or swapped pixels show. At x 4, y 2 with 16
// entries: 1 + 14 + 3 = 18, index 2. entries must be 1 to 256, since an index is one byte.
IndexedPicture patternPicture(int32_t width, int32_t height, int entries)
{
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture.index.push_back((uint8_t)((x / 3 + y * 7 + (x * y) % 5) % entries));
    // White comes first because a 1-bit table reaches the host with the brighter entry at 0; this
    // order needs no exchange of indices.
    if (entries == 2)
        picture.palette = {{255, 255, 255}, {0, 0, 0}};
    else
        for (int i = 0; i < entries; ++i)
            picture.palette.push_back({(uint8_t)(i * 7), (uint8_t)(255 - i), (uint8_t)(i * 13 + 1)});
    return picture;
}

RgbPicture rgbOf(const IndexedPicture& picture)
{
    RgbPicture out;
    out.width = picture.width;
    out.height = picture.height;
    for (uint8_t i : picture.index) {
        const Rgb& colour = picture.palette[i];
        out.rgb.insert(out.rgb.end(), {colour.red, colour.green, colour.blue});
    }
    return out;
}

const std::vector<FileKind>& everyFileKind()
{
    // No RLE kind is top-down: the RLE streams start at the bottom row whatever topDown says.
    static const std::vector<FileKind> kinds = {
        {"1-bit", 1, 0, false, false},         {"4-bit", 4, 0, false, false},
        {"8-bit", 8, 0, false, false},         {"24-bit", 24, 0, false, false},
        {"OS/2 4-bit", 4, 0, true, false},     {"OS/2 24-bit", 24, 0, true, false},
        {"RLE8", 8, 1, false, false},          {"RLE4", 4, 2, false, false},
        {"top-down 1-bit", 1, 0, false, true}, {"top-down 4-bit", 4, 0, false, true},
        {"top-down 8-bit", 8, 0, false, true}, {"top-down 24-bit", 24, 0, false, true},
    };
    return kinds;
}

Bytes fileOf(const IndexedPicture& picture, const FileKind& kind)
{
    BmpSpec spec;
    spec.os2 = kind.os2;
    spec.width = picture.width;
    spec.height = kind.topDown ? -picture.height : picture.height;
    spec.bitCount = kind.bitCount;
    spec.compression = kind.compression;
    if (kind.bitCount != 24) {
        // For OS/2 a 10-entry palette at 4 bits gains 6 black entries; for the other kinds the
        // resize changes nothing.
        spec.palette = picture.palette;
        // OS/2 tables always have the depth's full size.
        spec.palette.resize(kind.os2 ? (size_t)1 << kind.bitCount : picture.palette.size(), Rgb{0, 0, 0});
        spec.clrUsed = kind.os2 ? 0 : (uint32_t)picture.palette.size();
    }
    if (kind.compression == 1)
        spec.pixels = rle8Stream(picture);
    else if (kind.compression == 2)
        spec.pixels = rle4Stream(picture);
    else if (kind.bitCount == 24) {
        for (int32_t i = 0; i < picture.height; ++i) {
            int32_t y = kind.topDown ? i : picture.height - 1 - i;
            Bytes row;
            for (int32_t x = 0; x < picture.width; ++x) {
                const Rgb& colour = picture.palette[picture.at(x, y)];
                row.u8(colour.blue).u8(colour.green).u8(colour.red);
            }
            while (row.size() % 4 != 0)
                row.u8(0);
            spec.pixels.append(row);
        }
    } else {
        spec.pixels = packedRows(picture, kind.bitCount, kind.topDown);
    }
    return buildBmp(spec);
}

Bytes packedRows(const IndexedPicture& picture, uint16_t bitCount, bool topDown)
{
    Bytes rows;
    for (int32_t i = 0; i < picture.height; ++i) {
        int32_t y = topDown ? i : picture.height - 1 - i;
        Bytes row;
        uint32_t bits = 0;
        int used = 0;
        for (int32_t x = 0; x < picture.width; ++x) {
            // The leftmost pixel ends up in the highest bits: 4-bit indices 3 and 10 give 0x3A.
            // The depth must divide 8, or used would step over 8 and no byte would be written.
            bits = bits << bitCount | picture.at(x, y);
            used += bitCount;
            if (used == 8) {
                row.u8(bits);
                bits = 0;
                used = 0;
            }
        }
        // Moves a partial byte to the high end: two last 1-bit pixels 1, 0 become 0x80.
        if (used != 0)
            row.u8(bits << (8 - used));
        while (row.size() % 4 != 0)
            row.u8(0);
        rows.append(row);
    }
    return rows;
}

namespace {

// Segment lengths cycled through along a row: 1 and 2 become encoded runs,
// 3 and more absolute runs of both parities.
constexpr int SEGMENTS[] = {1, 3, 4, 5, 2, 6, 7, 8};

template <typename Emit>
void forEachSegment(const IndexedPicture& picture, Emit emit)
{
    // The cycle restarts on each row, and the last segment is cut to fit: width 10 gives lengths
    // 1, 3, 4 and 2.
    int32_t x = 0;
    for (size_t s = 0; x < picture.width; ++s) {
        int32_t length = SEGMENTS[s % std::size(SEGMENTS)];
        if (length > picture.width - x)
            length = picture.width - x;
        emit(x, length);
        x += length;
    }
}

}  // namespace

Bytes rle8Stream(const IndexedPicture& picture)
{
    Bytes stream;
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        forEachSegment(picture, [&](int32_t x, int32_t length) {
            // Absolute runs need at least 3 pixels, because 0 followed by 1 or 2 is an escape
            // code: end of bitmap or a position move.
            if (length < 3) {
                for (int32_t i = 0; i < length; ++i)
                    stream.u8(1).u8(picture.at(x + i, y));  // encoded run of 1
                return;
            }
            stream.u8(0).u8(length);  // absolute run
            for (int32_t i = 0; i < length; ++i)
                stream.u8(picture.at(x + i, y));
            if (length % 2 != 0)
                stream.u8(0);  // pad to an even byte count
        });
        stream.u8(0).u8(0);  // end of line
    }
    stream.u8(0).u8(1);  // end of bitmap
    return stream;
}

Bytes rle4Stream(const IndexedPicture& picture)
{
    Bytes stream;
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        forEachSegment(picture, [&](int32_t x, int32_t length) {
            if (length < 3) {
                for (int32_t i = 0; i < length; ++i)
                    stream.u8(1).u8(picture.at(x + i, y) << 4);  // encoded run of 1: high nibble
                return;
            }
            stream.u8(0).u8(length);  // absolute run, two pixels a byte
            // Padding depends on bytes, not pixels: 5 pixels take 3 bytes and need a pad, while 7
            // take 4 and need none.
            int32_t bytes = (length + 1) / 2;
            for (int32_t i = 0; i < bytes; ++i) {
                uint8_t high = picture.at(x + 2 * i, y);
                // An odd run has no pixel for the last low nibble; reading one could pass the end
                // of the row.
                uint8_t low = 2 * i + 1 < length ? picture.at(x + 2 * i + 1, y) : 0;
                stream.u8(high << 4 | low);
            }
            if (bytes % 2 != 0)
                stream.u8(0);  // pad to an even byte count
        });
        stream.u8(0).u8(0);  // end of line
    }
    stream.u8(0).u8(1);  // end of bitmap
    return stream;
}

}  // namespace zqtest
