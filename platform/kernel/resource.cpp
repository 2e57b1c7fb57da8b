// Resources of a loaded library: FindResource, LoadResource, LockResource,
// SizeofResource, and the stand-in's watch on look-ups.
//
// A library's resources were read whole at load, so nothing is loaded on
// demand: a resource handle names an entry of the library's index, and
// LoadResource gives the address of its bytes, which LockResource passes
// on. Both stay valid until the library is freed.
#include "library_table.h"

namespace {

using platform::LoadedLibrary;
using platform::ResourceEntry;

std::mutex observerLock;
ResourceLookupObserver lookupObserver = nullptr;
void* lookupContext = nullptr;

// The entry a handle names, if it is one of this library's; lock held.
const ResourceEntry* entryOf(const LoadedLibrary* library, HRSRC resource)
{
    if (library == nullptr || resource == nullptr || library->resources.empty())
        return nullptr;
    auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
    const ResourceEntry* first = library->resources.data();
    const ResourceEntry* end = first + library->resources.size();
    // Compared as addresses: a foreign pointer must not be dereferenced.
    uintptr_t address = (uintptr_t)entry;
    if (address < (uintptr_t)first || address >= (uintptr_t)end ||
        (address - (uintptr_t)first) % sizeof(ResourceEntry) != 0)
        return nullptr;
    return entry;
}

HRSRC lookUp(HINSTANCE module, LPCSTR name, LPCSTR type)
{
    if (name == nullptr || type == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> guard(platform::libraryTableLock());
    const LoadedLibrary* library = platform::findLibrary(module);
    if (library == nullptr)
        return nullptr;
    // Any language: a module carries each resource once.
    for (const ResourceEntry& entry : library->resources) {
        if (platform::resourceKeyMatches(entry.type, type) && platform::resourceKeyMatches(entry.name, name))
            return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&entry));
    }
    return nullptr;
}

}  // namespace

extern "C" {

HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type)
{
    HRSRC found = lookUp(module, name, type);
    ResourceLookupObserver observer = nullptr;
    void* context = nullptr;
    {
        std::lock_guard<std::mutex> guard(observerLock);
        observer = lookupObserver;
        context = lookupContext;
    }
    if (observer != nullptr)
        observer(context, module, name, type, found);
    return found;
}

HGLOBAL LoadResource(HINSTANCE module, HRSRC resource)
{
    std::lock_guard<std::mutex> guard(platform::libraryTableLock());
    const LoadedLibrary* library = platform::findLibrary(module);
    const ResourceEntry* entry = entryOf(library, resource);
    if (entry == nullptr)
        return nullptr;
    const uint8_t* bytes = library->resourceImage.data() + entry->dataOffset;
    return reinterpret_cast<HGLOBAL>(const_cast<uint8_t*>(bytes));
}

LPVOID LockResource(HGLOBAL resourceData)
{
    return reinterpret_cast<LPVOID>(resourceData);
}

DWORD SizeofResource(HINSTANCE module, HRSRC resource)
{
    std::lock_guard<std::mutex> guard(platform::libraryTableLock());
    const ResourceEntry* entry = entryOf(platform::findLibrary(module), resource);
    return entry == nullptr ? 0 : entry->dataBytes;
}

void librarySetResourceObserver(ResourceLookupObserver observer, void* context)
{
    std::lock_guard<std::mutex> guard(observerLock);
    lookupObserver = observer;
    lookupContext = context;
}

}  // extern "C"
