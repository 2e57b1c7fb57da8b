// The files of one benchmark run, in a temporary folder removed at the end:
// each picture as its kinds of BMP file to read, and each save to measure
// with the bytes a plain write() of the same file moves.
#ifndef BENCH_CORPUS_H
#define BENCH_CORPUS_H

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "images/image.h"
#include "module_paths.h"

namespace zqbench {

struct ReadCase {
    std::string name;           // what the file is, for the report
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
    int bitCount = 0;           // of the file
    bool compressed = false;
    size_t fileBytes = 0;
    size_t depthBytes = 0;      // the pixels at the file's depth: rows of padded row bytes
    size_t hostImageBytes = 0;  // the host's image of the file
};

struct WriteCase {
    std::string name;
    const zq::Image* image = nullptr;
    SaveChoice choice;
    int bitCount = 0;
    std::string outputPath;         // where the measured saves go
    std::string limitPath;          // where the plain write() goes
    std::vector<uint8_t> fileBytes;  // what the save writes
    size_t depthBytes = 0;
};

class Corpus {
public:
    // Generates the pictures at full size, or at a quarter of each side.
    explicit Corpus(bool small);
    ~Corpus();
    Corpus(const Corpus&) = delete;
    Corpus& operator=(const Corpus&) = delete;

    const std::vector<ReadCase>& reads() const { return reads_; }
    const std::vector<WriteCase>& writes() const { return writes_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    void addRead(const std::string& name, const std::string& fileName, const zq::Image& image, int bitCount,
                 bool compressed, const std::vector<uint8_t>& bytes);
    void addWrite(const std::string& name, const zq::Image& image, int bitCount, SaveChoice choice);

    std::filesystem::path folder_;
    std::vector<std::unique_ptr<zq::Image>> images_;
    std::vector<ReadCase> reads_;
    std::vector<WriteCase> writes_;
};

}  // namespace zqbench

#endif  // BENCH_CORPUS_H
