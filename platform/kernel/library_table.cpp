// The table of loaded libraries and the instance handles it hands out.
//
// An instance handle is a 16-bit value, as on the platform, where it is
// also the selector of the library's data segment; here it names a record
// and is never an address. Handles are handed out in turn and a freed one
// comes back only after all others have been used, so a stale handle is
// very likely to name nothing rather than a newer library.
#include "library_table.h"

#include <memory>

namespace platform {
namespace {

constexpr uintptr_t FIRST_HANDLE = 0x1000;
constexpr uintptr_t LAST_HANDLE = 0xFFF0;
constexpr uintptr_t HANDLE_STEP = 0x10;

struct LibraryTable {
    std::mutex lock;
    std::map<uintptr_t, std::unique_ptr<LoadedLibrary>> libraries;
    uintptr_t nextHandle = FIRST_HANDLE;
};

// Never destroyed: a host may free its libraries from its own static
// destructors, after this file's would have run.
LibraryTable& table()
{
    static LibraryTable* libraryTable = new LibraryTable;
    return *libraryTable;
}

}  // namespace

std::mutex& libraryTableLock()
{
    return table().lock;
}

LoadedLibrary* findLibrary(HINSTANCE instance)
{
    auto found = table().libraries.find((uintptr_t)instance);
    return found == table().libraries.end() ? nullptr : found->second.get();
}

LoadedLibrary* findLibraryByFile(dev_t device, ino_t inode)
{
    for (auto& [handle, library] : table().libraries) {
        if (!library->isLinked && !library->isUnloading && library->device == device && library->inode == inode)
            return library.get();
    }
    return nullptr;
}

LoadedLibrary* enterLibrary(LoadedLibrary library)
{
    LibraryTable& libraries = table();
    const uintptr_t handleCount = (LAST_HANDLE - FIRST_HANDLE) / HANDLE_STEP + 1;
    for (uintptr_t tried = 0; tried < handleCount; ++tried) {
        uintptr_t handle = libraries.nextHandle;
        libraries.nextHandle = handle == LAST_HANDLE ? FIRST_HANDLE : handle + HANDLE_STEP;
        if (libraries.libraries.count(handle) != 0)
            continue;
        library.instance = (HINSTANCE)handle;
        library.dataSegment = (WORD)handle;
        auto record = std::make_unique<LoadedLibrary>(std::move(library));
        LoadedLibrary* entered = record.get();
        libraries.libraries.emplace(handle, std::move(record));
        return entered;
    }
    return nullptr;
}

void removeLibrary(HINSTANCE instance)
{
    table().libraries.erase((uintptr_t)instance);
}

}  // namespace platform
