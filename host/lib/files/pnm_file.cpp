// netpbm header parsing and row transfer.
//
//   P4|P5|P6 <ws> width <ws> height [<ws> maxval] <one ws> raster
//
// '#' starts a comment that runs to the end of the line, anywhere in the
// header. P4 rows are packed 8 pixels a byte, high bit first; P5 and P6
// samples are one byte, or two bytes most significant first when maxval
// is above 255.
#include "files/pnm_file.h"

#include <cctype>
#include <cstring>
#include <string>

#include "files/png_file.h"

namespace zq {
namespace {

constexpr int32_t MAX_SIDE = PNG_MAX_SIDE;

class HeaderReader {
public:
    HeaderReader(ByteSource& source) : source_(source) {}

    int next()
    {
        if (position_ == filled_) {
            filled_ = source_.read(buffer_, sizeof buffer_);
            position_ = 0;
            if (filled_ == 0)
                return -1;
        }
        return buffer_[position_++];
    }

    // A decimal number after whitespace and comments; -1 when there is none.
    int64_t number()
    {
        int c = next();
        for (;;) {
            if (c == '#') {
                while (c != '\n' && c != '\r' && c != -1)
                    c = next();
            } else if (c != -1 && std::isspace(c)) {
                c = next();
            } else {
                break;
            }
        }
        if (c == -1 || !std::isdigit(c))
            return -1;
        int64_t value = 0;
        while (c != -1 && std::isdigit(c)) {
            value = value * 10 + (c - '0');
            if (value > 1000000000)
                return -1;
            c = next();
        }
        // The one whitespace character after the number ends it; after the
        // last header field it is also the last byte of the header.
        lastSeparator_ = c;
        return value;
    }

    int lastSeparator() const { return lastSeparator_; }

    // Raster bytes, the header's buffered tail first.
    size_t read(uint8_t* bytes, size_t count)
    {
        size_t done = 0;
        size_t buffered = std::min(count, filled_ - position_);
        std::memcpy(bytes, buffer_ + position_, buffered);
        position_ += buffered;
        done += buffered;
        while (done < count) {
            size_t moved = source_.read(bytes + done, count - done);
            if (moved == 0)
                break;
            done += moved;
        }
        return done;
    }

private:
    ByteSource& source_;
    uint8_t buffer_[4096];
    size_t filled_ = 0;
    size_t position_ = 0;
    int lastSeparator_ = -1;
};

[[noreturn]] void fail(const ByteSource& source, const std::string& reason)
{
    throw FileError(source.name(), reason);
}

void checkStop(const CodecHooks& hooks)
{
    if (hooks.stop && hooks.stop())
        throw Cancelled{};
}

void report(const CodecHooks& hooks, int32_t done, int32_t total)
{
    if (hooks.progress)
        hooks.progress(done, total);
}

uint8_t scaled(unsigned value, unsigned maxValue)
{
    if (value > maxValue)
        value = maxValue;
    return (uint8_t)((value * 255u + maxValue / 2) / maxValue);
}

}  // namespace

bool looksLikePnm(const uint8_t* bytes, size_t count)
{
    return count >= 2 && bytes[0] == 'P' && (bytes[1] == '4' || bytes[1] == '5' || bytes[1] == '6');
}

Image readPnm(ByteSource& source, const CodecHooks& hooks)
{
    HeaderReader header(source);
    int p = header.next();
    int kind = header.next();
    if (p != 'P' || (kind != '4' && kind != '5' && kind != '6'))
        fail(source, "not a binary netpbm file (P4, P5 or P6)");
    int64_t width = header.number();
    int64_t height = header.number();
    int64_t maxValue = kind == '4' ? 1 : header.number();
    if (width < 1 || height < 1 || maxValue < 1 || maxValue > 65535 || !std::isspace(header.lastSeparator()))
        fail(source, "damaged netpbm header");
    if (width > MAX_SIDE || height > MAX_SIDE)
        fail(source, "image larger than " + std::to_string(MAX_SIDE) + " pixels on a side");

    int16_t mode = kind == '4' ? MODE_BITMAP : kind == '5' ? MODE_GRAY : MODE_RGB;
    Image image = makeImage(mode, (int32_t)width, (int32_t)height);
    size_t samples = mode == MODE_RGB ? 3 * (size_t)width : (size_t)width;
    size_t sampleBytes = maxValue > 255 ? 2 : 1;
    size_t fileRowBytes = mode == MODE_BITMAP ? ((size_t)width + 7) / 8 : samples * sampleBytes;
    bool plain = mode != MODE_RGB && maxValue == (mode == MODE_BITMAP ? 1 : 255);
    std::vector<uint8_t> fileRow(plain ? 0 : fileRowBytes);

    for (int32_t y = 0; y < image.height; ++y) {
        checkStop(hooks);
        uint8_t* row = image.row(y);
        uint8_t* into = plain ? row : fileRow.data();
        if (header.read(into, fileRowBytes) < fileRowBytes)
            fail(source, "the file ends before the last row");
        if (!plain && mode == MODE_RGB && maxValue == 255) {
            // 8-bit samples need no scaling: red and blue change places.
            for (size_t x = 0; x < (size_t)width; ++x) {
                row[3 * x] = into[3 * x + 2];
                row[3 * x + 1] = into[3 * x + 1];
                row[3 * x + 2] = into[3 * x];
            }
        } else if (!plain) {
            // RGB samples go into the host's blue, green, red order.
            for (size_t s = 0; s < samples; ++s) {
                unsigned value = sampleBytes == 2 ? (unsigned)(into[2 * s] << 8 | into[2 * s + 1]) : into[s];
                size_t target = mode == MODE_RGB ? s - s % 3 + (2 - s % 3) : s;
                row[target] = scaled(value, (unsigned)maxValue);
            }
        }
        report(hooks, y + 1, image.height);
    }
    clearRowTails(image.pixels.data(), image.stride, image.height, image.mode, image.width);
    return image;
}

void writePnm(ByteSink& sink, const Image& image, const CodecHooks& hooks)
{
    char magic = image.mode == MODE_BITMAP ? '4' : image.mode == MODE_GRAY ? '5' : '6';
    if (image.mode == MODE_INDEXED)
        throw FileError(sink.name(), "an indexed image must be expanded before it is written as netpbm");
    std::string header = std::string("P") + magic + "\n" + std::to_string(image.width) + " " +
                         std::to_string(image.height) + "\n" + (magic == '4' ? "" : "255\n");
    sink.write(header.data(), header.size());
    size_t rowBytes = (size_t)pixelBytesFor(image.mode, image.width);
    std::vector<uint8_t> swapped(image.mode == MODE_RGB ? rowBytes : 0);
    for (int32_t y = 0; y < image.height; ++y) {
        checkStop(hooks);
        const uint8_t* row = image.row(y);
        if (image.mode == MODE_RGB) {
            for (size_t i = 0; i < rowBytes; i += 3) {
                swapped[i] = row[i + 2];
                swapped[i + 1] = row[i + 1];
                swapped[i + 2] = row[i];
            }
            row = swapped.data();
        }
        sink.write(row, rowBytes);
        report(hooks, y + 1, image.height);
    }
}

}  // namespace zq
