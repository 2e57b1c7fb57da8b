// The stand-in's table of loaded libraries: one record per instance handle,
// holding the module's resources, its ordinals and how to reach its code.
// Shared by the loader (library.cpp) and the resource calls (resource.cpp).
#ifndef PLATFORM_KERNEL_LIBRARY_TABLE_H
#define PLATFORM_KERNEL_LIBRARY_TABLE_H

#include <sys/types.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/library_control.h"
#include "resource_image.h"

namespace platform {

struct LoadedLibrary {
    HINSTANCE instance = nullptr;
    WORD dataSegment = 0;         // passed to LibMain; on the platform it equals the instance
    std::string name;             // the file name as given, or the linked library's name
    int useCount = 1;             // LoadLibrary calls not yet matched by FreeLibrary
    bool isUnloading = false;     // its WEP is running; a new load makes a new instance
    // A library loaded from a file: its dlopen handle and file identity.
    void* dlHandle = nullptr;
    dev_t device = 0;
    ino_t inode = 0;
    // A linked library: its procedures.
    bool isLinked = false;
    struct Export {
        std::string name;
        WORD ordinal = 0;
        FARPROC procedure = nullptr;
    };
    std::vector<Export> linkedExports;
    LibraryExitProc linkedExit = nullptr;
    // Both kinds.
    std::vector<uint8_t> resourceImage;
    std::vector<ResourceEntry> resources;
    std::map<WORD, std::string> ordinals;  // ordinal -> exported name
};

// Every call that reads or changes the table holds this lock. Records stay
// where they are until they leave the table, so a pointer to one stays good
// while its library is loaded.
std::mutex& libraryTableLock();

// The record of a handle, or null; call with the lock held.
LoadedLibrary* findLibrary(HINSTANCE instance);

// The record of a loaded file with this identity, or null; lock held.
LoadedLibrary* findLibraryByFile(dev_t device, ino_t inode);

// Gives the record a free instance handle and enters it; lock held.
// Null when every handle is in use.
LoadedLibrary* enterLibrary(LoadedLibrary library);

// Takes the record out of the table and frees it; lock held.
void removeLibrary(HINSTANCE instance);

}  // namespace platform

#endif  // PLATFORM_KERNEL_LIBRARY_TABLE_H
