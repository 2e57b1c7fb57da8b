// The whole read sequence through ENTRYPOINT1 on arbitrary bytes, by a host
// that accepts every colour mode.
#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zq::Image image;
    zq::ReadReport report = zqfuzz::readBytes(data, size, nullptr, image);
    if (report.result == RESULT_OK) {
        // A delivered image is whole: every row came in exactly one chunk.
        int32_t rows = 0;
        for (const auto& area : report.areas)
            rows += area.second - area.first;
        zqfuzz::require(rows == image.height, "rows delivered differ from the image height");
    }
    return 0;
}
