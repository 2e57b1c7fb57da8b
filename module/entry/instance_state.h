// InstanceState: everything the module keeps from one call to the next for
// one document. The host allocates the block (newHandle), keeps its handle
// in the instance slot and hands it back on every call; a new record is all
// zero bytes.
#ifndef MODULE_ENTRY_INSTANCE_STATE_H
#define MODULE_ENTRY_INSTANCE_STATE_H

#include <stdint.h>

#include <zqi/plugin.h>

struct InstanceState {
    FormatParams* params;     // this call's block (an AboutParams for SEL_ABOUT)
    int16_t result;           // this call's result code; cleared before every handler
    int32_t packedLineBytes;  // one file row in bytes, a multiple of 4; non-zero after
                              // read or write start only for 4-bit uncompressed files
    int32_t lineBytes;        // one chunk buffer row: for 4 bits the width rounded up
                              // to a multiple of 4, else the file row
    uint8_t* chunkPtr;        // the locked chunk buffer
    BufferId chunkBuffer;     // 0 when there is none
    uint8_t* scratchPtr;      // the locked scratch row of a 4-bit uncompressed file
    BufferId scratchBuffer;   // 0 when there is none
    int16_t rowsPerChunk;     // rows one chunk buffer holds, at least 1
    int16_t rowsInChunk;      // rows in the current chunk
    int16_t rowsDone;         // rows moved so far; the progress count
    int16_t rleRow;           // row being processed, in file order (bottom row first)
    int16_t rleResumeRow;     // reading: row where RLE decoding goes on; 32767 after end of bitmap
    int16_t encRow;           // writing: row where the encoder's output stands
    int16_t rleX;             // column within the current row
    int16_t rleResumeX;       // reading: column in rleResumeRow where decoding goes on
    int16_t encX;             // writing: column where the encoder's output stands
    uint8_t invertBits;       // reading: complement every byte of a 1-bit row
    int16_t paletteCount;     // saving: colour-table entries of an indexed image, 0 otherwise
    int16_t firstBlack;       // saving: first pure black palette index, 256 when none
    int16_t firstWhite;       // saving: first pure white palette index, 256 when none
    int16_t chosenDepth;      // options dialog: 1, 4, 8 or 24; -1 when none was selected
    uint8_t chosenRle;        // options dialog: compress with RLE
    uint8_t chosenOs2;        // options dialog: write the OS/2 header
};

// Sets every byte of a new record to 0.
void clearInstance(InstanceState* inst);

#endif  // MODULE_ENTRY_INSTANCE_STATE_H
