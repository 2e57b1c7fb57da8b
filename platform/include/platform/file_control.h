// Controls of the stand-in's file layer that the real platform does not
// have: fault injection, system-call counts and the size of each handle's
// cache for tests and benchmarks, and files held in memory for fuzzing.
// Hosts and tests use these; the module never does.
#ifndef PLATFORM_FILE_CONTROL_H
#define PLATFORM_FILE_CONTROL_H

#include "platform/kernel.h"

#ifdef __cplusplus
extern "C" {
#endif

// Faults on one open file. A budget of -1 is unlimited; otherwise it is the
// number of bytes that reads (or writes) may still move, after which every
// transfer comes up short. Budgets count the bytes callers ask to move,
// whatever the cache does with them. seeksBeforeFailure: -1 never fails, otherwise
// that many seeks succeed and every later one fails.
typedef struct FileFaults {
    int64_t readBudget;
    int64_t writeBudget;
    int64_t seeksBeforeFailure;
} FileFaults;

// System calls made on one open file since it was opened (transfers the
// cache serves are not system calls and are not counted).
typedef struct FileStats {
    int64_t readCalls;
    int64_t writeCalls;
    int64_t seekCalls;
    int64_t otherCalls;  // fstat, fsync and the like
} FileStats;

PLATFORM_API void fileNoFaults(FileFaults* faults);
PLATFORM_API BOOL fileSetFaults(HFILE file, const FileFaults* faults);
PLATFORM_API BOOL fileGetStats(HFILE file, FileStats* stats);

// Size of the user-space cache in front of a handle's descriptor: small
// transfers go through it, transfers of its size or more go straight to
// the descriptor; 0 turns it off, so every transfer is a system call.
// Pending writes are flushed first; FALSE when that fails or the handle is
// unknown. The default applies to handles opened later; it returns the
// previous default (256 KiB at start).
PLATFORM_API BOOL fileSetCacheSize(HFILE file, size_t bytes);
PLATFORM_API size_t fileSetDefaultCacheSize(size_t bytes);

// Opens an anonymous read-write file holding a copy of the bytes, positioned
// at 0. HFILE_ERROR on failure.
PLATFORM_API HFILE fileOpenMemory(const void* bytes, size_t byteCount);

// Flushes pending writes and forces them to the disk; 0, or HFILE_ERROR
// when that fails or when pending writes were lost earlier on the handle.
PLATFORM_API HFILE fileSync(HFILE file);

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_FILE_CONTROL_H
