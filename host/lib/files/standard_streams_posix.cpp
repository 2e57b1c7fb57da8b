// Standard input and output on descriptors 0 and 1.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/byte_stream.h"
#include "terminal/interrupt.h"

namespace zq {

// Gathers pieces until read returns 0, the end of input. A piece may be shorter than the buffer,
// as with a pipe, so a short read does not end the loop.
std::vector<uint8_t> readStandardInput()
{
    std::vector<uint8_t> bytes;
    uint8_t piece[65536];
    for (;;) {
        ssize_t moved = ::read(STDIN_FILENO, piece, sizeof piece);
        if (moved == 0)
            return bytes;
        if (moved < 0) {
            if (errno == EINTR) {
                // Ctrl-C while waiting for input stops the wait.
                if (stopRequested())
                    throw Cancelled{};
                // Any other signal consumed no input, so the read is simply repeated.
                continue;
            }
            throw FileError("standard input", std::string("cannot read: ") + std::strerror(errno));
        }
        bytes.insert(bytes.end(), piece, piece + moved);
    }
}

// The system may accept fewer bytes than offered, so the loop moves past what was taken and offers
// the rest; a count of 0 writes nothing.
void StandardOutputSink::write(const void* bytes, size_t count)
{
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        ssize_t moved = ::write(STDOUT_FILENO, next, count);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            throw FileError(name_, std::string("cannot write: ") + std::strerror(errno));
        next += moved;
        count -= (size_t)moved;
    }
}

}  // namespace zq
