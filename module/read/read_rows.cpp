// Read continue and read finish: rows into the chunk buffer, last line first.
#include "entry/handlers.h"

void onReadContinue(InstanceState* inst)
{
    inst->params->pixelData = nullptr;
}

void onReadFinish(InstanceState* inst)
{
    inst->params->pixelData = nullptr;
}
