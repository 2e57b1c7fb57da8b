// The host every fuzz target drives the module with: the host library's
// accounted services, files held in memory, and a hard stop on any misuse
// of the services or buffer left behind.
#ifndef FUZZ_FUZZ_HOST_H
#define FUZZ_FUZZ_HOST_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sequences/host_services.h"
#include "images/image.h"
#include "sequences/sequences.h"

namespace zqfuzz {

// Stops the run (a finding) with a message when the condition fails.
void require(bool condition, const char* what);

// Stops the run when the services saw misuse or buffers are left.
void requireClean(const zq::HostServices& services);

// Reads bytes in memory as a file; infoBytes, when given, become an
// existing FormatInfo record that read start takes as the file's layout.
zq::ReadReport readBytes(const uint8_t* bytes, size_t size, const std::vector<uint8_t>* infoBytes,
                         zq::Image& image);

// Takes bytes off the front of the fuzzer's input.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return used_ < size_ ? data_[used_++] : 0; }
    uint16_t word() { return (uint16_t)(byte() | byte() << 8); }
    int32_t range(int32_t low, int32_t high);  // low..high inclusive
    bool flag() { return byte() & 1; }
    size_t left() const { return size_ - used_; }
    const uint8_t* rest() const { return data_ + used_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t used_ = 0;
};

}  // namespace zqfuzz

#endif  // FUZZ_FUZZ_HOST_H
