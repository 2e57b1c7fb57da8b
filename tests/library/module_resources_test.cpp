// The module's resources, byte for byte, as a host finds them: the
// plug-in information "PIMI", the kind marker "_ZQIF", the version block
// and the two dialog templates. Each check runs on the module file loaded
// through LoadLibrary and on the statically linked module's resources, so
// both builds are shown to carry the same bytes.
#include <gtest/gtest.h>

#include "entry/library.h"
#include "library_handles.h"
#include "resource_readers.h"
#include "resources/resource_ids.h"
#include "support/bytes.h"

namespace zqtest {
namespace {

// Checks the module's resource bytes once per build, with Source choosing how the fixture loads
// the library. Each TEST_P gets its own instance from SetUp and takes copies of resources through
// bytesOf. The two flat blocks are compared whole with bytes laid out by a Bytes builder. The
// version block and the dialog templates are first parsed into VersionNode trees and
// DialogTemplate records, then compared field by field. The last test stands outside the fixture
// because it reads a global of the linked module.
enum class Source { ModuleFile, Linked };

// Gives the suffix of each test's name, so a failure reads
// BothBuilds/ModuleResources.AboutBoxTemplate/Linked instead of ending in an index. GoogleTest
// accepts only letters, digits and underscores here, and the names must differ between the
// parameters.
std::string sourceName(const ::testing::TestParamInfo<Source>& info)
{
    return info.param == Source::ModuleFile ? "ModuleFile" : "Linked";
}

class ModuleResources : public ::testing::TestWithParam<Source> {
protected:
    // GoogleTest skips a test's body when SetUp fails fatally, so the tests can use library_
    // without checking the instance again.
    void SetUp() override
    {
        // Move assignment swaps the handles: library_ takes the new instance and the temporary is
        // left with the null one, so its destructor frees nothing.
        library_ = GetParam() == Source::ModuleFile ? Library::loadFile(moduleFilePath())
                                                     : Library::loadLinkedModule();
        ASSERT_NE(library_.instance(), nullptr) << libraryLastError();
    }

    // Copies one resource out of the loaded library. A missing one records a failure and gives an
    // empty vector, so a caller that indexes the result has to check its size first.
    std::vector<uint8_t> bytesOf(LPCSTR name, LPCSTR type)
    {
        std::optional<std::vector<uint8_t>> bytes = resourceBytes(library_.instance(), name, type);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns a vector.
        EXPECT_TRUE(bytes.has_value());
        return bytes.value_or(std::vector<uint8_t>{});
    }

    // Holds the instance until the fixture is destroyed after the test body, which is when the
    // library is freed. GoogleTest makes a new fixture for each test, so no instance is carried
    // from one test to the next.
    Library library_;
};

INSTANTIATE_TEST_SUITE_P(BothBuilds, ModuleResources, ::testing::Values(Source::ModuleFile, Source::Linked),
                         sourceName);

TEST_P(ModuleResources, PlugInInformationIsExactly128Bytes)
{
    // The numbers on the right are byte offsets. text() adds no terminating zero, so the u8(0)
    // after "BMP" is a byte of the layout: 2 + 3 + 1 puts the next field at 6. The last fill
    // starts at 84, and 84 + 44 = 128.
    Bytes expected;
    expected.u16(3)                  //   0
        .text("BMP").u8(0)           //   2 the format's name
        .u16(1)                      //   6
        .u32(0)                      //   8
        .u16(16).u16(62).u16(15)     //  12
        .text("    ")                //  18 four blanks
        .u16(0).u16(2).u16(1)        //  22
        .u8(1).u8(1)                 //  28 two bytes of 1
        .u16(0).u16(1).u16(1).u16(1) //  30
        .u16(3)                      //  38
        .fill(24, 0)                 //  40
        .u16(32767).u16(32767)       //  64 the largest height and width
        .text("BINA")                //  68
        .text("mdos")                //  72
        .text("BMP ")                //  76
        .text("RLE ")                //  80
        .fill(44, 0);                //  84
    // Checks the table above before the module: a field added or dropped by mistake stops the test
    // here instead of showing up as a difference in the module's bytes.
    ASSERT_EQ(expected.size(), 128u);
    EXPECT_EQ(bytesOf(MAKEINTRESOURCE(1), "PIMI"), expected);
}

TEST_P(ModuleResources, KindMarkerIsExactly64Bytes)
{
    Bytes expected;
    // 2 + 3 + 1 + 58 = 64 bytes, and the first six are the same as those at the start of "PIMI".
    expected.u16(3).text("BMP").u8(0).fill(58, 0);
    EXPECT_EQ(bytesOf(MAKEINTRESOURCE(1), "_ZQIF"), expected);
}

TEST_P(ModuleResources, VersionBlockFixedPart)
{
    VersionNode root = parseVersionBlock(bytesOf(MAKEINTRESOURCE(1), RT_VERSION));
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    // The root's value is a binary structure, not a string, so the node must not be marked as
    // text.
    ASSERT_FALSE(root.isText);
    // The fixed part is 13 fields of 4 bytes. The check also keeps the reads below in range, the
    // last of which takes bytes 48 to 51.
    ASSERT_EQ(root.value.size(), 52u);
    Bytes fixed;
    fixed.append(root.value);
    EXPECT_EQ(fixed.u32At(0), 0xFEEF04BDu) << "signature";
    // Each version half packs two 16-bit numbers, the major one in the high word: 0x0002 is 2 and
    // 0x0050 is 80. The next field continues it with 0x0080 = 128 and 0, so the whole version is
    // 2.80.128.0.
    EXPECT_EQ(fixed.u32At(8), 0x00020050u) << "file version 2.80";
    EXPECT_EQ(fixed.u32At(12), 0x00800000u) << "file version .128.0";
    EXPECT_EQ(fixed.u32At(16), 0x00020050u) << "product version 2.80";
    EXPECT_EQ(fixed.u32At(20), 0x00800000u) << "product version .128.0";
    EXPECT_EQ(fixed.u32At(24), 0x3Fu) << "flags mask";
    // Debug is bit 0x1 and pre-release bit 0x2. Both lie inside the mask 0x3F, which tells which
    // flag bits are valid.
    EXPECT_EQ(fixed.u32At(28), 0x3u) << "flags: debug, pre-release";
    EXPECT_EQ(fixed.u32At(32), 0x00010001u) << "DOS with 16-bit Windows";
    EXPECT_EQ(fixed.u32At(36), 2u) << "dynamic-link library";
    EXPECT_EQ(fixed.u32At(40), 0u) << "subtype";
    EXPECT_EQ(fixed.u32At(44), 0u) << "date, high";
    EXPECT_EQ(fixed.u32At(48), 0u) << "date, low";
}

TEST_P(ModuleResources, VersionBlockStringsInOrder)
{
    VersionNode root = parseVersionBlock(bytesOf(MAKEINTRESOURCE(1), RT_VERSION));
    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& stringInfo = root.children[0];
    EXPECT_EQ(stringInfo.key, "StringFileInfo");
    ASSERT_EQ(stringInfo.children.size(), 1u);
    const VersionNode& table = stringInfo.children[0];
    // The key spells the language and the code page as eight hex digits: 0x0409 is U.S. English
    // and 0x04E4 is 1252. The Translation value further down holds the same pair as two
    // little-endian words.
    EXPECT_EQ(table.key, "040904E4");

    // Compared by position, so the order of the rows matters as well as their text. An empty
    // second string is a marker, not an expected value: the loop then asks only that the entry has
    // some text.
    const std::pair<std::string, std::string> expected[] = {
        {"CompanyName", "Veltrane Systems, Inc."},
        {"FileDescription", "Lumisk Format Plugin"},
        {"FileVersion", "2.5"},
        {"InternalName", "BMP"},
        {"LegalCopyright", ""},  // our own notice: any text, but some
        {"OriginalFilename", "BMPZQ.ZQI"},
        {"ProductName", "Veltrane Lumisk"},
        {"ProductVersion", "2.5"},
    };
    // Must stay fatal, since the loop indexes the table's children by the position in expected.
    ASSERT_EQ(table.children.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const VersionNode& entry = table.children[i];
        EXPECT_EQ(entry.key, expected[i].first) << "entry " << i;
        EXPECT_TRUE(entry.isText) << entry.key;
        if (expected[i].second.empty())
            EXPECT_FALSE(entry.text.empty()) << entry.key;
        else
            EXPECT_EQ(entry.text, expected[i].second) << entry.key;
    }

    const VersionNode& varInfo = root.children[1];
    EXPECT_EQ(varInfo.key, "VarFileInfo");
    ASSERT_EQ(varInfo.children.size(), 1u);
    EXPECT_EQ(varInfo.children[0].key, "Translation");
    EXPECT_FALSE(varInfo.children[0].isText);
    EXPECT_EQ(varInfo.children[0].value, (std::vector<uint8_t>{0x09, 0x04, 0xE4, 0x04}))
        << "U.S. English, code page 1252";
}

// Window styles as the platform numbers them.
constexpr uint32_t STYLE_POPUP = 0x80000000;
constexpr uint32_t STYLE_CHILD = 0x40000000;
constexpr uint32_t STYLE_VISIBLE = 0x10000000;
// Two bits, the border and the dialog frame, which together make a title bar.
constexpr uint32_t STYLE_CAPTION = 0x00C00000;
// This bit and the next mean group and tab stop only on a control; on a top-level window the
// platform reads the same bits as the minimize and maximize boxes.
constexpr uint32_t STYLE_GROUP = 0x00020000;
constexpr uint32_t STYLE_TABSTOP = 0x00010000;
constexpr uint32_t STYLE_MODALFRAME = 0x80;
// Tells that the template carries a point size and a font name, which is why both dialog tests
// check those two fields as well.
constexpr uint32_t STYLE_SETFONT = 0x40;
// The button kinds are numbers in the low bits, not flags to combine: 0x7 is a group box, not 0x4,
// 0x2 and 0x1 together. The radio and check box kinds here are the plain ones, which do not change
// their own mark when clicked.
constexpr uint32_t BUTTON_PUSH = 0x0, BUTTON_DEFAULT = 0x1, BUTTON_CHECKBOX = 0x2, BUTTON_RADIO = 0x4,
                   BUTTON_GROUPBOX = 0x7;
constexpr uint32_t STATIC_CENTER = 0x1;
// The platform's predefined atoms for its button and static classes, which a template can store in
// place of a class name.
constexpr uint16_t CLASS_BUTTON = 0x80, CLASS_STATIC = 0x82;
constexpr uint32_t CHILD = STYLE_CHILD | STYLE_VISIBLE;

// Compares controls in template order, which is also the order of tabbing and grouping. A wrong
// count ends only this helper, not the test that called it.
void expectControls(const DialogTemplate& dialog, const std::vector<DialogControl>& expected)
{
    ASSERT_EQ(dialog.controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const DialogControl& got = dialog.controls[i];
        const DialogControl& want = expected[i];
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + want.text + "\"");
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.classAtom, want.classAtom);
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.extendedStyle, 0u);
        // Compared as one vector so that a failure prints the whole rectangle instead of a single
        // number.
        EXPECT_EQ((std::vector<int>{got.x, got.y, got.width, got.height}),
                  (std::vector<int>{want.x, want.y, want.width, want.height}));
    }
}

// Fills the compared fields from one table row. The extended style is not a parameter because
// expectControls requires 0 for it.
DialogControl control(const char* text, int id, uint16_t atom, uint32_t style, int x, int y, int width,
                      int height)
{
    DialogControl made;
    made.text = text;
    made.id = id;
    made.classAtom = atom;
    made.style = style;
    made.x = x;
    made.y = y;
    made.width = width;
    made.height = height;
    return made;
}

TEST_P(ModuleResources, AboutBoxTemplate)
{
    DialogTemplate dialog = parseDialogTemplate(bytesOf(MAKEINTRESOURCE(DLG_ABOUT), RT_DIALOG));
    EXPECT_EQ(dialog.style, STYLE_POPUP | STYLE_MODALFRAME | STYLE_SETFONT) << "no caption";
    EXPECT_EQ(dialog.caption, "");
    EXPECT_EQ((std::vector<int>{dialog.x, dialog.y, dialog.width, dialog.height}),
              (std::vector<int>{0, 0, 115, 92}));
    EXPECT_EQ(dialog.fontName, "Helv");
    EXPECT_EQ(dialog.pointSize, 8);
    // Works out to 0x50020001: child and visible give 0x50000000, group 0x00020000 and centred
    // text 0x1.
    const uint32_t text = CHILD | STATIC_CENTER | STYLE_GROUP;
    std::vector<DialogControl> expected = {
        control("Windows Bitmap File Format", -1, CLASS_STATIC, text, 5, 10, 105, 12),
        control("", -1, CLASS_STATIC, text, 5, 25, 105, 12),  // our notice, checked below
        control("2.5", -1, CLASS_STATIC, text, 5, 40, 105, 12),
        control("A plug-in image format module that reads and writes", -1, CLASS_STATIC, text, 5, 60, 105, 16),
        control("Windows BMP and RLE formats.", -1, CLASS_STATIC, text, 5, 76, 105, 8),
    };
    // Has to come before controls[1] is read; the same check inside expectControls would be too
    // late for that.
    ASSERT_EQ(dialog.controls.size(), expected.size());
    EXPECT_FALSE(dialog.controls[1].text.empty()) << "the maker's notice";
    // Copies the actual notice into the expected row, so expectControls still compares that
    // control's id, style and rectangle while its text may be anything but empty.
    expected[1].text = dialog.controls[1].text;
    expectControls(dialog, expected);
}

TEST_P(ModuleResources, OptionsDialogTemplate)
{
    DialogTemplate dialog = parseDialogTemplate(bytesOf(MAKEINTRESOURCE(DLG_OPTIONS), RT_DIALOG));
    EXPECT_EQ(dialog.style, STYLE_POPUP | STYLE_CAPTION | STYLE_MODALFRAME | STYLE_SETFONT);
    EXPECT_EQ(dialog.caption, "BMP Options");
    EXPECT_EQ((std::vector<int>{dialog.x, dialog.y, dialog.width, dialog.height}),
              (std::vector<int>{0, 0, 138, 128}));
    EXPECT_EQ(dialog.fontName, "Helv");
    EXPECT_EQ(dialog.pointSize, 8);
    // A group runs from a control with the group style up to the next one that has it. So Windows
    // and OS2 form one set of radio buttons and the four depths another, and only the first button
    // of each set is a tab stop. Changing the order of the rows would change the sets.
    const uint32_t group = STYLE_GROUP, tab = STYLE_TABSTOP;
    expectControls(dialog, {
        // text              id            class         style                                    x    y   w   h
        control("File Format", -1, CLASS_BUTTON, CHILD | BUTTON_GROUPBOX | group, 7, 3, 70, 38),
        control("&Windows", ID_WINDOWS, CLASS_BUTTON, CHILD | BUTTON_RADIO | group | tab, 14, 14, 50, 12),
        control("&OS2", ID_OS2, CLASS_BUTTON, CHILD | BUTTON_RADIO, 14, 26, 50, 12),
        control("Depth", -1, CLASS_BUTTON, CHILD | BUTTON_GROUPBOX | group, 7, 46, 70, 62),
        control("&1 bit", ID_DEPTH1, CLASS_BUTTON, CHILD | BUTTON_RADIO | group | tab, 14, 57, 40, 12),
        control("&4 bit", ID_DEPTH4, CLASS_BUTTON, CHILD | BUTTON_RADIO, 14, 69, 40, 12),
        control("&8 bit", ID_DEPTH8, CLASS_BUTTON, CHILD | BUTTON_RADIO, 14, 81, 40, 12),
        control("&24 bit", ID_DEPTH24, CLASS_BUTTON, CHILD | BUTTON_RADIO, 14, 93, 40, 12),
        control("Compress (RLE)", ID_COMPRESS, CLASS_BUTTON, CHILD | BUTTON_CHECKBOX | group | tab, 7, 113, 70, 12),
        control("OK", 1, CLASS_BUTTON, CHILD | BUTTON_DEFAULT | group | tab, 87, 7, 46, 14),
        control("Cancel", 2, CLASS_BUTTON, CHILD | BUTTON_PUSH | group | tab, 87, 28, 46, 14),
    });
}

// The about box's version line and the version block tell the same version,
// and "PIMI" names the format as InternalName does.
TEST_P(ModuleResources, VersionAgreesAcrossResources)
{
    DialogTemplate about = parseDialogTemplate(bytesOf(MAKEINTRESOURCE(DLG_ABOUT), RT_DIALOG));
    VersionNode root = parseVersionBlock(bytesOf(MAKEINTRESOURCE(1), RT_VERSION));
    // These three checks guard the fixed indexes used below: the about box's third control and the
    // first string table.
    ASSERT_EQ(about.controls.size(), 5u);
    ASSERT_FALSE(root.children.empty());
    ASSERT_FALSE(root.children[0].children.empty());
    std::string fileVersion, internalName;
    // Looks the strings up by key, so this test does not depend on their order. A missing key
    // leaves its string empty and the comparison below fails.
    for (const VersionNode& entry : root.children[0].children[0].children) {
        if (entry.key == "FileVersion")
            fileVersion = entry.text;
        if (entry.key == "InternalName")
            internalName = entry.text;
    }
    EXPECT_EQ(about.controls[2].text, fileVersion);
    std::vector<uint8_t> information = bytesOf(MAKEINTRESOURCE(1), "PIMI");
    // The name sits at bytes 2 to 4 with its zero at 5, so six bytes are needed before it can be
    // read.
    ASSERT_GE(information.size(), 6u);
    EXPECT_EQ(std::string(information.begin() + 2, information.begin() + 5), internalName);
}

TEST(LinkedModule, LibMainKeepsTheInstance)
{
    Library library = Library::loadLinkedModule();
    ASSERT_NE(library.instance(), nullptr) << libraryLastError();
    // moduleInstance here is the copy linked into this program. The module file has its own and
    // does not export it, so its handle is tested through the about box's look-up instead.
    EXPECT_EQ(moduleInstance, library.instance());
}

}  // namespace
}  // namespace zqtest
