// decodeRleRow: the unit grammar both RLE kinds share, and the position the
// stream keeps from row to row and from call to call.
//
//   n v        n = 1..255: an encoded run (kind-specific)
//   0 0        end of line: the row ends, the next starts at column 0
//   0 1        end of bitmap: every later row is 0
//   0 2 dx dy  delta: dx columns right; with dy > 0 the row ends and the
//              stream goes on dy rows up, at the new column
//   0 k ...    k = 3..255: an absolute run (kind-specific)
//
// Reads and writes rleRow's companions in the InstanceState: rleX,
// rleResumeRow, rleResumeX. The stream position is the file position.
#include "read/rle_stream.h"

#include <string.h>

#include "bmp/bmp_layout.h"
#include "bmp/format_info.h"

void decodeRleRow(InstanceState* inst, uint8_t* line, uint8_t scale, RleRunProc run, RleAbsoluteProc absolute)
{
    // Every pixel the stream does not set is 0; the encoders rely on it.
    memset(line, 0, (size_t)inst->lineBytes);
    // A row a delta jumped over, or any row after end of bitmap.
    if (inst->rleRow != inst->rleResumeRow)
        return;

    const FormatInfo* info = formatInfoOf(inst->params);
    RleLine row;
    row.inst = inst;
    row.line = line;
    row.x = inst->rleResumeX;
    row.limit = info->width < inst->lineBytes ? info->width : inst->lineBytes;
    row.lineBytes = inst->lineBytes;
    row.scale = scale;
    row.ended = false;
    inst->rleResumeX = 0;
    inst->rleResumeRow = (int16_t)(inst->rleRow + 1);

    for (;;) {
        uint8_t count = nextStreamByte(&row);
        uint8_t value = nextStreamByte(&row);
        if (row.ended)
            break;
        if (count != 0) {
            run(&row, count, value);
        } else if (value == RLE_END_OF_LINE) {
            break;
        } else if (value == RLE_END_OF_BITMAP) {
            inst->rleResumeRow = RLE_ROW_AFTER_END;
            break;
        } else if (value == RLE_DELTA) {
            uint8_t dx = nextStreamByte(&row);
            uint8_t dy = nextStreamByte(&row);
            if (row.ended)
                break;
            // Pixels passed over stay 0; a move past the width lands at the
            // width, where every later pixel of the row is dropped.
            row.x = row.x + dx < row.limit ? row.x + dx : row.limit;
            if (dy != 0) {
                inst->rleResumeX = (int16_t)row.x;
                // A move above the top row is an end of bitmap; the row
                // number is kept within the 16-bit field.
                int32_t resumeRow = inst->rleRow + dy;
                inst->rleResumeRow =
                    resumeRow < RLE_ROW_AFTER_END ? (int16_t)resumeRow : (int16_t)RLE_ROW_AFTER_END;
                break;
            }
        } else {
            absolute(&row, value);
        }
        if (row.ended)
            break;
    }
    inst->rleX = (int16_t)row.x;

    // The escapes alone end a row, and a file that ends inside the stream
    // gives none: once it yields no more bytes the rest of the image is
    // taken as after end of bitmap, so nothing more is read. The short read
    // has recorded ERR_READ for this call.
    if (row.ended)
        inst->rleResumeRow = RLE_ROW_AFTER_END;
}
