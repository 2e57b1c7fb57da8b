// Where the image codecs read their bytes from and write them to: an open
// host file, memory, or the program's standard streams.
#ifndef HOST_LIB_BYTE_STREAM_H
#define HOST_LIB_BYTE_STREAM_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/host_file.h"

namespace zq {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Bytes moved; fewer than asked only at the end. Throws FileError.
    virtual size_t read(void* bytes, size_t count) = 0;
    virtual const std::string& name() const = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Throws FileError unless every byte was taken.
    virtual void write(const void* bytes, size_t count) = 0;
    virtual const std::string& name() const = 0;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(HostFile& file) : file_(file) {}
    size_t read(void* bytes, size_t count) override { return file_.read(bytes, count); }
    const std::string& name() const override { return file_.path(); }

private:
    HostFile& file_;
};

class FileSink : public ByteSink {
public:
    // name: the file the user named, which a temporary file stands in for.
    FileSink(HostFile& file, std::string name) : file_(file), name_(std::move(name)) {}
    void write(const void* bytes, size_t count) override;
    const std::string& name() const override { return name_; }

private:
    HostFile& file_;
    std::string name_;
};

class MemorySource : public ByteSource {
public:
    MemorySource(std::vector<uint8_t> bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {}
    size_t read(void* bytes, size_t count) override;
    const std::string& name() const override { return name_; }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    std::string name_;
};

// What long codec work reports and asks: rows done of rows, and whether to
// stop (the work then throws Cancelled).
struct CodecHooks {
    std::function<void(int32_t rowsDone, int32_t rowsTotal)> progress;
    std::function<bool()> stop;
};

// Thrown when work ends because the user asked it to stop.
struct Cancelled {};

// Standard input read to its end, and a sink on standard output.
std::vector<uint8_t> readStandardInput();
class StandardOutputSink : public ByteSink {
public:
    void write(const void* bytes, size_t count) override;
    const std::string& name() const override { return name_; }

private:
    std::string name_ = "standard output";
};

}  // namespace zq

#endif  // HOST_LIB_BYTE_STREAM_H
