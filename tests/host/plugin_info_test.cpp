// Decoding of the "PIMI" block: the format name and the file kinds the
// host looks modules up by.
#include <gtest/gtest.h>

#include <cstring>

#include "modules/plugin_info.h"

namespace {

// Makes a 128 byte block that is zero wherever nothing is written. The name is cut to the four
// bytes from offset 2, but the kinds are copied at full length, so each must have at most four
// letters: a longer first kind would run into the second at offset 80.
std::vector<uint8_t> block(const char* name, const char* kind1, const char* kind2)
{
    std::vector<uint8_t> bytes(128, 0);
    bytes[0] = 3;                                  // version word
    std::memcpy(bytes.data() + 2, name, std::min<size_t>(4, std::strlen(name)));
    // Low byte first: 0x7F * 256 + 0xFF = 32767.
    bytes[64] = 0xFF, bytes[65] = 0x7F;            // largest height 32767
    bytes[66] = 0xFF, bytes[67] = 0x7F;            // largest width 32767
    std::memcpy(bytes.data() + 76, kind1, std::strlen(kind1));
    std::memcpy(bytes.data() + 80, kind2, std::strlen(kind2));
    return bytes;
}

TEST(PluginInfo, ReadsNameKindsAndLimits)
{
    std::vector<uint8_t> bytes = block("BMP", "BMP ", "RLE ");
    auto info = zq::parsePluginInfo(bytes.data(), bytes.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, 3);
    EXPECT_EQ(info->formatName, "BMP");
    // The blank that pads each kind to four bytes is not part of the result.
    EXPECT_EQ(info->kinds, (std::vector<std::string>{"BMP", "RLE"}));
    EXPECT_EQ(info->maxWidth, 32767);
    EXPECT_EQ(info->maxHeight, 32767);
}

TEST(PluginInfo, KindsMatchExtensionsInAnyCase)
{
    std::vector<uint8_t> bytes = block("BMP", "BMP ", "RLE ");
    auto info = zq::parsePluginInfo(bytes.data(), bytes.size());
    ASSERT_TRUE(info);
    for (const char* yes : {"bmp", ".bmp", "BMP", ".Rle"})
        EXPECT_TRUE(info->handlesExtension(yes)) << yes;
    // A kind must match as a whole: bm is too short and bmpx too long for BMP, and a lone dot
    // leaves nothing to match.
    for (const char* no : {"", ".", "bm", "bmpx", "png"})
        EXPECT_FALSE(info->handlesExtension(no)) << no;
}

TEST(PluginInfo, BlankOrZeroKindsAreNone)
{
    // Kinds may be padded with blanks or with zeros. TIFF fills its four bytes and the next kind
    // follows at once, so reading has to stop by length and not at a terminator.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string> kinds;
    } cases[] = {
        {"second kind blank", block("XYZ", "XYZ ", "    "), {"XYZ"}},
        {"second kind zero", block("XYZ", "XYZ", ""), {"XYZ"}},
        {"four letters", block("TIFF", "TIFF", "TIF "), {"TIFF", "TIF"}},
    };
    for (const auto& c : cases) {
        auto info = zq::parsePluginInfo(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(info) << c.what;
        EXPECT_EQ(info->kinds, c.kinds) << c.what;
    }
}

TEST(PluginInfo, RefusesShortOrNamelessBlocks)
{
    std::vector<uint8_t> good = block("BMP", "BMP ", "RLE ");
    // The second kind takes bytes 80 to 83, so a block needs at least 84 bytes and 83 is one too
    // few.
    EXPECT_FALSE(zq::parsePluginInfo(good.data(), 83));  // the second kind is cut off
    EXPECT_FALSE(zq::parsePluginInfo(nullptr, 128));
    // An empty name copies nothing and leaves its four bytes zero; the kinds are good, so the name
    // alone causes the refusal.
    std::vector<uint8_t> nameless = block("", "BMP ", "RLE ");
    EXPECT_FALSE(zq::parsePluginInfo(nameless.data(), nameless.size()));
}

}  // namespace
