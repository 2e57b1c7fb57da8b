// startRleRow: the start of every RLE row, whatever the kind.
//
// Reads rleRow and rleResumeRow of the InstanceState and clears the line.
#include "read/rle_stream.h"

#include <string.h>

bool startRleRow(InstanceState* inst, uint8_t* line)
{
    memset(line, 0, (size_t)inst->lineBytes);
    return inst->rleRow == inst->rleResumeRow;
}
