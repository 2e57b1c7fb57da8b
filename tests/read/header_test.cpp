// The header checks and the record they fill, through read start.
#include <gtest/gtest.h>

#include "read_session.h"
#include "support/bmp_builder.h"

namespace zqtest {
namespace {

// A Windows 8-bit file of 1 x 1 with a 2-entry table, written field by field.
Bytes smallWindowsFile()
{
    // The parts add up to 14 + 40 + 8 + 4 = 66 bytes. Other tests patch this file by offset,
    // bfOffBits at 10 and biSize at 14, so a field resized here would shift what they change.
    Bytes file;
    file.text("BM");           // bfType
    file.u32(66);              // bfSize
    file.u16(0).u16(0);        // bfReserved1, bfReserved2
    file.u32(62);              // bfOffBits: after 14 + 40 + 2 x 4
    file.u32(40);              // biSize
    file.i32(1).i32(1);        // biWidth, biHeight
    file.u16(1).u16(8);        // biPlanes, biBitCount
    file.u32(0).u32(4);        // biCompression, biSizeImage
    file.i32(0).i32(0);        // resolution
    file.u32(2).u32(0);        // biClrUsed 2, biClrImportant
    file.u32(0x00FFFFFF);      // entry 0 white
    file.u32(0);               // entry 1 black
    file.u8(1).u8(0).u8(0).u8(0);  // one row: pixel 1, padding
    return file;
}

Bytes withByte(Bytes file, size_t offset, uint8_t value)
{
    // The parameter is a copy, so the caller's file stays intact for its next case.
    file[offset] = value;
    return file;
}

Bytes withLong(Bytes file, size_t offset, uint32_t value)
{
    // Low byte first, as BMP fields are stored: 500 (0x1F4) becomes F4 01 00 00. The four bytes
    // must already exist in the file.
    for (int i = 0; i < 4; ++i)
        file[offset + i] = (uint8_t)(value >> (8 * i));
    return file;
}

Bytes truncated(Bytes file, size_t length)
{
    file.resize(length);
    return file;
}

struct HeaderCase {
    const char* what;
    Bytes file;
    int16_t result;
};

TEST(ReadHeader, ChecksOfTheFileHeaderAndTheHeaderSize)
{
    Bytes good = smallWindowsFile();
    // 18 bytes: "BM", a file header with bfOffBits 0, and the size field 40.
    Bytes eighteen = Bytes().text("BM").u32(18).u16(0).u16(0).u32(0).u32(40);
    // bfOffBits may equal the length, 66, but 67 is refused; 0xFFFFFFFF would be -1 in a signed
    // comparison and slip through. 0x00010028 has 40 in its low 16 bits, so it catches a size
    // check that drops the high half. At 17 bytes the file is too short to try; at 18 it gets into
    // the header and runs out of bytes, hence the different error.
    const HeaderCase cases[] = {
        {"a valid file", good, RESULT_OK},
        {"17 bytes", truncated(good, 17), ERR_CANNOT_READ},
        {"18 bytes enter the Windows header and run short", eighteen, ERR_READ},
        {"first byte not B", withByte(good, 0, 'b'), ERR_CANNOT_READ},
        {"second byte not M", withByte(good, 1, 'A'), ERR_CANNOT_READ},
        {"bfOffBits at the end of the file", withLong(good, 10, (uint32_t)good.size()), RESULT_OK},
        {"bfOffBits one past the end", withLong(good, 10, (uint32_t)good.size() + 1), ERR_CANNOT_READ},
        {"bfOffBits far past the end, as unsigned", withLong(good, 10, 0xFFFFFFFF), ERR_CANNOT_READ},
        {"header size 0", withLong(good, 14, 0), ERR_CANNOT_READ},
        {"header size 64", withLong(good, 14, 64), ERR_CANNOT_READ},
        {"header size 108 (a later kind)", withLong(good, 14, 108), ERR_CANNOT_READ},
        {"header size 124 (a later kind)", withLong(good, 14, 124), ERR_CANNOT_READ},
        {"low 16 bits 40, high bits set", withLong(good, 14, 0x00010028), ERR_CANNOT_READ},
        {"low 16 bits 12, high bits set", withLong(good, 14, 0x0001000C), ERR_CANNOT_READ},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReadSession read(c.file);
        EXPECT_EQ(read.start(), c.result);
        // A refusal has to come before the pixel buffer is allocated.
        if (c.result != RESULT_OK) {
            EXPECT_EQ(read.host.params.pixelData, nullptr);
            EXPECT_EQ(read.host.services.allocateCalls, 0);
        }
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

// The length comes from a seek, so the file can be refused, and its 17 bytes recorded, with no
// read call at all.
TEST(ReadHeader, ShortFileIsRefusedWithoutReading)
{
    ReadSession read(truncated(smallWindowsFile(), 17), 0);
    EXPECT_EQ(read.start(), ERR_CANNOT_READ);
    EXPECT_EQ(read.file.stats().readCalls, 0);
    EXPECT_EQ(read.info()->fileBytes, 17u);
}

TEST(ReadHeader, SecondByteIsNotReadAfterAWrongFirst)
{
    ReadSession read(withByte(smallWindowsFile(), 0, 'X'));
    EXPECT_EQ(read.start(), ERR_CANNOT_READ);
    // Position 1 means the signature is read a byte at a time and the first mismatch stops the
    // reading.
    EXPECT_EQ(read.position(), 1);
}

// 500 lies past the file's 66 bytes. The offset and the length are stored before the refusal, so
// the record holds both afterwards.
TEST(ReadHeader, RefusedOffsetIsKeptInTheRecord)
{
    Bytes file = withLong(smallWindowsFile(), 10, 500);
    ReadSession read(file);
    EXPECT_EQ(read.start(), ERR_CANNOT_READ);
    EXPECT_EQ(read.info()->bitsOffset, 500u);
    EXPECT_EQ(read.info()->fileBytes, (uint32_t)file.size());
}

// Stored values need not fit the picture: 12345 is kept although the file holds 8 pixel bytes, two
// rows of 3 padded to 4. The two resolutions differ so that swapped axes would show. The table
// starts at 14 + 40 = 54, and its 3 entries take 12 bytes.
TEST(ReadHeader, WindowsFieldsAreCopiedAsRead)
{
    BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.planes = 7;  // never examined
    spec.bitCount = 8;
    spec.sizeImage = 12345;
    spec.xPixelsPerMeter = 2835;
    spec.yPixelsPerMeter = 1417;
    spec.clrUsed = 3;
    spec.clrImportant = 2;
    spec.palette = rampPalette(3);
    spec.pixels.fill(8, 0);
    Bytes file = buildBmp(spec);
    ReadSession read(file);
    ASSERT_EQ(read.start(), RESULT_OK);
    const FormatInfo* info = read.info();
    EXPECT_EQ(info->isOs2, 0);
    EXPECT_EQ(info->width, 3);
    EXPECT_EQ(info->height, 2);
    EXPECT_EQ(info->planes, 7);
    EXPECT_EQ(info->bitCount, 8);
    EXPECT_EQ(info->compression, 0u);
    EXPECT_EQ(info->imageBytes, 12345u);
    EXPECT_EQ(info->xPixelsPerMeter, 2835);
    EXPECT_EQ(info->yPixelsPerMeter, 1417);
    EXPECT_EQ(info->colorsUsed, 3u);
    EXPECT_EQ(info->colorsImportant, 2u);
    EXPECT_EQ(info->fileBytes, (uint32_t)file.size());
    EXPECT_EQ(info->paletteOffset, 54u);
    EXPECT_EQ(info->bitsOffset, 54u + 12u);
    read.finish();
}

// The 12-byte OS/2 header has no fields for compression, image size, resolution or colour counts,
// so the record's values are derived. A row of 5 pixels at 4 bits is 20 bits, stored in 4 bytes.
// The table starts at 14 + 12 = 26 and takes 16 x 3 = 48 bytes.
TEST(ReadHeader, Os2FieldsAreFilledIn)
{
    BmpSpec spec;
    spec.os2 = true;
    spec.width = 5;
    spec.height = 3;
    spec.bitCount = 4;
    spec.palette = rampPalette(16);  // OS/2 tables have the depth's full size
    spec.pixels.fill(12, 0);
    ReadSession read(buildBmp(spec));
    read.host.params.resolutionH = 0x00480000;
    ASSERT_EQ(read.start(), RESULT_OK);
    const FormatInfo* info = read.info();
    EXPECT_EQ(info->isOs2, 1);
    EXPECT_EQ(info->width, 5);
    EXPECT_EQ(info->height, 3);
    EXPECT_EQ(info->compression, 0u);
    EXPECT_EQ(info->imageBytes, 12u) << "4-byte rows times 3";
    EXPECT_EQ(info->xPixelsPerMeter, 0);
    EXPECT_EQ(info->colorsUsed, 16u);
    EXPECT_EQ(info->colorsImportant, 16u);
    EXPECT_EQ(info->paletteOffset, 26u);
    EXPECT_EQ(info->bitsOffset, 26u + 48u);
    EXPECT_EQ(read.host.params.resolutionH, 0x00480000) << "an OS/2 file keeps the host's resolution";
    read.finish();
}

TEST(ReadHeader, Os2SizesAreUnsigned)
{
    // bcWidth and bcHeight 40000: the record holds 40000, never a negative
    // number, and read start then refuses the size.
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "width 40000" : "height 40000");
        // Taken as a signed 16-bit number, 40000 would be -25536. Only one side is too large at a
        // time, so each limit is tested alone.
        BmpSpec spec;
        spec.os2 = true;
        spec.bitCount = 24;
        spec.width = wide ? 40000 : 1;
        spec.height = wide ? 1 : 40000;
        ReadSession read(buildBmp(spec));
        EXPECT_EQ(read.start(), ERR_CANNOT_READ);
        EXPECT_EQ(read.info()->width, wide ? 40000 : 1);
        EXPECT_EQ(read.info()->height, wide ? 1 : 40000);
        EXPECT_EQ(read.host.services.allocateCalls, 0);
    }
}

struct ColourCountCase {
    const char* what;
    bool os2;
    uint16_t bitCount;
    uint32_t clrUsed, clrImportant;        // as stored
    uint32_t colorsUsed, colorsImportant;  // in the record
};

// A used count of 0 becomes 1 << depth at 1, 4 and 8 bits, but stays 0 at 24. An important count
// of 0 is replaced only if the used count was left out too: 0 and 0 give 256 and 256 at 8 bits,
// while 5 and 0 stay as they are.
TEST(ReadHeader, ColourCountsDefaultOnlyWhenLeftOut)
{
    const ColourCountCase cases[] = {
        {"1-bit, count left out", false, 1, 0, 0, 2, 2},
        {"4-bit, count left out", false, 4, 0, 0, 16, 16},
        {"8-bit, count left out", false, 8, 0, 0, 256, 256},
        {"8-bit, count left out, important 7", false, 8, 0, 7, 256, 7},
        {"8-bit, 5 entries, important 0 kept", false, 8, 5, 0, 5, 0},
        {"24-bit keeps both at 0", false, 24, 0, 0, 0, 0},
        {"OS/2 1-bit", true, 1, 0, 0, 2, 2},
        {"OS/2 8-bit", true, 8, 0, 0, 256, 256},
        {"OS/2 24-bit", true, 24, 0, 0, 0, 0},
    };
    for (const ColourCountCase& c : cases) {
        SCOPED_TRACE(c.what);
        BmpSpec spec;
        spec.os2 = c.os2;
        spec.bitCount = c.bitCount;
        spec.clrUsed = c.clrUsed;
        spec.clrImportant = c.clrImportant;
        // The file needs as many entries as the record will expect, not as many as it states; with
        // fewer, the table runs short and read start returns ERR_READ.
        spec.palette = rampPalette(c.colorsUsed);
        spec.pixels.fill(4, 0);
        ReadSession read(buildBmp(spec));
        ASSERT_EQ(read.start(), RESULT_OK);
        EXPECT_EQ(read.info()->colorsUsed, c.colorsUsed);
        EXPECT_EQ(read.info()->colorsImportant, c.colorsImportant);
        read.finish();
    }
}

TEST(ReadHeader, ShortHeaderReadsEveryFieldAndAppliesDefaults)
{
    // The file ends after biBitCount: the rest reads as 0, colorsUsed takes
    // the 8-bit default, and the result is ERR_READ.
    Bytes file = truncated(smallWindowsFile(), 30);
    // Without this, the old bfOffBits of 62 would lie past the end at 30, and the file would be
    // refused with ERR_CANNOT_READ instead.
    file = withLong(file, 10, 30);  // bfOffBits within the file
    ReadSession read(file);
    EXPECT_EQ(read.start(), ERR_READ);
    EXPECT_EQ(read.info()->width, 1);
    EXPECT_EQ(read.info()->bitCount, 8);
    EXPECT_EQ(read.info()->colorsUsed, 256u);
    EXPECT_EQ(read.info()->paletteOffset, 54u);
    EXPECT_EQ(read.host.services.allocateCalls, 0);
}

TEST(ReadHeader, FailedSeeksReportErrSeek)
{
    // Seeks in order: the length, position 0, the colour table, the pixels.
    for (int64_t seeksThatWork : {0, 1, 2, 3}) {
        SCOPED_TRACE(seeksThatWork);
        ReadSession read(smallWindowsFile());
        // With 2 working seeks, for example, the length and the rewind succeed and the seek to the
        // colour table fails.
        read.file.setFaults(-1, -1, seeksThatWork);
        EXPECT_EQ(read.start(), ERR_SEEK);
        if (seeksThatWork == 0) {
            // HFILE_ERROR, -1, becomes the largest unsigned length, which a check for short files
            // cannot catch; the seek's own result has to be tested.
            EXPECT_EQ(read.info()->fileBytes, 0xFFFFFFFFu) << "the failed length is kept";
        }
        EXPECT_EQ(read.host.params.pixelData, nullptr);
        read.finish();
        EXPECT_TRUE(read.host.clean());
    }
}

TEST(ReadHeader, RecordAllocationFailureLeavesNoRecord)
{
    ReadSession read(smallWindowsFile());
    // Read prepare has to run first: it takes handle 0, which makes the record handle 1, the one
    // set to fail.
    read.host.call(SEL_READ_PREPARE);               // newHandle 0: the InstanceState
    read.host.services.faults.failNewHandleAt = 1;  // the FormatInfo record
    EXPECT_EQ(read.host.call(SEL_READ_START), ERR_NO_MEMORY);
    EXPECT_EQ(read.host.document.formatInfo, nullptr);
    EXPECT_EQ(read.file.stats().readCalls, 0);
    EXPECT_EQ(read.host.services.allocateCalls, 0);
    // A later read start tries again.
    EXPECT_EQ(read.host.call(SEL_READ_START), RESULT_OK);
    ASSERT_NE(read.info(), nullptr);
    // The last handle made has the record's size, so the retry allocated a new record.
    EXPECT_EQ(read.host.services.newHandleSizes.back(), (int32_t)sizeof(FormatInfo));
    read.finish();
}

}  // namespace
}  // namespace zqtest
