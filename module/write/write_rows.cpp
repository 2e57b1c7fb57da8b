// Write continue and write finish: the rows of each chunk out of the
// buffer, last line first; then the end of the stream, the padding to a
// multiple of 4 bytes and the final length in bfSize.
//
// Reads FormatInfo's layout and the walk fields of the InstanceState
// (rowsInChunk, rowsDone, the encoder cursor), and releases the buffers.
#include "bmp/bmp_layout.h"
#include "bmp/file_io.h"
#include "bmp/format_info.h"
#include "entry/handlers.h"
#include "write/chunks.h"
#include "write/row_forms.h"

enum { BF_SIZE_OFFSET = 2 };

static void writeRow(InstanceState* inst, const FormatInfo* info, uint8_t* row);
static void releaseBuffer(HostBufferServices* buffers, BufferId* id);

void onWriteContinue(InstanceState* inst)
{
    FormatParams* params = inst->params;
    const FormatInfo* info = formatInfoOf(params);
    for (int32_t line = inst->rowsInChunk - 1; line >= 0; --line) {
        // Only the low 8 bits of the host's answer count.
        if ((uint8_t)params->checkCancel() != 0) {
            inst->result = RESULT_CANCELED;
            return;
        }
        // A short write leaves ERR_WRITE and the rest of the chunk still
        // goes out.
        writeRow(inst, info, chunkLine(inst, line));
        inst->rleRow += 1;
        inst->rleX = 0;
        inst->rowsDone += 1;
        params->reportProgress(inst->rowsDone, info->height);
    }
    nameNextChunk(inst, info);
}

// Runs whatever the earlier calls reported, so a file cut short by a failed
// write or a cancel still ends its stream and states its length.
void onWriteFinish(InstanceState* inst)
{
    FormatParams* params = inst->params;
    const FormatInfo* info = formatInfoOf(params);
    params->pixelData = nullptr;

    // Without the record write start refused before writing anything, and
    // nothing tells whether the file would have been compressed.
    if (info != nullptr) {
        if (info->compression != BI_RGB) {
            writeByte(inst, RLE_ESCAPE);
            writeByte(inst, RLE_END_OF_BITMAP);
        }
        int32_t position = 0;
        (void)tellPos(params->fileHandle, &position);
        while (position % 4 != 0) {
            writeByte(inst, 0);
            position += 1;
        }
        (void)seekTo(params->fileHandle, BF_SIZE_OFFSET);
        writeLong(inst, (uint32_t)position);
    }

    releaseBuffer(params->bufferServices, &inst->chunkBuffer);
    releaseBuffer(params->bufferServices, &inst->scratchBuffer);
}

static void writeRow(InstanceState* inst, const FormatInfo* info, uint8_t* row)
{
    if (info->bitCount == 4 && info->compression == BI_RGB) {
        packRow4(inst, info, row, inst->scratchPtr);
        writeBlock(inst, inst->scratchPtr, inst->packedLineBytes);
    } else if (info->compression != BI_RGB) {
        (void)encodeCompressedRow(inst, info, row, 1);
    } else {
        // 1-, 8- and 24-bit rows have the file's layout in the buffer,
        // padding included.
        writeBlock(inst, row, inst->lineBytes);
    }
}

static void releaseBuffer(HostBufferServices* buffers, BufferId* id)
{
    if (*id == 0)
        return;
    buffers->unlockBuffer(*id);
    buffers->freeBuffer(*id);
    *id = 0;
}
