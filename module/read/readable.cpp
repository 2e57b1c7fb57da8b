// checkReadable: the limits of reading, and the decisions about files
// whose rows the reader has no sound way to deliver. Reads the FormatInfo
// record only.
#include "read/readable.h"

#include "bmp/bmp_layout.h"
#include "read/row_order.h"

static bool isReadableDepth(uint16_t bitCount);
static bool isReadableCompression(uint16_t bitCount, uint32_t compression);
static bool isRle(const FormatInfo* info);

int16_t checkReadable(const FormatInfo* info, int32_t lineBytes)
{
    // Only 1, 4, 8 and 24 bits have rows to read and a colour mode to
    // describe them by; any other depth is refused before anything is
    // planned, rather than delivering lines nothing fills.
    if (!isReadableDepth(info->bitCount))
        return ERR_CANNOT_READ;
    if (!isReadableCompression(info->bitCount, info->compression))
        return ERR_CANNOT_READ;

    // The sizes the 16-bit counters and the 64 KB chunk buffer can hold.
    if ((uint32_t)lineBytes > BMP_MAX_LINE_BYTES)
        return ERR_CANNOT_READ;
    if (info->width > BMP_MAX_DIMENSION)
        return ERR_CANNOT_READ;
    if (info->height > BMP_MAX_DIMENSION)
        return ERR_CANNOT_READ;

    // A width below 1 gives a row of 0 bytes (widths -1 to -3 at 8 bits
    // round to 0 as well), which the chunk plan would divide by; such a
    // file has no pixels to deliver, so it is refused.
    if (info->width < 1)
        return ERR_CANNOT_READ;

    // A negative height stores the image top row first. Files like that are
    // common and users expect them to open; row reading delivers them with
    // the same chunks as the bottom-up file of the same picture, so their
    // size limit is the same. The format allows top-down rows only when
    // they are plain: an RLE stream's deltas move towards the top, so a
    // top-down RLE file is refused.
    if (info->height < -BMP_MAX_DIMENSION)
        return ERR_CANNOT_READ;
    if (isTopDown(info) && isRle(info))
        return ERR_CANNOT_READ;
    return RESULT_OK;
}

static bool isReadableDepth(uint16_t bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

static bool isReadableCompression(uint16_t bitCount, uint32_t compression)
{
    // 4- and 8-bit rows are read plain or through their own RLE decoder;
    // with any other value (RLE4 on 8 bits, RLE8 on 4 bits, bit fields)
    // no row step would fill the lines and the host would be handed
    // whatever the buffer held, so those files are refused.
    if (bitCount == 4)
        return compression == BI_RGB || compression == BI_RLE4;
    if (bitCount == 8)
        return compression == BI_RGB || compression == BI_RLE8;
    // 1- and 24-bit rows are always read plain: some writers put a wrong
    // compression value on files whose rows are plain, and those read
    // correctly this way. JPEG and PNG streams are never rows, though.
    return compression != BI_JPEG && compression != BI_PNG;
}

static bool isRle(const FormatInfo* info)
{
    return (info->bitCount == 8 && info->compression == BI_RLE8) ||
           (info->bitCount == 4 && info->compression == BI_RLE4);
}
