// The BMP file as this module reads and writes it. All fields little-endian.
//
//   offset 0   file header, 14 bytes
//              bfType "BM" | bfSize u32 | bfReserved1 u16 | bfReserved2 u16 | bfOffBits u32
//   offset 14  Windows info header, 40 bytes           or  OS/2 core header, 12 bytes
//              biSize u32 = 40                              bcSize u32 = 12
//              biWidth i32, biHeight i32                    bcWidth u16, bcHeight u16
//              biPlanes u16, biBitCount u16                 bcPlanes u16, bcBitCount u16
//              biCompression u32, biSizeImage u32
//              biXPelsPerMeter i32, biYPelsPerMeter i32
//              biClrUsed u32, biClrImportant u32
//   offset 54  colour table: blue, green, red, 0        or  offset 26: blue, green, red
//   bfOffBits  pixel rows, bottom row first, each padded to a multiple of 4
//              bytes; or an RLE8 / RLE4 stream of (count, value) units and
//              escapes 0,0 end of line | 0,1 end of bitmap | 0,2,dx,dy delta |
//              0,k absolute run of k >= 3 pixels, padded to an even byte count.
#ifndef MODULE_BMP_BMP_LAYOUT_H
#define MODULE_BMP_BMP_LAYOUT_H

#include <stdint.h>

enum {
    BMP_FILE_HEADER_BYTES = 14,
    BMP_INFO_HEADER_BYTES = 40,  // Windows
    BMP_CORE_HEADER_BYTES = 12,  // OS/2
    BMP_WINDOWS_PALETTE_OFFSET = BMP_FILE_HEADER_BYTES + BMP_INFO_HEADER_BYTES,  // 54
    BMP_OS2_PALETTE_OFFSET = BMP_FILE_HEADER_BYTES + BMP_CORE_HEADER_BYTES,      // 26
    BMP_WINDOWS_ENTRY_BYTES = 4,
    BMP_OS2_ENTRY_BYTES = 3,
    // The file header and the info header's size field: the least a file
    // must hold before its kind can be told.
    BMP_MIN_FILE_BYTES = BMP_FILE_HEADER_BYTES + 4,
};

enum {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_JPEG = 4,  // an embedded JPEG stream: never rows
    BI_PNG = 5,   // an embedded PNG stream: never rows
};

enum {
    RLE_ESCAPE = 0,
    RLE_END_OF_LINE = 0,
    RLE_END_OF_BITMAP = 1,
    RLE_DELTA = 2,
    RLE_FIRST_ABSOLUTE = 3,
};

// rleResumeRow after the end-of-bitmap code: above every row number.
enum { RLE_ROW_AFTER_END = 32767 };

// The largest width, height and buffer row that reading accepts.
enum {
    BMP_MAX_DIMENSION = 32767,
    BMP_MAX_LINE_BYTES = 0xFFFC,
    CHUNK_MAX_BYTES = 0x10000,
};

// Bytes of one padded file row: (width * bitCount + 31) >> 3 with the two
// low bits cleared, in signed 32-bit arithmetic. Widths and depths that
// overflow 32 bits wrap as they would on the original platform; callers
// refuse the results they cannot use.
inline int32_t paddedRowBytes(int32_t width, int32_t bitCount)
{
    int32_t bits = (int32_t)((uint32_t)width * (uint32_t)bitCount + 31u);
    return (bits >> 3) & ~3;
}

// Rows per chunk buffer: as many whole rows as fit in 65536 bytes, no more
// than the image has, at least 1. lineBytes must not be 0.
inline int16_t rowsPerChunkFor(int32_t lineBytes, int32_t height)
{
    uint32_t total = (uint32_t)lineBytes * (uint32_t)height;
    if (total > CHUNK_MAX_BYTES)
        total = CHUNK_MAX_BYTES;
    int16_t rows = (int16_t)(total / (uint32_t)lineBytes);
    return rows < 1 ? (int16_t)1 : rows;
}

#endif  // MODULE_BMP_BMP_LAYOUT_H
