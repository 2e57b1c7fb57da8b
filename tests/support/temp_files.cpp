/*
 * Gives tests a private folder and a file handle that each clean up after themselves. TempDir
 * makes its folder on construction and removes it with its contents on destruction, while OpenFile
 * owns one HFILE, with HFILE_ERROR meaning that it owns none. Every way of letting a handle go
 * passes through close() or a move, and both leave that marker behind, so a handle is closed once.
 */
#include "support/temp_files.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zqtest {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zqtest-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
    // folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload reports failure without a filesystem exception, which must not leave
    // a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    std::filesystem::path target = path_ / name;
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    if (!out)
        throw std::runtime_error("cannot write " + target.string());
    return target;
}

std::vector<uint8_t> readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept
{
    if (this != &other) {
        // The handle held so far is closed before it is overwritten, or it would leak.
        close();
        file_ = other.file_;
        other.file_ = HFILE_ERROR;
    }
    return *this;
}

OpenFile OpenFile::forReading(const std::filesystem::path& path)
{
    return OpenFile(_lopen(path.c_str(), OF_READ));
}

OpenFile OpenFile::created(const std::filesystem::path& path)
{
    return OpenFile(_lcreat(path.c_str(), 0));
}

OpenFile OpenFile::inMemory(const std::vector<uint8_t>& bytes)
{
    return OpenFile(fileOpenMemory(bytes.data(), bytes.size()));
}

HFILE OpenFile::close()
{
    if (file_ == HFILE_ERROR)
        return 0;
    HFILE status = _lclose(file_);
    file_ = HFILE_ERROR;
    return status;
}

void OpenFile::setFaults(int64_t readBudget, int64_t writeBudget, int64_t seeksBeforeFailure) const
{
    FileFaults faults{readBudget, writeBudget, seeksBeforeFailure};
    fileSetFaults(file_, &faults);
}

FileStats OpenFile::stats() const
{
    FileStats stats{};
    fileGetStats(file_, &stats);
    return stats;
}

}  // namespace zqtest
