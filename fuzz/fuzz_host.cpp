/*
 * Drives the read sequence over bytes in memory and turns broken rules into aborts, which a fuzzer
 * records as crashes. readBytes opens the bytes as a file, plants a FormatInfo record if given
 * one, reads through ENTRYPOINT1, closes the file and ends with requireClean.
 */
#include "fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include <platform/file_control.h>

#include "bmp/format_info.h"
#include "entry/exports.h"

namespace zqfuzz {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz finding: %s\n", what);
        std::abort();
    }
}

void requireClean(const zq::HostServices& services)
{
    if (!services.violations().empty()) {
        std::fprintf(stderr, "fuzz finding: %s\n", services.violations().front().c_str());
        std::abort();
    }
    require(services.buffersOutstanding() == 0, "buffers left allocated after finish");
}

int32_t InputReader::range(int32_t low, int32_t high)
{
    // For -20 to 400 the span is 421, so a value of 1000 gives 158 and the result 138.
    uint32_t span = (uint32_t)(high - low) + 1;
    uint32_t value = (uint32_t)word() << 16 | word();
    return low + (int32_t)(span ? value % span : value);
}

zq::ReadReport readBytes(const uint8_t* bytes, size_t size, const std::vector<uint8_t>* infoBytes, zq::Image& image)
{
    zq::HostServices services;
    zq::Document document;
    zq::ReadReport report;
    HFILE file = fileOpenMemory(bytes, size);
    require(file != HFILE_ERROR, "cannot open a memory file");
    if (infoBytes) {
        zq::ActiveServices scope(services);
        document.formatInfo = services.newHandle((int32_t)sizeof(FormatInfo));
        std::memset(*document.formatInfo, 0, sizeof(FormatInfo));
        // A short record keeps zeros in its remaining bytes, a long one is cut to fit, and an
        // empty vector, whose data() may be null, is not copied.
        if (!infoBytes->empty())
            std::memcpy(*document.formatInfo, infoBytes->data(), std::min(infoBytes->size(), sizeof(FormatInfo)));
    }
    report = zq::readImage(ENTRYPOINT1, services, document, (int16_t)file, image);
    _lclose(file);
    requireClean(services);
    return report;
}

}  // namespace zqfuzz
