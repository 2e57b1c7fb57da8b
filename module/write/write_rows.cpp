// Write continue and write finish: rows out of the chunk buffer, last line
// first; then the end of the stream, the padding and the final length.
#include "entry/handlers.h"

void onWriteContinue(InstanceState* inst)
{
    inst->params->pixelData = nullptr;
}

void onWriteFinish(InstanceState* inst)
{
    inst->params->pixelData = nullptr;
}
