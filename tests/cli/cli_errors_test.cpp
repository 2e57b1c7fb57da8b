// How zqhost fails: usage errors and options the dialog does not allow
// exit 2, files it cannot read or write exit 1, each with one line naming
// the file and the reason, and no output file is left behind.
#include <gtest/gtest.h>

#include <fstream>

#include "cli/cli_fixtures.h"
#include "cli/zqhost_process.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace clitest {
namespace {

const std::filesystem::path CORPUS = std::filesystem::path(ZQ_SHARED_DIR) / "bmpsuite";

// True for text with exactly one newline, at its end: "a\n" passes, "a\nb\n" and "a" do not. The
// empty check is needed because size() - 1 wraps to npos for an empty string, which equals what
// find returns when there is no newline.
bool isOneLine(const std::string& text)
{
    return !text.empty() && text.find('\n') == text.size() - 1;
}

TEST(UsageErrors, ExitTwoWithTheReason)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    // None of the named files is created here. A missing input gives status 1 in FileErrors, so
    // status 2 shows that the arguments are judged before the input is opened.
    const Case cases[] = {
        {{}, "no command"},
        {{"transmogrify"}, "unknown command"},
        {{"convert", "a.png"}, "input and an output"},
        {{"info"}, "one file"},
        {{"info", "a.bmp", "b.bmp"}, "one file"},
        {{"modules", "extra"}, "no file"},
        {{"convert", "a.png", "b.bmp", "--depth", "16"}, "--depth takes 1, 4, 8 or 24"},
        {{"convert", "a.png", "b.bmp", "--header", "mac"}, "--header takes windows or os2"},
        {{"convert", "a.png", "b.bmp", "--depth"}, "--depth needs a value"},
        {{"convert", "a.png", "b.bmp", "--rle", "--no-rle"}, "contradict"},
        {{"convert", "a.png", "b.bmp", "--depth", "4", "--depth", "8"}, "twice"},
        {{"convert", "a.png", "b.bmp", "--json"}, "--json is not an option of convert"},
        {{"info", "a.bmp", "--rle"}, "--rle is not an option of info"},
        {{"convert", "a.png", "b.bmp", "--frobnicate"}, "unknown option --frobnicate"},
        {{"convert", "a.png", "b.bmp", "--interactive", "--rle"}, "--interactive leaves the choice"},
        {{"convert", "a.png", "b.png", "--rle"}, "not PNG files"},
        {{"convert", "a.png", "b.tiff"}, "no module handles .tiff"},
        {{"convert", "a.png", "noextension"}, "no extension"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += a + " ";
        SCOPED_TRACE(shown);
        RunResult result = runZqhost(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        // The reason goes to standard error alone, so a program reading standard output never
        // takes it for data.
        EXPECT_EQ(result.out, "");
    }
}

TEST(Help, TellsEveryCommandAndTheExitStatuses)
{
    RunResult result = runZqhost({"--help"});
    ASSERT_EQ(result.status, 0);
    for (const char* word : {"convert", "info", "about", "modules", "--header", "--depth", "--rle", "--no-rle",
                             "--interactive", "--quiet", "--verbose", "--json", "--module-dir", "ZQHOST_MODULE_PATH",
                             ".png", ".pbm", ".pgm", ".ppm", ".bmp", ".rle", "3 cancelled"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    // --help wins wherever it stands, even after a mistake.
    EXPECT_EQ(runZqhost({"convert", "--bogus", "--help"}).status, 0);
    RunResult version = runZqhost({"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    // The later tests use it the same way.
    EXPECT_EQ(version.out.rfind("zqhost ", 0), 0u) << version.out;
}

// Options the module's dialog does not offer for the image: exit 2, the
// reason in words, and no file (an existing one stays as it was).
TEST(RefusedOptions, ExitTwoAndNothingWritten)
{
    struct Case {
        const char* what;
        int16_t mode;
        // 0 for images without a palette; the call below then passes 16 instead.
        int paletteEntries;
        std::vector<std::string> flags;
        const char* reason;
    };
    // Each case pairs an image with a choice its mode or palette size rules out: 4 bits address 16
    // entries, so 200 colours cannot fit. In the last case both flags are wrong, and the reason
    // has to be the one about the indexed image.
    const Case cases[] = {
        {"RLE with the OS/2 header", MODE_INDEXED, 12, {"--header", "os2", "--rle"}, "OS/2"},
        {"4 bits for 200 colours", MODE_INDEXED, 200, {"--depth", "4"}, "more than 16 entries"},
        {"RLE at 24 bits", MODE_RGB, 0, {"--rle"}, "RGB"},
        {"8 bits for an RGB image", MODE_RGB, 0, {"--depth", "8"}, "RGB image"},
        {"24 bits for a bitmap", MODE_BITMAP, 0, {"--depth", "24"}, "bitmap"},
        {"1 bit for an indexed image", MODE_INDEXED, 12, {"--depth", "1"}, "indexed"},
        {"RLE at 1 bit", MODE_BITMAP, 0, {"--rle"}, "bitmap"},
        {"RLE at 1 bit asked for an indexed image", MODE_INDEXED, 12, {"--depth", "1", "--rle"}, "indexed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zqtest::TempDir dir;
        zq::Image image = zqtest::makeTestImage(c.mode, 9, 5, 1, c.paletteEntries ? c.paletteEntries : 16);
        auto input = dir.write("in.png", pngOf(image));
        // The old content makes damage visible: an output opened or truncated before the refusal
        // would no longer read "old".
        auto output = dir.write("out.bmp", {'o', 'l', 'd'});
        std::vector<std::string> arguments{"convert", input.string(), output.string()};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        RunResult result = runZqhost(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(isOneLine(result.err)) << result.err;
        // The message names the output here, since the refused options concern the file to be
        // written. In FileErrors it names the input.
        EXPECT_NE(result.err.find(output.string()), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_EQ(zqtest::readWholeFile(output), (std::vector<uint8_t>{'o', 'l', 'd'}));
        // Only in.png and out.bmp may be there; a temporary file left beside them would make
        // three.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    }
}

// Every file of the corpus that the module refuses: exit 1, one line that
// names the file with the module's code, and no output.
TEST(Corpus, RefusedFilesExitOne)
{
    // The corpus is optional, so its absence skips the test instead of failing it.
    if (!std::filesystem::exists(CORPUS / "MANIFEST.tsv"))
        GTEST_SKIP() << "no corpus";
    std::ifstream manifest(CORPUS / "MANIFEST.tsv");
    std::string line;
    // The first line holds the column names and is dropped.
    std::getline(manifest, line);
    int refused = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        size_t start = 0;
        // Splits at tabs and keeps empty fields, so column numbers stay right: "a", tab, tab, "b"
        // gives "a", "" and "b". The text after the last tab is added below the loop.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        // The eighth column holds the expected outcome. The size check comes first, so a short or
        // empty line is passed over and not indexed past its end.
        if (fields.size() < 8 || fields[7] != "refuse")
            continue;
        ++refused;
        SCOPED_TRACE(fields[0]);
        zqtest::TempDir dir;
        auto output = dir.file("out.png");
        std::string input = (CORPUS / fields[0]).string();
        RunResult result = runZqhost({"convert", input, output.string()});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(isOneLine(result.err)) << result.err;
        EXPECT_EQ(result.err.rfind("zqhost: " + input + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(" ["), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(output));
        // Also catches a leftover under another name, such as a partly written temporary file,
        // which the check on the output path would miss.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
    // Without this, a manifest with no matching line would pass with nothing tested.
    EXPECT_GT(refused, 0);
}

TEST(FileErrors, ExitOneNamingTheFile)
{
    // Stands before the table because the table's initialisers already write their files into it.
    // All cases share it and the name out.bmp, so a file left by one case would fail the later
    // ones too.
    zqtest::TempDir dir;
    struct Case {
        const char* what;
        std::filesystem::path input;
        const char* reason;
    };
    // Each file gets further than the one before it in its format: P3 is a netpbm magic but not
    // one of the three accepted, and the P5 header is complete, yet 4 x 4 samples need 16 bytes
    // and 2 follow.
    const Case cases[] = {
        {"missing input", dir.file("absent.bmp"), "cannot open"},
        {"not a BMP file", dir.write("text.bmp", {'h', 'e', 'l', 'l', 'o', '\n'}), "not a BMP file"},
        {"not a PNG file", dir.write("text.png", {'h', 'e', 'l', 'l', 'o', '\n'}), "PNG"},
        {"truncated PNG", dir.write("cut.png", [] {
             // Half of a valid file keeps the PNG signature, so the failure comes from the missing
             // rest and not from an unknown file type.
             auto png = pngOf(zqtest::makeTestImage(MODE_RGB, 8, 8, 2));
             png.resize(png.size() / 2);
             return png;
         }()), "PNG"},
        {"not netpbm", dir.write("text.ppm", {'P', '3', '\n', '1', ' ', '1', '\n'}), "P4, P5 or P6"},
        {"netpbm cut short", dir.write("cut.pgm", {'P', '5', ' ', '4', ' ', '4', ' ', '2', '5', '5', '\n', 1, 2}),
         "ends before the last row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto output = dir.file("out.bmp");
        RunResult result = runZqhost({"convert", c.input.string(), output.string()});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(isOneLine(result.err)) << result.err;
        EXPECT_EQ(result.err.rfind("zqhost: " + c.input.string() + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// A colour image does not fit a gray or black-and-white netpbm file;
// nothing is quietly approximated.
TEST(FileErrors, LossyNetpbmKindsAreRefused)
{
    zqtest::TempDir dir;
    auto input = dir.write("in.png", pngOf(zqtest::makeTestImage(MODE_RGB, 4, 4, 5)));
    // out.ppm is not in the list because that kind can hold colour.
    for (const char* name : {"out.pgm", "out.pbm"}) {
        SCOPED_TRACE(name);
        RunResult result = runZqhost({"convert", input.string(), dir.file(name).string()});
        // Status 1 and not 2: the command line is valid by itself, and only the image that was
        // read does not fit the kind of file.
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("holds"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file(name)));
    }
}

}  // namespace
}  // namespace clitest
