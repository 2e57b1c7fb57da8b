// The exact bytes of both headers and of every kind of colour table, as a
// whole save writes them.
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "bmp/file_io.h"
#include "support/bytes.h"
#include "support/save_runs.h"
#include "support/temp_files.h"
#include "support/test_host.h"
#include "support/test_images.h"

namespace zqtest {
namespace {

// 72 / 0.0254 is about 2834.6; the expected header value is 2834, not the nearest integer 2835.
constexpr int32_t PIXELS_PER_METER_72_DPI = 2834;

// These 14 bytes precede either info header. The reserved words are 0, and offBits counts from the
// start of the file.
Bytes fileHeader(uint32_t fileSize, uint32_t offBits)
{
    return Bytes().text("BM").u32(fileSize).u16(0).u16(0).u32(offBits);
}

// Its 40 bytes after the 14 of the file header put the colour table at offset 54. A colorsUsed of
// 0 stands for the full table of the bit count, or for no table at 24 bits.
Bytes windowsHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t colorsUsed)
{
    return Bytes()
        .u32(40)
        .i32(width)
        .i32(height)
        .u16(1)  // planes
        .u16(bits)
        .u32(compression)
        .u32(0)  // biSizeImage: 0 in every file written
        .i32(PIXELS_PER_METER_72_DPI)
        .i32(PIXELS_PER_METER_72_DPI)
        .u32(colorsUsed)
        .u32(colorsUsed);  // biClrImportant always equals biClrUsed
}

// The 12-byte header puts the table at offset 26. It has no field for compression, resolution or a
// colour count, so a reader must take the table length from the bit count alone.
Bytes os2Header(int32_t width, int32_t height, uint16_t bits)
{
    return Bytes().u32(12).u16((uint16_t)width).u16((uint16_t)height).u16(1).u16(bits);
}

// Colours are stored blue first. The extra zero byte makes a Windows entry 4 bytes against 3 for
// OS/2, so 200 Windows entries end at 54 + 800 = 854 and 256 OS/2 entries at 26 + 768 = 794.
Bytes entry(uint8_t red, uint8_t green, uint8_t blue, bool windows)
{
    Bytes b{blue, green, red};
    if (windows)
        b.u8(0);
    return b;
}

// The order matters: index 0 is white and index 1 black, so a set bit in a bitmap row shows black.
Bytes whiteBlack(bool windows)
{
    return entry(255, 255, 255, windows).append(entry(0, 0, 0, windows));
}

// The step must stretch the ramp to white: 16 entries by 17 end at 15 * 17 = 255, as 256 entries
// by 1 do.
Bytes grayRamp(int entries, int step, bool windows)
{
    Bytes b;
    for (int i = 0; i < entries; ++i)
        b.append(entry((uint8_t)(i * step), (uint8_t)(i * step), (uint8_t)(i * step), windows));
    return b;
}

// May read past the entries the image was made with: the OS/2 case with 5 entries compares 16,
// taking 5 to 15 from the image's own palette arrays.
Bytes paletteOf(const zq::Image& image, int entries, bool windows)
{
    Bytes b;
    for (int i = 0; i < entries; ++i)
        b.append(entry(image.red[i], image.green[i], image.blue[i], windows));
    return b;
}

struct HeaderCase {
    const char* name;
    int16_t mode;
    int paletteEntries;  // indexed images
    SaveChoice choice;
    uint32_t offBits;
    uint32_t colorsUsed;  // Windows header only
    // A function, because an indexed table can be built only once the loop has made the image.
    std::function<Bytes(const zq::Image&)> table;
};

TEST(HeaderWriter, HeadersAndColourTablesOfEveryKind)
{
    const int32_t width = 7, height = 3;
    // Offsets are written out rather than computed, as a second check on the table length. Two
    // cases reach 74 by different sums: 54 + 5 * 4 for Windows and 26 + 16 * 3 for OS/2.
    const HeaderCase cases[] = {
        // what it shows                 mode          entries choice               offset clrUsed table
        {"bitmap, Windows", MODE_BITMAP, 0, {false, 1, false}, 62, 0, [](auto&) { return whiteBlack(true); }},
        {"bitmap, OS/2", MODE_BITMAP, 0, {true, 1, false}, 32, 0, [](auto&) { return whiteBlack(false); }},
        {"gray, Windows", MODE_GRAY, 0, {false, 8, false}, 1078, 0, [](auto&) { return grayRamp(256, 1, true); }},
        {"gray RLE8, Windows", MODE_GRAY, 0, {false, 8, true}, 1078, 0,
         [](auto&) { return grayRamp(256, 1, true); }},
        {"gray, OS/2", MODE_GRAY, 0, {true, 8, false}, 794, 0, [](auto&) { return grayRamp(256, 1, false); }},
        {"gray at 4 bits, Windows", MODE_GRAY, 0, {false, 4, false}, 118, 0,
         [](auto&) { return grayRamp(16, 17, true); }},
        {"gray at 4 bits, OS/2", MODE_GRAY, 0, {true, 4, false}, 74, 0,
         [](auto&) { return grayRamp(16, 17, false); }},
        {"16 entries at 4 bits: a full table", MODE_INDEXED, 16, {false, 4, false}, 118, 0,
         [](auto& image) { return paletteOf(image, 16, true); }},
        {"5 entries at 4 bits", MODE_INDEXED, 5, {false, 4, true}, 74, 5,
         [](auto& image) { return paletteOf(image, 5, true); }},
        {"5 entries at 4 bits, OS/2: 16 entries", MODE_INDEXED, 5, {true, 4, false}, 74, 0,
         [](auto& image) { return paletteOf(image, 16, false); }},
        {"200 entries at 8 bits", MODE_INDEXED, 200, {false, 8, false}, 854, 200,
         [](auto& image) { return paletteOf(image, 200, true); }},
        {"256 entries at 8 bits: a full table", MODE_INDEXED, 256, {false, 8, true}, 1078, 0,
         [](auto& image) { return paletteOf(image, 256, true); }},
        {"200 entries, OS/2: 256 entries", MODE_INDEXED, 200, {true, 8, false}, 794, 0,
         [](auto& image) { return paletteOf(image, 256, false); }},
        {"RGB, Windows", MODE_RGB, 0, {false, 24, false}, 54, 0, [](auto&) { return Bytes(); }},
        {"RGB, OS/2", MODE_RGB, 0, {true, 24, false}, 26, 0, [](auto&) { return Bytes(); }},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        zq::Image image = makeTestImage(c.mode, width, height, 1, c.paletteEntries);
        // Resolution is 16.16 fixed point, so this is 72 dpi on both axes, matching the constant
        // in windowsHeader.
        image.resolutionH = image.resolutionV = 72 << 16;
        SaveRun run = saveWithChoice(image, c.choice);
        ASSERT_EQ(run.report.result, RESULT_OK);
        ASSERT_EQ(run.problem, "");

        uint16_t bits = c.choice.bitCount;
        // RLE counts only under a Windows header: 2 is BI_RLE4 at 4 bits, 1 is BI_RLE8 otherwise,
        // and 0 is uncompressed.
        uint32_t compression = !c.choice.rle || c.choice.os2 ? 0 : bits == 4 ? 2 : 1;
        // The size field must match the finished file, rows and padding included, so it is taken
        // from the run.
        Bytes expected = fileHeader((uint32_t)run.file.size(), c.offBits);
        if (c.choice.os2)
            expected.append(os2Header(width, height, bits));
        else
            expected.append(windowsHeader(width, height, bits, compression, c.colorsUsed));
        expected.append(c.table(image));
        ASSERT_EQ(expected.size(), c.offBits) << "the case's own table does not end at its offset";
        // Without this check, a short file would send the end iterator below past the file's end.
        ASSERT_GE(run.file.size(), expected.size());
        std::vector<uint8_t> head(run.file.begin(), run.file.begin() + (long)expected.size());
        EXPECT_EQ(head, (std::vector<uint8_t>)expected);
    }
}

// Right after write start bfSize holds the planned size (bitsOffset), the
// file stands at the first byte of the rows, and biSizeImage is 0.
TEST(HeaderWriter, WriteStartLeavesTheFileAtTheRows)
{
    // Five palette entries at 4 bits give a table of 20 bytes, so the rows start at 54 + 20 = 74,
    // the number expected below.
    zq::Image image = makeTestImage(MODE_INDEXED, 5, 2, 3, 5);
    TestHost host;
    FormatInfo* info = host.makeFormatInfo();
    // The test drives the selectors itself, so it fills in the record by hand: 4 bits with
    // compression 2, which is RLE4.
    info->bitCount = 4;
    info->compression = 2;
    FormatParams described = zq::describeForSave(image);
    host.params.colorMode = described.colorMode;
    host.params.imageCols = described.imageCols;
    host.params.imageRows = described.imageRows;
    // Whole 256-byte channels are copied because planning also looks at the entries after the five
    // in use to find the table's length.
    std::memcpy(host.params.paletteRed, described.paletteRed, 256);
    std::memcpy(host.params.paletteGreen, described.paletteGreen, 256);
    std::memcpy(host.params.paletteBlue, described.paletteBlue, 256);
    OpenFile file = OpenFile::inMemory({});
    host.params.fileHandle = file.handle16();

    host.call(SEL_WRITE_PREPARE);
    ASSERT_EQ(host.call(SEL_WRITE_START), RESULT_OK);
    // Starts at a value no file position can have, so a failed query cannot pass as 74.
    int32_t position = -1;
    tellPos(file.handle16(), &position);
    EXPECT_EQ(position, 74);
    EXPECT_EQ(host.info()->imageBytes, 0u);
    // Rewinding loses the position write start left, so this must come after tellPos.
    _llseek(file.handle(), 0, 0);
    uint8_t head[54];
    // Reads just the two headers, 14 + 40 bytes; the colour table after them is not compared here.
    ASSERT_EQ(_lread(file.handle(), head, sizeof head), sizeof head);
    Bytes bytes;
    bytes.insert(bytes.end(), head, head + sizeof head);
    // Offsets count from the file start: biCompression is 16 bytes into the info header, at 14 +
    // 16 = 30, and biSizeImage is at 34.
    EXPECT_EQ(bytes.u32At(2), 74u);   // bfSize
    EXPECT_EQ(bytes.u32At(30), 2u);   // biCompression
    EXPECT_EQ(bytes.u32At(34), 0u);   // biSizeImage
    // Finish runs though no rows were written, and comes before the host's final check.
    host.call(SEL_WRITE_FINISH);
    EXPECT_TRUE(host.clean());
}

}  // namespace
}  // namespace zqtest
