/*
 * Turns a PngSpec into the bytes of a PNG file. buildPng writes the signature and then the chunks
 * in order, each through putChunk, which adds length and checksum; the pixel rows are joined and
 * wrapped by storedZlib first. The spec's fields are written as given, without checks against each
 * other, so rows and palette have to suit the stated size and depth.
 */
#include "cli/png_fixture.h"

#include <string>

namespace clitest {
namespace {

uint32_t crc32Of(const uint8_t* bytes, size_t count)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        // The mask is all ones when the low bit is set and zero otherwise, which applies the
        // polynomial without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void putBig32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((uint8_t)(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    putBig32(out, (uint32_t)data.size());
    // The checksum covers type and data but not the length, so it starts here.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32Of(out.data() + start, out.size() - start));
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> out{0x78, 0x01};
    size_t offset = 0;
    // A block's length field has 16 bits, so 70000 bytes become blocks of 65535 and 4465. Empty
    // input still gets one final block, hence the do loop.
    do {
        size_t piece = std::min<size_t>(raw.size() - offset, 65535);
        bool last = offset + piece == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
        out.push_back((uint8_t)piece);
        out.push_back((uint8_t)(piece >> 8));
        out.push_back((uint8_t)~piece);
        out.push_back((uint8_t)(~piece >> 8));
        out.insert(out.end(), raw.begin() + (long)offset, raw.begin() + (long)(offset + piece));
        offset += piece;
    } while (offset < raw.size());
    // Adler-32 of the uncompressed bytes: a single byte 1 gives a = 2 and b = 2, stored as 00 02
    // 00 02.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, b << 16 | a);
    return out;
}

}  // namespace

std::vector<uint8_t> buildPng(const PngSpec& spec)
{
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, spec.width);
    putBig32(header, spec.height);
    header.push_back(spec.bitDepth);
    header.push_back(spec.colorType);
    header.push_back(0);  // deflate
    header.push_back(0);  // adaptive filtering
    header.push_back(0);  // not interlaced
    putChunk(png, "IHDR", header);
    if (!spec.palette.empty())
        putChunk(png, "PLTE", spec.palette);
    if (spec.trns)
        putChunk(png, "tRNS", *spec.trns);
    if (spec.pixelsPerMetre) {
        std::vector<uint8_t> phys;
        putBig32(phys, *spec.pixelsPerMetre);
        putBig32(phys, *spec.pixelsPerMetre);
        phys.push_back(1);  // metre
        putChunk(png, "pHYs", phys);
    }
    std::vector<uint8_t> raw;
    for (const auto& row : spec.rows) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), row.begin(), row.end());
    }
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace clitest
