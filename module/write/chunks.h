// The walk over the image in chunks, bottom of the image first, shared by
// the estimate and the write.
#ifndef MODULE_WRITE_CHUNKS_H
#define MODULE_WRITE_CHUNKS_H

#include "bmp/format_info.h"
#include "entry/instance_state.h"

// Sets the row counters and the encoder cursor to 0 and names the first
// chunk (the bottom rows) in the chunk rectangle.
void startChunkWalk(InstanceState* inst, const FormatInfo* info);

// After a chunk's rows: names the next chunk, or makes pixelData null when
// every row is done.
void nameNextChunk(InstanceState* inst, const FormatInfo* info);

// The address of line `line` of the chunk buffer.
inline uint8_t* chunkLine(const InstanceState* inst, int32_t line)
{
    return inst->chunkPtr + (uint32_t)line * (uint32_t)inst->lineBytes;
}

#endif  // MODULE_WRITE_CHUNKS_H
