// The module's exported procedures, with C linkage and the interface's
// exported-function convention.
#ifndef MODULE_ENTRY_EXPORTS_H
#define MODULE_ENTRY_EXPORTS_H

#include <zqi/plugin.h>

#include "entry/platform.h"

extern "C" {
ZQI_MODULE_EXPORT int16_t ZQI_EXPORT_CALL ENTRYPOINT1(int16_t selector, void* params,
                                                      HostHandle* instanceSlot, int16_t* resultOut);
ZQI_MODULE_EXPORT int16_t ZQI_EXPORT_CALL WEP(int16_t reason);
// The options dialog's procedure, exported for the platform's dialog manager.
ZQI_MODULE_EXPORT INT_PTR ZQI_EXPORT_CALL BMPPROC(HWND dialog, UINT message, WPARAM wordParam,
                                                  LPARAM longParam);
// The library entry the loader calls once at load (entry/library.cpp).
ZQI_MODULE_EXPORT int WINAPI LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize,
                                     LPSTR commandLine);
}

#endif  // MODULE_ENTRY_EXPORTS_H
