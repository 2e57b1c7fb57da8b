// One open file of the host, on the platform's HFILE calls: opened for
// reading or created, closed when the object goes. Failures are reported
// as FileError with the file's name and the reason in words.
#ifndef HOST_LIB_HOST_FILE_H
#define HOST_LIB_HOST_FILE_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/platform_calls.h"

namespace zq {

// A failure that concerns one file; what() is the reason alone.
class FileError : public std::runtime_error {
public:
    FileError(std::string path, const std::string& reason, int16_t code = 0)
        : std::runtime_error(reason), path_(std::move(path)), code_(code)
    {
    }
    const std::string& path() const { return path_; }
    // The module's result code behind the failure; 0 when none.
    int16_t code() const { return code_; }

private:
    std::string path_;
    int16_t code_;
};

class HostFile {
public:
    HostFile() = default;
    ~HostFile();
    HostFile(HostFile&& other) noexcept;
    HostFile& operator=(HostFile&& other) noexcept;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    static HostFile openForReading(const std::string& path);
    // Creates or truncates the file, open for reading and writing.
    static HostFile create(const std::string& path);

    HFILE handle() const { return file_; }
    // The handle as the parameter block carries it.
    int16_t handle16() const { return (int16_t)file_; }
    const std::string& path() const { return path_; }
    bool isOpen() const { return file_ != HFILE_ERROR; }

    // Bytes moved; fewer than asked only at the end of the file. Throws on
    // a failed transfer.
    size_t read(void* bytes, size_t count);
    // Throws unless every byte was written.
    void write(const void* bytes, size_t count);
    // Everything from the current position to the end.
    std::vector<uint8_t> readRest();
    int64_t length();

    // Closes and reports whether the close (and the writes still pending
    // in it) succeeded. Afterwards the object holds no file.
    bool close();

private:
    HostFile(HFILE file, std::string path) : file_(file), path_(std::move(path)) {}
    HFILE file_ = HFILE_ERROR;
    std::string path_;
};

}  // namespace zq

#endif  // HOST_LIB_HOST_FILE_H
