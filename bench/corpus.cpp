// The pictures and files of the benchmark: the sizes the measurements are
// specified at, files of other writers made here, and the module's own RLE
// files made by saving through the module once before anything is timed.
#include "corpus.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "bmp_files.h"
#include "generated_images.h"

namespace zqbench {
namespace {

// The folder name is unique to the run, so two runs at once do not share files. Throws if the
// folder cannot be made.
std::filesystem::path makeFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zqbench-XXXXXX").string();
    // mkdtemp replaces the six X's in the string's own buffer, so pattern holds the real folder
    // name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened gives an empty vector, which addRead and plan() both take to mean
// that there is no file.
std::vector<uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t depthBytesOf(int32_t width, int32_t height, int bitCount)
{
    // Rows round up to whole 32-bit words: 2000 pixels at 1 bit give (2000 + 31) / 32 = 63 words,
    // so 252 bytes where 250 hold pixels. Must agree with rowBytes in uncompressedBmp.
    return (((size_t)width * (size_t)bitCount + 31) / 32) * 4 * (size_t)height;
}

}  // namespace

Corpus::Corpus(bool small) : folder_(makeFolder())
{
    // Divides each side, so the small run has a sixteenth of the pixels: 6000 x 4000 becomes 1500
    // x 1000.
    int32_t scale = small ? 4 : 1;
    // Each image has its own heap block, so the references returned here and the pointers in
    // WriteCase stay valid while images_ grows.
    auto keep = [this](zq::Image image) -> const zq::Image& {
        images_.push_back(std::make_unique<zq::Image>(std::move(image)));
        return *images_.back();
    };
    std::fprintf(stderr, "generating pictures in %s\n", folder_.c_str());
    const zq::Image& photo = keep(photoRgb(6000 / scale, 4000 / scale));
    const zq::Image& dithered = keep(ditheredPhoto8(6000 / scale, 4000 / scale));
    const zq::Image& screen = keep(flatScreen8(4000 / scale, 3000 / scale));
    const zq::Image& poster = keep(poster16(4000 / scale, 3000 / scale));
    const zq::Image& page = keep(scannedPage1(8000 / scale, 6000 / scale));

    // The saves come before the reads because three read cases reuse the bytes the module wrote.
    // The bit count only describes the case and sizes depthBytes; the module is given the choice
    // alone.
    addWrite("24-bit photo", photo, 24, {});
    addWrite("8-bit dithered photo", dithered, 8, {});
    addWrite("8-bit dithered photo, RLE8", dithered, 8, {0, true});
    addWrite("8-bit flat screen", screen, 8, {});
    addWrite("8-bit flat screen, RLE8", screen, 8, {0, true});
    addWrite("16-colour poster", poster, 4, {});
    addWrite("16-colour poster, RLE4", poster, 4, {0, true});
    addWrite("1-bit page", page, 1, {});
    // Looks a save up by the exact name given to addWrite; a misspelt one throws. The reference
    // points into writes_, so no addWrite may follow while it is in use.
    auto ownFile = [this](const std::string& name) -> const std::vector<uint8_t>& {
        for (const WriteCase& write : writes_)
            if (write.name == name)
                return write.fileBytes;
        throw std::logic_error(name);
    };

    addRead("24-bit photo", "photo24.bmp", photo, 24, false, uncompressedBmp(photo, 24));
    addRead("8-bit dithered photo", "photo8.bmp", dithered, 8, false, uncompressedBmp(dithered, 8));
    // Dithered neighbours seldom match, so most runs are one pixel long and cost two bytes: this
    // file is larger than the uncompressed one.
    addRead("8-bit photo, RLE8 of encoded runs", "photo8-runs.bmp", dithered, 8, true, encodedRunsRle8(dithered));
    addRead("8-bit photo, the module's RLE8", "photo8-own.bmp", dithered, 8, true,
            ownFile("8-bit dithered photo, RLE8"));
    addRead("8-bit flat screen", "screen8.bmp", screen, 8, false, uncompressedBmp(screen, 8));
    addRead("8-bit flat screen, RLE8", "screen8-own.bmp", screen, 8, true, ownFile("8-bit flat screen, RLE8"));
    addRead("16-colour poster", "poster4.bmp", poster, 4, false, uncompressedBmp(poster, 4));
    addRead("16-colour poster, RLE4", "poster4-own.bmp", poster, 4, true, ownFile("16-colour poster, RLE4"));
    addRead("1-bit page", "page1.bmp", page, 1, false, uncompressedBmp(page, 1));
}

Corpus::~Corpus()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void Corpus::addRead(const std::string& name, const std::string& fileName, const zq::Image& image, int bitCount,
                     bool compressed, const std::vector<uint8_t>& bytes)
{
    // Leaves the case out instead of ending the run, so the other files are still measured.
    if (bytes.empty()) {
        std::fprintf(stderr, "no file for %s: the module's save failed\n", name.c_str());
        return;
    }
    ReadCase read;
    read.name = name;
    read.path = (folder_ / fileName).string();
    read.width = image.width;
    read.height = image.height;
    read.bitCount = bitCount;
    read.compressed = compressed;
    read.fileBytes = bytes.size();
    // Worked out from the picture's size even for RLE files, where it differs from fileBytes; the
    // streamed read is given this figure.
    read.depthBytes = depthBytesOf(image.width, image.height, bitCount);
    read.hostImageBytes = image.pixels.size();
    writeFile(read.path, bytes);
    reads_.push_back(read);
}

void Corpus::addWrite(const std::string& name, const zq::Image& image, int bitCount, SaveChoice choice)
{
    WriteCase write;
    write.name = name;
    write.image = &image;
    write.choice = choice;
    write.bitCount = bitCount;
    // The count before this case is added makes the names unique: the first save gets save0.bmp
    // and save0-plain.bmp.
    std::string stem = "save" + std::to_string(writes_.size());
    write.outputPath = (folder_ / (stem + ".bmp")).string();
    write.limitPath = (folder_ / (stem + "-plain.bmp")).string();
    write.depthBytes = depthBytesOf(image.width, image.height, bitCount);
    // This untimed save fixes the bytes that the plain write repeats later. The module run has
    // closed the file by the time it is read back.
    ModuleRun run = saveThroughModule(write.outputPath, image, choice);
    if (run.ok)
        write.fileBytes = readFile(write.outputPath);
    else
        std::fprintf(stderr, "the module's save of %s failed: result %d\n", name.c_str(), run.result);
    // A failed save is kept with empty fileBytes: plan() skips it, and ownFile still finds its
    // name instead of throwing.
    writes_.push_back(std::move(write));
}

}  // namespace zqbench
