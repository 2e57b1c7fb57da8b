// ENTRYPOINT1: creates the InstanceState on the first call of a document,
// then dispatches the selector to its handler and hands the result back.
#include <string.h>

#include "entry/exports.h"
#include "entry/handlers.h"
#include "ui/about.h"

typedef void (*Handler)(InstanceState* inst);

// Indexed by selector, SEL_ABOUT to SEL_WRITE_FINISH.
static const Handler HANDLERS[SEL_LAST + 1] = {
    onAbout,         onReadPrepare,      onReadStart,         onReadContinue,
    onReadFinish,    onOptionsPrepare,   onOptionsStart,      onOptionsContinue,
    onOptionsFinish, onEstimatePrepare,  onEstimateStart,     onEstimateContinue,
    onEstimateFinish, onWritePrepare,    onWriteStart,        onWriteContinue,
    onWriteFinish,
};

static int16_t dispatch(InstanceState* inst, int16_t selector, void* params, int16_t* resultOut);

void clearInstance(InstanceState* inst)
{
    memset(inst, 0, sizeof(InstanceState));
}

extern "C" int16_t ZQI_EXPORT_CALL ENTRYPOINT1(int16_t selector, void* params, HostHandle* instanceSlot,
                                               int16_t* resultOut)
{
    if (*instanceSlot == nullptr) {
        // The about box needs no record; the host may ask for it before any
        // document exists.
        if (selector == SEL_ABOUT)
            return showAboutBox(static_cast<AboutParams*>(params));

        // Every other selector creates the record first, before the selector
        // is looked at. The slot takes the handle even when it is null, so
        // the next call tries again.
        FormatParams* formatParams = static_cast<FormatParams*>(params);
        HostHandle handle = formatParams->newHandle((int32_t)sizeof(InstanceState));
        *instanceSlot = handle;
        if (handle == nullptr) {
            *resultOut = ERR_NO_MEMORY;
            return 0;
        }
        clearInstance(static_cast<InstanceState*>(*handle));
    }
    InstanceState* inst = static_cast<InstanceState*>(**instanceSlot);
    return dispatch(inst, selector, params, resultOut);
}

static int16_t dispatch(InstanceState* inst, int16_t selector, void* params, int16_t* resultOut)
{
    inst->params = static_cast<FormatParams*>(params);
    inst->result = RESULT_OK;
    // Compared unsigned, so negative selectors are out of range as well.
    if ((uint16_t)selector > SEL_LAST)
        inst->result = ERR_BAD_PARAMS;
    else
        HANDLERS[selector](inst);
    *resultOut = inst->result;
    return inst->result;
}
