// Controls of the stand-in's library loader that the real platform does
// not have: an instance handle over a module linked into the calling
// program, the reason the last load failed, and a watch on resource
// look-ups for tests. Hosts and tests use these; modules never do.
//
// Where a module file keeps its resources: the loader reads two sections
// of the file that are never loaded into memory,
//   .zqres      a compiled resource file (.res, 32-bit format), byte for byte
//   .zqexports  the ordinals of the module definition, one "ordinal name"
//               line each, for GetProcAddress(module, MAKEINTRESOURCE(n))
// A file without them loads with no resources and no ordinals.
#ifndef PLATFORM_LIBRARY_CONTROL_H
#define PLATFORM_LIBRARY_CONTROL_H

#include "platform/kernel.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LIBRARY_RESOURCE_SECTION ".zqres"
#define LIBRARY_EXPORT_SECTION ".zqexports"

// A module's WEP, called with WEP_FREE_DLL when the library is freed.
typedef int16_t(WINAPI* LibraryExitProc)(int16_t reason);

// One procedure a linked library offers to GetProcAddress.
typedef struct LinkedExport {
    const char* name;
    WORD ordinal;  // 0: reachable by name only
    FARPROC procedure;
} LinkedExport;

// A module linked into the calling program: no file to load, but the
// same resources, library entry and exit as its module file.
typedef struct LinkedLibrary {
    const char* name;              // for messages, e.g. "BMPZQ"
    const void* resources;         // a compiled resource file image; copied at load
    size_t resourceBytes;
    LibMainProc libMain;           // may be null: nothing runs at load
    LibraryExitProc exitProc;      // may be null: nothing runs at FreeLibrary
    const LinkedExport* exports;   // may be null
    size_t exportCount;
} LinkedLibrary;

// Gives a linked module an instance handle over its resources and runs its
// library entry as LoadLibrary would (the instance handle, its data
// segment, heap size 0, an empty command line); a 0 return fails the load.
// Returns null on failure (a damaged resource image, a refused load).
// FindResource and friends, GetProcAddress and FreeLibrary take the handle
// like any other; each call makes a new instance.
PLATFORM_API HINSTANCE libraryLoadLinked(const LinkedLibrary* library);

// Why the last failed LoadLibrary or libraryLoadLinked of this thread
// failed, naming the file: "cannot load BMPZQ.ZQI: ...". Empty before any
// failure; valid until the thread's next load.
PLATFORM_API const char* libraryLastError(void);

// Called after every FindResource with its arguments and its answer (null
// when nothing was found); name and type are as the caller passed them.
// One observer at a time; null removes it. For tests that check which
// instance a module opens its resources with.
typedef void (*ResourceLookupObserver)(void* context, HINSTANCE module, LPCSTR name, LPCSTR type,
                                       HRSRC found);
PLATFORM_API void librarySetResourceObserver(ResourceLookupObserver observer, void* context);

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_LIBRARY_CONTROL_H
