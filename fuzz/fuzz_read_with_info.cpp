// The read sequence by a host that already holds a FormatInfo record, made
// of the first bytes of the input, so read start takes a layout that need
// not match the file (the rest of the input).
#include "fuzz_host.h"

#include "bmp/format_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t infoSize = std::min(size, sizeof(FormatInfo));
    std::vector<uint8_t> info(data, data + infoSize);
    zq::Image image;
    zqfuzz::readBytes(data, size, &info, image);
    return 0;
}
