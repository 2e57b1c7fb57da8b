// PNG reading and writing over the host's byte streams. libpng reports
// errors by longjmp, so every call into it happens inside one function
// that holds the setjmp and owns no C++ objects of its own: everything it
// fills lives in a job record outside that frame.
#include "files/png_file.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "images/resolution.h"

namespace zq {
namespace {

constexpr uint8_t WHITE = 255;

// The state shared by the libpng callbacks and the code around them. libpng holds a pointer to the
// job for both errors and transfers, so the job must outlive the png struct. The vectors and
// strings live here because a longjmp skips destructors in the frames it leaves.
struct PngJob {
    ByteSource* source = nullptr;
    ByteSink* sink = nullptr;
    const CodecHooks* hooks = nullptr;
    std::vector<std::string>* warnings = nullptr;
    std::string streamName;
    std::string error;           // set before every longjmp
    bool cancelled = false;
    Image* image = nullptr;      // read: filled; write: the source
    const Image* input = nullptr;
    std::vector<uint8_t> scratch;          // rows with alpha, before flattening
    std::vector<png_bytep> rowPointers;
    // Zero means rows are decoded straight into the image.
    int channelsWithAlpha = 0;   // 2 or 4 when rows go through scratch
    bool bitmapKeyIsBlack = false;
    bool gaveResolution = false;  // a 1-bit file whose tRNS makes black transparent
    int paletteEntries = 0;
};

// The first reason wins: the stream callbacks store the real cause and then raise a short text
// such as "read failed", which must not replace it. libpng requires that an error handler does not
// return, hence the jump.
void onPngError(png_structp png, png_const_charp message)
{
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    if (job->error.empty())
        job->error = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp png, png_const_charp message)
{
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    // Writing sets no warning list, so warnings raised there are dropped.
    if (job->warnings)
        job->warnings->push_back(std::string("libpng: ") + message);
}

// libpng expects the full count and has no way to be told of fewer bytes, so a short read has to
// become an error here.
void readFromSource(png_structp png, png_bytep bytes, size_t count)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    size_t moved = 0;
    bool failed = false;
    // png_error leaves by longjmp, which must not cross a catch block.
    try {
        moved = job->source->read(bytes, count);
    } catch (const std::exception& error) {
        job->error = error.what();
        failed = true;
    }
    if (failed)
        png_error(png, "read failed");
    if (moved < count) {
        job->error = "the file ends too early";
        png_error(png, "truncated");
    }
}

// The flag carries the failure out of the catch block, so that the jump starts after the exception
// has been destroyed.
void writeToSink(png_structp png, png_bytep bytes, size_t count)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        job->sink->write(bytes, count);
    } catch (const std::exception& error) {
        job->error = error.what();
        failed = true;
    }
    if (failed)
        png_error(png, "write failed");
}

// Given no flush function, libpng would fall back on its own, which takes the transfer pointer for
// a FILE; here that pointer is the job.
void flushNothing(png_structp) {}

// Absent hooks or an empty function mean the work runs to its end.
bool shouldStop(const PngJob& job)
{
    return job.hooks && job.hooks->stop && job.hooks->stop();
}

void report(const PngJob& job, int32_t done, int32_t total)
{
    if (job.hooks && job.hooks->progress)
        job.hooks->progress(done, total);
}

// Weighted mean of the value and 255, with 127 added to round to the nearest. Value 100 at alpha
// 128 gives (12800 + 32385 + 127) / 255 = 177; alpha 255 returns the value itself and alpha 0
// returns 255.
uint8_t overWhite(uint8_t value, uint8_t alpha)
{
    return (uint8_t)(((unsigned)value * alpha + (unsigned)WHITE * (255u - alpha) + 127u) / 255u);
}

void warnFlattened(PngJob& job)
{
    job.warnings->push_back(job.streamName + ": transparency flattened onto white");
}

// Sets up the transforms for the file's colour type and makes the image.
// Runs inside the setjmp frame.
void planRead(png_structp png, png_infop info, PngJob& job)
{
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    int colorType = png_get_color_type(png, info);
    bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    Image& image = *job.image;

    // Transparency in a palette file belongs to the entries, so blending the colour table is
    // enough: the pixels stay indices and need no scratch rows.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        image = makeImage(MODE_INDEXED, (int32_t)width, (int32_t)height);
        png_colorp palette = nullptr;
        int entries = 0;
        png_get_PLTE(png, info, &palette, &entries);
        png_bytep alphas = nullptr;
        int alphaEntries = 0;
        png_color_16p unusedKey = nullptr;
        if (hasTransparency)
            png_get_tRNS(png, info, &alphas, &alphaEntries, &unusedKey);
        bool flattened = false;
        for (int i = 0; i < entries && i < 256; ++i) {
            // The alpha list may be shorter than the palette; entries past its end are opaque.
            uint8_t alpha = i < alphaEntries ? alphas[i] : 255;
            flattened |= alpha != 255;
            image.red[(size_t)i] = overWhite(palette[i].red, alpha);
            image.green[(size_t)i] = overWhite(palette[i].green, alpha);
            image.blue[(size_t)i] = overWhite(palette[i].blue, alpha);
        }
        if (flattened)
            warnFlattened(job);
        job.paletteEntries = entries;
        // Spreads indices of 1, 2 or 4 bits to one byte each, which is how indexed rows are read
        // elsewhere here.
        if (bitDepth < 8)
            png_set_packing(png);
    } else if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth == 1) {
        // Rows stay packed at 1 bit, so there is no room for an alpha channel and a transparent
        // level is handled by its key alone.
        image = makeImage(MODE_BITMAP, (int32_t)width, (int32_t)height);
        // PNG's 1 is white, the host's 1 is black.
        png_set_invert_mono(png);
        if (hasTransparency) {
            png_bytep unusedAlphas = nullptr;
            int unusedCount = 0;
            png_color_16p key = nullptr;
            png_get_tRNS(png, info, &unusedAlphas, &unusedCount, &key);
            // A black key matters because those pixels must turn white. A white key needs no work,
            // as white over white is still white.
            job.bitmapKeyIsBlack = key && key->gray == 0;
            warnFlattened(job);
        }
    } else if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        image = makeImage(MODE_GRAY, (int32_t)width, (int32_t)height);
        // Gray of 2 or 4 bits is scaled up to a full byte, so 4-bit level 15 becomes 255.
        png_set_expand_gray_1_2_4_to_8(png);
        if (hasTransparency || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            png_set_tRNS_to_alpha(png);
            job.channelsWithAlpha = 2;
        }
    } else {
        image = makeImage(MODE_RGB, (int32_t)width, (int32_t)height);
        // RGB rows of the image hold blue first. With alpha the order becomes blue, green, red,
        // alpha, so alpha is still the last byte.
        png_set_bgr(png);
        if (hasTransparency || colorType == PNG_COLOR_TYPE_RGB_ALPHA) {
            png_set_tRNS_to_alpha(png);
            job.channelsWithAlpha = 4;
        }
    }
    // Brings samples down to one byte, which the row sizes and the blending rely on.
    if (bitDepth == 16)
        png_set_scale_16(png);

    png_uint_32 unitX = 0, unitY = 0;
    int unit = 0;
    // Without the metre unit the two numbers give just a pixel aspect ratio, so they are not taken
    // as a resolution.
    if (png_get_pHYs(png, info, &unitX, &unitY, &unit) && unit == PNG_RESOLUTION_METER) {
        image.resolutionH = resolutionFromPixelsPerMetre(unitX);
        image.resolutionV = resolutionFromPixelsPerMetre(unitY);
        job.gaveResolution = true;
    }
}

// Returns false both for an error and for a stop, and job.cancelled tells them apart. The order is
// fixed by libpng: the header is read before transforms are chosen, and interlacing and transforms
// are set before the info update, after which the row size is valid.
bool runRead(png_structp png, png_infop info, PngJob& job)
{
    // An error in any libpng call below lands here a second time with a nonzero value.
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Set before the header is read, so that a picture with a longer side is refused there, before
    // the image is allocated.
    png_set_user_limits(png, PNG_MAX_SIDE, PNG_MAX_SIDE);
    png_set_read_fn(png, &job, readFromSource);
    png_read_info(png, info);
    planRead(png, info, job);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    Image& image = *job.image;
    size_t rowBytes = png_get_rowbytes(png, info);
    job.rowPointers.resize((size_t)image.height);
    // Rows with alpha are wider than the image's rows, so they are collected apart. The whole
    // picture is kept, because each interlace pass adds pixels to rows that earlier passes began.
    if (job.channelsWithAlpha) {
        job.scratch.assign(rowBytes * (size_t)image.height, 0);
        for (int32_t y = 0; y < image.height; ++y)
            job.rowPointers[(size_t)y] = job.scratch.data() + rowBytes * (size_t)y;
    } else {
        // libpng writes a full decoded row through each pointer, so a row wider than the stride
        // would run into the next one.
        if (rowBytes > (size_t)image.stride) {
            job.error = "unexpected row size";
            png_error(png, "row size");
        }
        for (int32_t y = 0; y < image.height; ++y)
            job.rowPointers[(size_t)y] = image.row(y);
    }

    // Progress counts rows over all passes: an interlaced file 100 rows high has 7 passes and a
    // total of 700, and the first row of the third pass reports 201.
    int32_t total = image.height * passes;
    for (int pass = 0; pass < passes; ++pass) {
        for (int32_t y = 0; y < image.height; ++y) {
            if (shouldStop(job)) {
                job.cancelled = true;
                return false;
            }
            png_read_row(png, job.rowPointers[(size_t)y], nullptr);
            report(job, pass * image.height + y + 1, total);
        }
    }
    return true;
}

// Alpha rows of scratch onto white into the image.
void flattenAlpha(PngJob& job)
{
    Image& image = *job.image;
    size_t channels = (size_t)job.channelsWithAlpha;
    // The scratch rows were laid out with libpng's row size, which equals this product at 8 bits a
    // channel.
    size_t rowBytes = channels * (size_t)image.width;
    bool sawTransparency = false;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* in = job.scratch.data() + rowBytes * (size_t)y;
        uint8_t* out = image.row(y);
        for (int32_t x = 0; x < image.width; ++x, in += channels) {
            uint8_t alpha = in[channels - 1];
            sawTransparency |= alpha != 255;
            // Stops before the alpha byte, so 2 channels yield one gray byte and 4 yield three
            // colour bytes.
            for (size_t c = 0; c + 1 < channels; ++c)
                *out++ = overWhite(in[c], alpha);
        }
    }
    // A file with an alpha channel that is opaque everywhere loses nothing.
    if (sawTransparency)
        warnFlattened(job);
}

// The entries a palette file needs: up to the highest index in use.
int paletteEntriesUsed(const Image& image)
{
    // Indices 0, 3 and 9 in use give 10 entries, gaps included, since the pixels keep their
    // numbers. An image without pixels still gives 1.
    int highest = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.row(y);
        for (int32_t x = 0; x < image.width; ++x)
            highest = row[x] > highest ? row[x] : highest;
    }
    return highest + 1;
}

// Follows the same contract as the read side: false with job.cancelled set means a stop, false
// without it an error.
bool runWrite(png_structp png, png_infop info, PngJob& job)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const Image& image = *job.input;
    png_set_write_fn(png, &job, writeToSink, flushNothing);
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    switch (image.mode) {
    case MODE_BITMAP:
        colorType = PNG_COLOR_TYPE_GRAY;
        bitDepth = 1;
        break;
    case MODE_GRAY:
        colorType = PNG_COLOR_TYPE_GRAY;
        break;
    case MODE_INDEXED:
        colorType = PNG_COLOR_TYPE_PALETTE;
        break;
    default:
        break;
    }
    png_set_IHDR(png, info, (png_uint_32)image.width, (png_uint_32)image.height, bitDepth, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    if (image.mode == MODE_INDEXED) {
        for (int i = 0; i < job.paletteEntries; ++i)
            palette[i] = png_color{image.red[(size_t)i], image.green[(size_t)i], image.blue[(size_t)i]};
        png_set_PLTE(png, info, palette, job.paletteEntries);
    }
    int32_t pixelsPerMetreX = pixelsPerMetreFromResolution(image.resolutionH);
    int32_t pixelsPerMetreY = pixelsPerMetreFromResolution(image.resolutionV);
    // Written only when both directions are known, since the chunk holds the two values together.
    if (pixelsPerMetreX > 0 && pixelsPerMetreY > 0)
        png_set_pHYs(png, info, (png_uint_32)pixelsPerMetreX, (png_uint_32)pixelsPerMetreY, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // Bit inversion and byte order are set after the header chunks are out and before the first
    // row, as libpng asks. It transforms its own copy of each row, so the caller's image is
    // unchanged despite the cast below.
    if (image.mode == MODE_BITMAP)
        png_set_invert_mono(png);
    if (image.mode == MODE_RGB)
        png_set_bgr(png);
    for (int32_t y = 0; y < image.height; ++y) {
        if (shouldStop(job)) {
            job.cancelled = true;
            return false;
        }
        png_write_row(png, const_cast<png_bytep>(image.row(y)));
        report(job, y + 1, image.height);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool looksLikePng(const uint8_t* bytes, size_t count)
{
    // The count is tested first, so fewer than 8 bytes are not compared; png_sig_cmp gives 0 on a
    // match.
    return count >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

Image readPng(ByteSource& source, std::vector<std::string>& warnings, const CodecHooks& hooks, bool* gaveResolution)
{
    Image image;
    PngJob job;
    job.source = &source;
    job.hooks = &hooks;
    job.warnings = &warnings;
    job.streamName = source.name();
    job.image = &image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, onPngError, onPngWarning);
    if (!png)
        throw FileError(source.name(), "out of memory");
    png_infop info = png_create_info_struct(png);
    // If the info struct could not be made, nothing has set job.error, and the empty text is
    // reported below as out of memory.
    bool done = info && runRead(png, info, job);
    // Runs before any of the throws below, so the libpng structs are released on each outcome.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    // Checked ahead of done, which is false for a stop as well.
    if (job.cancelled)
        throw Cancelled{};
    if (!done)
        throw FileError(source.name(), "cannot read the PNG file: " + (job.error.empty() ? "out of memory" : job.error));
    // Done after libpng is finished, using the scratch rows that the job still owns.
    if (job.channelsWithAlpha)
        flattenAlpha(job);
    // Every black pixel is transparent, so onto white they all turn white.
    if (job.bitmapKeyIsBlack)
        std::fill(image.pixels.begin(), image.pixels.end(), 0);
    // Inverting 1-bit rows flips the spare bits too: 10 pixels take 2 bytes and leave 6 bits that
    // belong to no pixel.
    clearRowTails(image.pixels.data(), image.stride, image.height, image.mode, image.width);
    if (gaveResolution)
        *gaveResolution = job.gaveResolution;
    return image;
}

void writePng(ByteSink& sink, const Image& image, const CodecHooks& hooks)
{
    PngJob job;
    job.sink = &sink;
    job.hooks = &hooks;
    job.input = &image;
    job.streamName = sink.name();
    // Counted before the write starts, because the palette goes out ahead of the rows that use it.
    if (image.mode == MODE_INDEXED)
        job.paletteEntries = paletteEntriesUsed(image);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, onPngError, onPngWarning);
    if (!png)
        throw FileError(sink.name(), "out of memory");
    png_infop info = png_create_info_struct(png);
    bool done = info && runWrite(png, info, job);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (job.cancelled)
        throw Cancelled{};
    // A failure of the sink arrives here with its own reason, and the general text covers the case
    // where none was stored.
    if (!done)
        throw FileError(sink.name(), job.error.empty() ? "cannot write the PNG file" : job.error);
}

}  // namespace zq
