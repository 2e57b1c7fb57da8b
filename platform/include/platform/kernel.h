// KERNEL side of the platform stand-in: files on 16-bit-count calls,
// library loading and start-up, and resources embedded in a module file.
// Each procedure has the platform's name, arguments and failure values.
#ifndef PLATFORM_KERNEL_H
#define PLATFORM_KERNEL_H

#include "platform/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Files ------------------------------------------------------------------
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)

#define OF_READ 0
#define OF_WRITE 1
#define OF_READWRITE 2

// Opens an existing file. HFILE_ERROR on failure.
PLATFORM_API HFILE _lopen(LPCSTR pathName, int readWrite);
// Creates (or truncates) a file and opens it for reading and writing.
PLATFORM_API HFILE _lcreat(LPCSTR pathName, int attribute);
// Flushes and closes. 0 on success, HFILE_ERROR when the close or a pending
// write failed.
PLATFORM_API HFILE _lclose(HFILE file);
// origin 0: from the start, 1: from the current position, 2: from the end.
// Returns the new position, or HFILE_ERROR (-1).
PLATFORM_API LONG _llseek(HFILE file, LONG offset, int origin);
// Return the number of bytes moved (fewer at the end of the file), or
// (UINT)HFILE_ERROR on failure.
PLATFORM_API UINT _lread(HFILE file, LPVOID buffer, UINT count);
PLATFORM_API UINT _lwrite(HFILE file, LPCCH buffer, UINT count);

// ---- Libraries ------------------------------------------------------------
// Loads a module file and runs its library entry; null on failure.
PLATFORM_API HINSTANCE LoadLibrary(LPCSTR fileName);
PLATFORM_API FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName);
// Calls the module's WEP and unloads it.
PLATFORM_API BOOL FreeLibrary(HINSTANCE module);

// Library start-up services a module's entry may call.
PLATFORM_API BOOL LocalInit(WORD segment, WORD start, WORD end);
PLATFORM_API BOOL UnlockSegment(UINT segment);

// The library entry a module exports for the loader: instance handle, data
// segment, local heap size, command line. Returns 1 to let the load succeed.
typedef int(WINAPI* LibMainProc)(HINSTANCE instance, WORD dataSegment, WORD heapSize,
                                 LPSTR commandLine);
#define PLATFORM_LIBMAIN_NAME "LibMain"
#define WEP_SYSTEM_EXIT 1
#define WEP_FREE_DLL 0

// ---- Resources --------------------------------------------------------------
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_VERSION MAKEINTRESOURCE(16)

PLATFORM_API HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
PLATFORM_API HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
PLATFORM_API LPVOID LockResource(HGLOBAL resourceData);
PLATFORM_API DWORD SizeofResource(HINSTANCE module, HRSRC resource);

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_KERNEL_H
