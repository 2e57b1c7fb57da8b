// PNG files in the Windows build: Debian packages no libpng for the Windows
// toolchain, so the build has none, and PNG is refused with that reason.
#include "files/png_file.h"

#include <cstring>

#include "files/host_file.h"

namespace zq {

namespace {
const char* const NO_PNG = "PNG is not available in the Windows build (no libpng for it); use PNM";
}

Image readPng(ByteSource& source, std::vector<std::string>&, const CodecHooks&, bool*)
{
    throw FileError(source.name(), NO_PNG);
}

void writePng(ByteSink& sink, const Image&, const CodecHooks&)
{
    throw FileError(sink.name(), NO_PNG);
}

bool looksLikePng(const uint8_t* bytes, size_t count)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return count >= 8 && std::memcmp(bytes, signature, 8) == 0;
}

}  // namespace zq
