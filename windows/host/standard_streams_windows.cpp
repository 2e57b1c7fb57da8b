// Standard input and output through the platform's handles, byte for byte:
// no text-mode translation of line ends, which would change PNM data.
#include <windows.h>

#include "files/byte_stream.h"
#include "files/host_file.h"
#include "system_message.h"

namespace zq {

std::vector<uint8_t> readStandardInput()
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::vector<uint8_t> bytes;
    uint8_t piece[65536];
    for (;;) {
        DWORD moved = 0;
        if (!ReadFile(input, piece, sizeof piece, &moved, nullptr)) {
            DWORD error = GetLastError();
            // The writer of a pipe closing its end is the end of the input.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
                return bytes;
            throw FileError("standard input", "cannot read: " + systemMessage(error));
        }
        if (moved == 0)
            return bytes;
        bytes.insert(bytes.end(), piece, piece + moved);
    }
}

void StandardOutputSink::write(const void* bytes, size_t count)
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        DWORD piece = count > 0x40000000 ? 0x40000000 : (DWORD)count;
        DWORD moved = 0;
        if (!WriteFile(output, next, piece, &moved, nullptr) || moved == 0)
            throw FileError(name_, "cannot write: " + systemMessage(GetLastError()));
        next += moved;
        count -= moved;
    }
}

}  // namespace zq
