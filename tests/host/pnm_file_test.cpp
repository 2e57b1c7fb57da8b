// Binary netpbm files: the three kinds in, comments and odd maxvals, damaged
// headers and short rasters; and out again.
#include <gtest/gtest.h>

#include "files/pnm_file.h"
#include "support/rgb_picture.h"
#include "support/test_images.h"

namespace {

// Copies by the string's length, so zero bytes in a raster would be kept.
std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Reads a file written out as text. A FileError is passed on to the caller, which the test for
// damaged files relies on.
zq::Image read(const std::string& text)
{
    zq::MemorySource source(bytesOf(text), "test.pnm");
    return zq::readPnm(source);
}

TEST(PnmRead, EachKindAndItsSamples)
{
    struct Case {
        const char* what;
        std::string file;
        int16_t mode;
        int32_t width;
        std::vector<uint8_t> firstRow;  // the host's bytes of row 0 up to the stride
    };
    // With maxval 15 the samples are scaled by 255 / 15 = 17, so 0x0F becomes 255 and 0x07 becomes
    // 119. The P4 byte 0xA0 comes through unchanged, since both sides use 1 for black. The rasters
    // are appended as C strings, which end at the first zero byte, so samples written this way
    // must not be zero.
    const Case cases[] = {
        {"P4: 1 is black, as the host's bit", std::string("P4\n3 1\n") + '\xA0', MODE_BITMAP, 3, {0xA0, 0, 0, 0}},
        {"P5 with a comment in the header", std::string("P5 # made by hand\n2 1\n255\n") + "\x05\xFA", MODE_GRAY, 2,
         {5, 250, 0, 0}},
        {"P5 maxval 15 scaled", std::string("P5 2 1 15\n") + "\x0F\x07", MODE_GRAY, 2, {255, 119, 0, 0}},
        {"P5 16-bit samples", std::string("P5 1 1 65535\n") + "\xFF\xFF", MODE_GRAY, 1, {255, 0, 0, 0}},
        {"P6 into blue, green, red", std::string("P6 1 1 255\n") + "\x01\x02\x03", MODE_RGB, 1, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zq::Image image = read(c.file);
        EXPECT_EQ(image.mode, c.mode);
        EXPECT_EQ(image.width, c.width);
        // The comparison covers the whole stride, so the padding must be zero too.
        EXPECT_EQ(std::vector<uint8_t>(image.row(0), image.row(0) + image.stride), c.firstRow);
    }
}

TEST(PnmRead, DamagedFilesAreRefused)
{
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    };
    // The header is judged before the raster: the file 40000 wide has no pixels at all, yet the
    // reason must be its size and not the missing rows. In the last case 2 by 2 RGB pixels need 12
    // bytes and only 3 are there.
    const Case cases[] = {
        {"ASCII kind", "P2 1 1 255 7", "P4, P5 or P6"},
        {"no size", "P5\n", "damaged"},
        {"zero width", "P5 0 1 255\n", "damaged"},
        {"maxval too big", "P5 1 1 70000\n\x01\x01", "damaged"},
        {"too large for the host", "P5 40000 1 255\n", "larger than 32767"},
        {"raster cut short", std::string("P6 2 2 255\n") + "\x01\x02\x03", "ends before the last row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            read(c.file);
            ADD_FAILURE() << "read a damaged file";
        } catch (const zq::FileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

// Keeps what is written as a string, the form that read takes, so the output can be read back
// without conversion.
class StringSink : public zq::ByteSink {
public:
    std::string text;
    void write(const void* data, size_t count) override { text.append(static_cast<const char*>(data), count); }
    const std::string& name() const override { return name_; }

private:
    std::string name_ = "memory";
};

TEST(PnmWrite, KindFollowsTheModeAndReadsBack)
{
    const struct {
        int16_t mode;
        const char* magic;
    } cases[] = {{MODE_BITMAP, "P4\n"}, {MODE_GRAY, "P5\n"}, {MODE_RGB, "P6\n"}};
    for (const auto& c : cases) {
        // With 11 pixels a bitmap row ends inside its second byte, and an RGB row has 33 bytes,
        // not a multiple of four, so the host's padding has to be handled in both directions.
        zq::Image image = zqtest::makeTestImage(c.mode, 11, 3, 5);
        StringSink sink;
        zq::writePnm(sink, image);
        EXPECT_EQ(sink.text.substr(0, 3), c.magic);
        zq::Image back = read(sink.text);
        EXPECT_EQ(zqtest::firstDifference(zqtest::renderRgb(back), zqtest::renderRgb(image)), "");
    }
    StringSink sink;
    // Indexed images have no kind among the three, so the writer must refuse them with an error.
    EXPECT_THROW(zq::writePnm(sink, zqtest::makeTestImage(MODE_INDEXED, 2, 2, 1)), zq::FileError);
}

}  // namespace
