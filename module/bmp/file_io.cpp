// The file primitives over the platform's _llseek, _lread and _lwrite,
// all but readByte, which is inline in the header.
#include "bmp/file_io.h"

#include <string.h>

#include "entry/platform.h"

// Moves little-endian values and raw blocks through the host's file handle, whatever the machine's
// own byte order. Word and long calls share two helpers that assemble or split the value in a
// four-byte array. A failed transfer is recorded in inst->result and a later good one leaves it
// there, so a caller can make several and check once. The seek calls return their status instead.
enum { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

// Reads count (1, 2 or 4) bytes; on a short read the missing bytes are 0.
static uint32_t readLittleEndian(InstanceState* inst, UINT count)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    UINT got = _lread(handleOf(inst), bytes, count);
    if (got != count) {
        inst->result = ERR_READ;
        // A failed _lread returns -1, which as a UINT exceeds count; treating it as 0 bytes keeps
        // memset inside the array.
        UINT kept = got < count ? got : 0;
        memset(bytes + kept, 0, count - kept);
    }
    return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 |
           (uint32_t)bytes[3] << 24;
}

static void writeLittleEndian(InstanceState* inst, uint32_t value, UINT count)
{
    uint8_t bytes[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16),
                        (uint8_t)(value >> 24)};
    if (_lwrite(handleOf(inst), (LPCCH)bytes, count) != count)
        inst->result = ERR_WRITE;
}

int16_t seekTo(int16_t file, int32_t position)
{
    return _llseek((HFILE)file, position, SEEK_FROM_START) == -1 ? (int16_t)ERR_SEEK : (int16_t)0;
}

int16_t tellPos(int16_t file, int32_t* position)
{
    *position = _llseek((HFILE)file, 0, SEEK_FROM_CURRENT);
    return *position == -1 ? (int16_t)ERR_SEEK : (int16_t)0;
}

// Leaves the position at the end of the file, so seek before reading on.
int16_t fileLength(int16_t file, int32_t* length)
{
    *length = _llseek((HFILE)file, 0, SEEK_FROM_END);
    return *length == -1 ? (int16_t)ERR_SEEK : (int16_t)0;
}

uint16_t readWord(InstanceState* inst)
{
    return (uint16_t)readLittleEndian(inst, 2);
}

uint32_t readLong(InstanceState* inst)
{
    return readLittleEndian(inst, 4);
}

void readBlock(InstanceState* inst, void* destination, int32_t count)
{
    // A count of 65540 asks for 4 bytes, records ERR_READ and zeroes the other 65536.
    UINT got = _lread(handleOf(inst), destination, (UINT)(uint16_t)count);
    if ((uint32_t)got != (uint32_t)count) {
        inst->result = ERR_READ;
        // The platform filled at most the 16-bit count it was given.
        uint32_t kept = got <= (uint16_t)count ? got : 0;
        // A negative count must skip the fill, as it would convert to a huge size.
        if (count > 0 && (uint32_t)count > kept)
            memset((uint8_t*)destination + kept, 0, (uint32_t)count - kept);
    }
}

void writeByte(InstanceState* inst, uint16_t value)
{
    writeLittleEndian(inst, value, 1);
}

void writeWord(InstanceState* inst, uint16_t value)
{
    writeLittleEndian(inst, value, 2);
}

void writeLong(InstanceState* inst, uint32_t value)
{
    writeLittleEndian(inst, value, 4);
}

void writeBlock(InstanceState* inst, const void* source, int32_t count)
{
    // A count of 70000 sends at most 4464 bytes and so records ERR_WRITE.
    UINT put = _lwrite(handleOf(inst), (LPCCH)source, (UINT)(uint16_t)count);
    if ((uint32_t)put != (uint32_t)count)
        inst->result = ERR_WRITE;
}
