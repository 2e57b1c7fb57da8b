// The RLE8 and RLE4 row decoders, row by row, on arbitrary streams, widths
// and FormatInfo values. Each line is a buffer of exactly lineBytes bytes,
// so a write outside it is an AddressSanitizer finding; every value stored
// must be one the stream's kind can give.
#include <cstring>

#include <platform/file_control.h>

#include "bmp/format_info.h"
#include "fuzz_host.h"
#include "read/rle_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zqfuzz::InputReader input(data, size);
    bool rle4 = input.flag();
    int32_t width = input.range(1, 1024);
    int32_t rows = input.range(1, 300);

    FormatInfo info{};
    info.width = width;
    info.height = rows;
    info.bitCount = rle4 ? 4 : 8;
    info.compression = rle4 ? 2 : 1;
    info.colorsUsed = input.flag() ? 0 : (uint32_t)input.range(1, 256);
    void* infoBlock = &info;

    HFILE file = fileOpenMemory(input.rest(), input.left());
    zqfuzz::require(file != HFILE_ERROR, "cannot open a memory file");
    FormatParams params{};
    params.fileHandle = (int16_t)file;
    params.formatInfo = &infoBlock;
    InstanceState inst{};
    inst.params = &params;
    inst.lineBytes = (width + 3) & ~3;
    std::vector<uint8_t> line((size_t)inst.lineBytes);

    for (int32_t row = 0; row < rows; ++row) {
        std::memset(line.data(), 0xEE, line.size());
        if (rle4)
            decodeRle4Row(&inst, line.data());
        else
            decodeRle8Row(&inst, line.data());
        if (rle4) {
            for (uint8_t value : line)
                zqfuzz::require(info.colorsUsed == 0 ? value % 17 == 0 : value <= 15, "RLE4 value out of range");
        }
        ++inst.rleRow;
        inst.rleX = 0;
    }
    // The decoder never reads past the end of the stream it was given.
    LONG position = _llseek(file, 0, 1);
    zqfuzz::require(position >= 0 && (size_t)position <= input.left(), "stream position past its end");
    _lclose(file);
    return 0;
}
