// An independent decoder agrees: files written in every layout (OS/2,
// RLE8, RLE4 with deltas, odd widths) show the saved pictures when Debian's
// python3-pil decodes them. PIL 9.4 (Debian 12) misreads RLE streams (an
// end of bitmap before the last pixel fails, every delta reads two bytes
// too many), so RLE files go to the first decoder that decodes small
// reference streams right: PIL when it does, else gdk-pixbuf through
// python3-gi. Skips when no such decoder is installed.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/save_layouts.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace zqtest {
namespace {

// Debian's interpreter, where python3-pil installs; another python3 on the
// path may lack it or be another PIL.
const char* const PYTHON = "/usr/bin/python3";
const char* const SCRIPT = ZQ_SOURCE_DIR "/tests/pil/decode_bmp.py";

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// The exit status of a shell command, or -1 when it did not run.
int run(const std::string& command)
{
    int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a command printed.
std::string outputOf(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
    }
    return text;
}

std::string script(const std::string& decoder)
{
    return std::string(PYTHON) + " " + quoted(SCRIPT) + " --with " + decoder;
}

// A decoder's picture of a file, or the reason it gave none.
struct DecoderResult {
    RgbPicture picture;
    std::string error;
};

DecoderResult decoderResultFor(const std::filesystem::path& bmp)
{
    DecoderResult result;
    std::filesystem::path err = bmp.string() + ".err";
    if (std::filesystem::exists(err)) {
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        result.error = text.str();
        return result;
    }
    std::vector<uint8_t> bytes = readWholeFile(bmp.string() + ".rgb");
    if (bytes.size() < 8) {
        result.error = "no output";
        return result;
    }
    auto u32 = [&](size_t at) {
        return (int32_t)(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | (uint32_t)bytes[at + 3] << 24);
    };
    result.picture.width = u32(0);
    result.picture.height = u32(4);
    result.picture.rgb.assign(bytes.begin() + 8, bytes.end());
    if (result.picture.rgb.size() != (size_t)result.picture.width * result.picture.height * 3)
        result.error = "output of the wrong length";
    return result;
}

// Rows that take every escape: a full row from column 0, a run at the end
// after a gap (a delta), an all-zero row, a lone last pixel.
zq::Image escapeRows(int16_t mode, int32_t width, int paletteEntries)
{
    zq::Image image = makeTestImage(mode, width, 6, 42, paletteEntries);
    int top = mode == MODE_INDEXED ? paletteEntries - 1 : 240;
    for (int32_t x = 0; x < width; ++x) {
        uint8_t value = (uint8_t)(1 + (x * 5) % top);
        image.row(5)[x] = value;
        image.row(4)[x] = x >= width / 2 ? value : 0;
        image.row(3)[x] = 0;
        image.row(2)[x] = 0;
        image.row(1)[x] = x == width - 1 ? value : 0;
        image.row(0)[x] = x % 9 == 8 ? value : 0;
    }
    return image;
}

struct WrittenFile {
    std::string name;
    std::filesystem::path path;
    RgbPicture expected;
};

// Saves images of every size and kind of row in the layouts chosen.
std::vector<WrittenFile> writeFiles(const TempDir& dir, bool compressed)
{
    std::vector<WrittenFile> files;
    for (const SaveLayout& layout : allSaveLayouts()) {
        if (layout.choice.rle != compressed)
            continue;
        int entries = layout.paletteEntries ? layout.paletteEntries : 16;
        std::vector<zq::Image> images = {
            makeTestImage(layout.mode, 1, 1, 3, entries),
            makeTestImage(layout.mode, 13, 9, 1, entries),
            makeTestImage(layout.mode, 32, 6, 2, entries),
            makeTestImage(layout.mode, 33, 5, 4, entries),
            makeTestImage(layout.mode, 300, 4, 5, entries),
        };
        if (layout.mode == MODE_INDEXED || layout.mode == MODE_GRAY) {
            for (int32_t width : {6, 7, 8, 9, 31, 300, 301})
                images.push_back(escapeRows(layout.mode, width, entries));
        }
        for (const zq::Image& image : images) {
            SaveRun saved = saveWithChoice(image, layout.choice);
            EXPECT_EQ(saved.report.result, RESULT_OK) << layout.name;
            WrittenFile file;
            file.name = std::string(layout.name) + " " + std::to_string(image.width) + " x " +
                        std::to_string(image.height);
            file.path = dir.write(std::to_string(files.size()) + ".bmp", saved.file);
            file.expected = expectedPicture(image, layout);
            files.push_back(file);
        }
    }
    return files;
}

void checkWithDecoder(const std::string& decoder, const std::vector<WrittenFile>& files)
{
    std::string command = script(decoder);
    for (const WrittenFile& file : files)
        command += " " + quoted(file.path.string());
    ASSERT_EQ(run(command), 0) << command;
    for (const WrittenFile& file : files) {
        SCOPED_TRACE(file.name + ", decoded by " + decoder);
        DecoderResult decoded = decoderResultFor(file.path);
        EXPECT_EQ(decoded.error, "");
        if (decoded.error.empty()) {
            EXPECT_EQ(firstDifference(decoded.picture, file.expected), "");
        }
    }
}

bool loads(const std::string& decoder)
{
    return std::filesystem::exists(PYTHON) && run(script(decoder) + " --version >/dev/null 2>&1") == 0;
}

TEST(IndependentDecoder, PilShowsEveryUncompressedLayout)
{
    if (!loads("pil"))
        GTEST_SKIP() << "python3-pil for " << PYTHON << " is missing (apt-get install python3-pil)";
    TempDir dir;
    checkWithDecoder("pil", writeFiles(dir, /*compressed*/ false));
}

TEST(IndependentDecoder, RleFilesShowWhatWasSaved)
{
    std::string passedOver;
    for (const char* decoder : {"pil", "gdk-pixbuf"}) {
        if (!loads(decoder))
            continue;
        std::string wrong = outputOf(script(decoder) + " --check-rle 2>&1");
        if (!wrong.empty()) {
            passedOver += std::string(decoder) + " misreads reference RLE files:\n" + wrong;
            continue;
        }
        if (!passedOver.empty())
            std::cout << passedOver << "RLE files checked with " << decoder << " instead\n";
        TempDir dir;
        checkWithDecoder(decoder, writeFiles(dir, /*compressed*/ true));
        return;
    }
    GTEST_SKIP() << "no decoder that reads RLE right is installed (python3-pil, or python3-gi with "
                    "gir1.2-gdkpixbuf-2.0)\n"
                 << passedOver;
}

}  // namespace
}  // namespace zqtest
