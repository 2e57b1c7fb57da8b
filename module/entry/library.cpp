// Library start-up and unloading: the loader calls LibMain once at load
// with the instance handle, and WEP once at unload.
#include "entry/exports.h"
#include "entry/library.h"

HINSTANCE moduleInstance = nullptr;

extern "C" ZQI_MODULE_EXPORT int WINAPI LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize,
                                                LPSTR commandLine)
{
    (void)commandLine;
    // The module declares no local heap, so these two run only for a loader
    // that asks for one anyway.
    if (heapSize != 0 && !LocalInit(dataSegment, 0, heapSize))
        return 0;
    if (heapSize != 0)
        UnlockSegment((UINT)-1);
    moduleInstance = instance;
    return 1;
}

extern "C" int16_t ZQI_EXPORT_CALL WEP(int16_t reason)
{
    (void)reason;
    return 1;
}
