// Temporary files for tests: a folder removed with the fixture, files in it
// written from bytes and opened through the stand-in's file layer.
#ifndef TESTS_SUPPORT_TEMP_FILES_H
#define TESTS_SUPPORT_TEMP_FILES_H

#include <filesystem>
#include <string>
#include <vector>

#include <platform/file_control.h>

namespace zqtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    // Writes the bytes to a new file in the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::filesystem::path path_;
};

std::vector<uint8_t> readWholeFile(const std::filesystem::path& path);

// An HFILE closed when the object goes.
class OpenFile {
public:
    OpenFile() = default;
    explicit OpenFile(HFILE file) : file_(file) {}
    ~OpenFile() { close(); }
    OpenFile(OpenFile&& other) noexcept : file_(other.file_) { other.file_ = HFILE_ERROR; }
    OpenFile& operator=(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    static OpenFile forReading(const std::filesystem::path& path);
    static OpenFile created(const std::filesystem::path& path);
    static OpenFile inMemory(const std::vector<uint8_t>& bytes);

    HFILE handle() const { return file_; }
    int16_t handle16() const { return (int16_t)file_; }
    bool isOpen() const { return file_ != HFILE_ERROR; }
    HFILE close();
    void setFaults(int64_t readBudget, int64_t writeBudget = -1, int64_t seeksBeforeFailure = -1) const;
    FileStats stats() const;

private:
    HFILE file_ = HFILE_ERROR;
};

}  // namespace zqtest

#endif  // TESTS_SUPPORT_TEMP_FILES_H
