// The library start-up of the Windows DLL: what the run-time library's
// start-up code did for the module on its original platform. The platform
// calls DllMain; on process attach it hands the module's LibMain the instance
// handle (no data segment and no local heap here: the module declares a heap
// size of 0), and on detach it calls WEP with the reason, as the original
// platform's loader did at unload.
#include "win16_kernel.h"

#include <zqi/plugin.h>

extern "C" {
int WINAPI LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
int16_t ZQI_EXPORT_CALL WEP(int16_t reason);
}

namespace {
// The reasons WEP receives.
constexpr int16_t WEP_FREE_DLL = 0;     // the library alone is unloaded
constexpr int16_t WEP_SYSTEM_EXIT = 1;  // the process (on the original platform, the session) ends
char emptyCommandLine[1];
}  // namespace

// A process's data needs no local heap: it lives in the process's own memory.
extern "C" BOOL WINAPI LocalInit(UINT segment, UINT start, UINT end)
{
    (void)segment;
    (void)start;
    (void)end;
    return TRUE;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // No thread notifications: the module runs on its host's thread only.
        DisableThreadLibraryCalls(instance);
        return LibMain(instance, 0, 0, emptyCommandLine) != 0;
    case DLL_PROCESS_DETACH:
        // reserved is non-null when the process is ending rather than the
        // library being freed.
        WEP(reserved != nullptr ? WEP_SYSTEM_EXIT : WEP_FREE_DLL);
        return TRUE;
    default:
        return TRUE;
    }
}
