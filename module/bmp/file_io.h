// Little-endian file primitives on the host's file handle.
//
// The seek primitives take the handle and return a status (0 or ERR_SEEK).
// The read and write primitives take the instance, find the handle through
// its params, and record a short transfer in its result (ERR_READ or
// ERR_WRITE), replacing what it held; a good transfer leaves result alone.
// Each call is one platform call, so the file position is always the bytes
// moved so far.
#ifndef MODULE_BMP_FILE_IO_H
#define MODULE_BMP_FILE_IO_H

#include <stdint.h>

#include "entry/instance_state.h"
#include "entry/platform.h"

int16_t seekTo(int16_t file, int32_t position);
int16_t tellPos(int16_t file, int32_t* position);
int16_t fileLength(int16_t file, int32_t* length);

// The host's file handle, which the read and write primitives use.
inline HFILE handleOf(const InstanceState* inst)
{
    return (HFILE)inst->params->fileHandle;
}

// A short read returns 0 in every byte not read, so no caller can loop or
// run past a buffer on stale values.
//
// The RLE decoders read their streams through readByte a byte a call, so
// it has its own path, inline in them: no byte order to assemble, and the
// one byte either came or is 0.
inline uint8_t readByte(InstanceState* inst)
{
    uint8_t byte;
    if (_lread(handleOf(inst), &byte, 1) == 1) [[likely]]
        return byte;
    inst->result = ERR_READ;
    return 0;
}

uint16_t readWord(InstanceState* inst);
uint32_t readLong(InstanceState* inst);
// Passes the low 16 bits of count to the platform; complete only when the
// whole 32-bit count moved. The bytes not read are set to 0.
void readBlock(InstanceState* inst, void* destination, int32_t count);

void writeByte(InstanceState* inst, uint16_t value);
void writeWord(InstanceState* inst, uint16_t value);
void writeLong(InstanceState* inst, uint32_t value);
void writeBlock(InstanceState* inst, const void* source, int32_t count);

#endif  // MODULE_BMP_FILE_IO_H
