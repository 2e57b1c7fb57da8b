// The one 16-bit KERNEL call of the module's library entry that the 32- and
// 64-bit platform headers no longer declare. The Windows build forces this
// header into every module source, after <windows.h>, so the module's own
// files stay exactly as they are on every platform.
#ifndef WINDOWS_STARTUP_WIN16_KERNEL_H
#define WINDOWS_STARTUP_WIN16_KERNEL_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Sets up a local heap in a data segment; supplied by the start-up object.
BOOL WINAPI LocalInit(UINT segment, UINT start, UINT end);

#ifdef __cplusplus
}
#endif

#endif  // WINDOWS_STARTUP_WIN16_KERNEL_H
