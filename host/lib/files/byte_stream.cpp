// The file and memory streams.
#include "files/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace zq {

void FileSink::write(const void* bytes, size_t count)
{
    try {
        file_.write(bytes, count);
    } catch (const FileError& error) {
        // The reason is kept; the name becomes the one the user gave.
        throw FileError(name_, error.what());
    }
}

size_t MemorySource::read(void* bytes, size_t count)
{
    // With 10 bytes held and position 8, asking for 4 moves 2; the next read moves 0.
    size_t moved = std::min(count, bytes_.size() - position_);
    std::memcpy(bytes, bytes_.data() + position_, moved);
    position_ += moved;
    return moved;
}

}  // namespace zq
