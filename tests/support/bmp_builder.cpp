/*
 * Assembles BMP files byte by byte from a spec, writing overridden header fields as given so that
 * tests can also build inconsistent files.
 */
#include "support/bmp_builder.h"

namespace zqtest {

Bytes buildBmp(const BmpSpec& spec)
{
    uint32_t headerSize = spec.headerSize.value_or(spec.os2 ? 12 : 40);
    uint32_t entryBytes = spec.os2 ? 3 : 4;
    // Uses the real header length, not the headerSize override, which changes only the stored
    // field; two entries after an info header give 14 + 40 + 8 = 62.
    uint32_t tableOffset = 14 + (spec.os2 ? 12 : 40);
    uint32_t offBits = spec.offBits.value_or(tableOffset + entryBytes * (uint32_t)spec.palette.size());

    Bytes file;
    file.text("BM");
    file.u32(0);  // bfSize: filled in below
    file.u16(0).u16(0);
    file.u32(offBits);
    file.u32(headerSize);
    if (spec.os2) {
        file.u16((uint16_t)spec.width).u16((uint16_t)spec.height);
        file.u16(spec.planes).u16(spec.bitCount);
    } else {
        file.i32(spec.width).i32(spec.height);
        file.u16(spec.planes).u16(spec.bitCount);
        file.u32(spec.compression).u32(spec.sizeImage);
        file.i32(spec.xPixelsPerMeter).i32(spec.yPixelsPerMeter);
        file.u32(spec.clrUsed).u32(spec.clrImportant);
    }
    for (const Rgb& entry : spec.palette) {
        file.u8(entry.blue).u8(entry.green).u8(entry.red);
        if (!spec.os2)
            file.u8(0);
    }
    // An offBits beyond the table leaves a zeroed gap; a smaller one adds nothing, and the pixels
    // still follow the table.
    while (file.size() < offBits)
        file.u8(0);
    file.append(spec.pixels);
    uint32_t size = (uint32_t)file.size();
    // Little-endian, over the placeholder at bytes 2 to 5.
    for (int i = 0; i < 4; ++i)
        file[2 + i] = (uint8_t)(size >> (8 * i));
    return file;
}

std::vector<Rgb> rampPalette(size_t entries)
{
    std::vector<Rgb> palette;
    // Entries differ up to 256, then the casts wrap.
    for (size_t i = 0; i < entries; ++i)
        palette.push_back({(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i / 2)});
    return palette;
}

}  // namespace zqtest
