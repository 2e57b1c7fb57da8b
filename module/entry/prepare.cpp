// The trivial handlers: the four prepare selectors and the two options
// steps that have nothing to do.
#include "entry/handlers.h"

void onReadPrepare(InstanceState* inst)
{
    inst->params->bufferReserve = 0;
}

void onOptionsPrepare(InstanceState* inst)
{
    inst->params->bufferReserve = 0;
}

void onOptionsContinue(InstanceState* inst)
{
    (void)inst;
}

void onOptionsFinish(InstanceState* inst)
{
    (void)inst;
}

void onEstimatePrepare(InstanceState* inst)
{
    inst->params->bufferReserve = 0;
    inst->params->pixelData = nullptr;
}

void onWritePrepare(InstanceState* inst)
{
    inst->params->bufferReserve = 0;
    inst->params->pixelData = nullptr;
}
