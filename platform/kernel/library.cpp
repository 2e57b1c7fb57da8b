// Loading and freeing libraries: LoadLibrary, GetProcAddress, FreeLibrary,
// and the stand-in's linked libraries and load errors.
//
// A module file is a shared object. LoadLibrary reads its resources and
// ordinals from the file, maps it with dlopen, gives it an instance handle
// and runs its library entry LibMain; FreeLibrary runs its WEP and unmaps
// it. A file loaded again while it is loaded gets the same instance, and
// its LibMain does not run again: the library has one data segment, shared
// by every caller, and goes away with the last FreeLibrary.
#include <dlfcn.h>
#include <errno.h>
#include <link.h>
#include <string.h>
#include <sys/stat.h>

#include <sstream>

#include "library_table.h"
#include "module_sections.h"

namespace {

using platform::LoadedLibrary;

thread_local std::string lastLoadError;

HINSTANCE failLoad(const std::string& name, const std::string& reason)
{
    lastLoadError = "cannot load " + name + ": " + reason;
    return nullptr;
}

// A symbol defined by the library itself, not one that dlsym finds in a
// library it depends on (the stand-in's own calls, say).
void* ownSymbol(void* dlHandle, const char* name)
{
    void* symbol = dlsym(dlHandle, name);
    if (symbol == nullptr)
        return nullptr;
    struct link_map* own = nullptr;
    struct link_map* owner = nullptr;
    Dl_info info;
    if (dlinfo(dlHandle, RTLD_DI_LINKMAP, &own) != 0 ||
        dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 || owner != own)
        return nullptr;
    return symbol;
}

// "ordinal name" lines; a line that is not one is passed over.
std::map<WORD, std::string> readOrdinals(const std::string& table)
{
    std::map<WORD, std::string> ordinals;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        unsigned long ordinal = 0;
        std::string name;
        if (fields >> ordinal >> name && ordinal > 0 && ordinal <= 0xFFFF)
            ordinals[(WORD)ordinal] = name;
    }
    return ordinals;
}

bool indexResources(LoadedLibrary* library, std::string* error)
{
    return platform::indexResourceImage(library->resourceImage.data(), library->resourceImage.size(),
                                        &library->resources, error);
}

// Enters the record and runs its library entry with the new instance.
// Null when no handle is free or the entry returned 0; the file, if any,
// is then unmapped again.
HINSTANCE startLibrary(LoadedLibrary library, LibMainProc libMain)
{
    std::string name = library.name;
    void* dlHandle = library.dlHandle;
    HINSTANCE instance = nullptr;
    WORD dataSegment = 0;
    {
        std::lock_guard<std::mutex> guard(platform::libraryTableLock());
        LoadedLibrary* entered = platform::enterLibrary(std::move(library));
        if (entered == nullptr) {
            if (dlHandle != nullptr)
                dlclose(dlHandle);
            return failLoad(name, "every instance handle is in use");
        }
        instance = entered->instance;
        dataSegment = entered->dataSegment;
    }
    // Outside the lock: the entry may look up its own resources.
    char commandLine[1] = {'\0'};
    if (libMain == nullptr || libMain(instance, dataSegment, 0, commandLine) != 0)
        return instance;
    {
        std::lock_guard<std::mutex> guard(platform::libraryTableLock());
        platform::removeLibrary(instance);
    }
    if (dlHandle != nullptr)
        dlclose(dlHandle);
    return failLoad(name, "its library entry refused the load");
}

}  // namespace

extern "C" {

HINSTANCE LoadLibrary(LPCSTR fileName)
{
    if (fileName == nullptr || fileName[0] == '\0')
        return failLoad("a library", "no file name given");
    // dlopen searches the system's library path for a bare name; the
    // platform looks in the current directory first, and the resources
    // must come from the very file that is mapped.
    std::string path = strchr(fileName, '/') != nullptr ? fileName : std::string("./") + fileName;
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return failLoad(fileName, strerror(errno));

    {
        std::lock_guard<std::mutex> guard(platform::libraryTableLock());
        if (LoadedLibrary* loaded = platform::findLibraryByFile(status.st_dev, status.st_ino)) {
            ++loaded->useCount;
            return loaded->instance;
        }
    }

    // The file is checked before dlopen runs any of its code.
    platform::ModuleSections sections;
    std::string error;
    if (!platform::readModuleSections(path.c_str(), &sections, &error))
        return failLoad(fileName, error);
    LoadedLibrary library;
    library.name = fileName;
    library.device = status.st_dev;
    library.inode = status.st_ino;
    library.resourceImage = std::move(sections.resources);
    library.ordinals = readOrdinals(sections.exports);
    if (!indexResources(&library, &error))
        return failLoad(fileName, "damaged resources: " + error);

    void* dlHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (dlHandle == nullptr) {
        const char* reason = dlerror();
        return failLoad(fileName, reason != nullptr ? reason : "the file cannot be mapped");
    }
    library.dlHandle = dlHandle;
    auto libMain = reinterpret_cast<LibMainProc>(ownSymbol(dlHandle, PLATFORM_LIBMAIN_NAME));
    return startLibrary(std::move(library), libMain);
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName)
{
    std::lock_guard<std::mutex> guard(platform::libraryTableLock());
    LoadedLibrary* library = platform::findLibrary(module);
    if (library == nullptr)
        return nullptr;
    bool byOrdinal = IS_INTRESOURCE(procName);
    WORD ordinal = byOrdinal ? (WORD)(uintptr_t)procName : 0;
    if (byOrdinal && ordinal == 0)
        return nullptr;
    if (library->isLinked) {
        for (const LoadedLibrary::Export& entry : library->linkedExports) {
            if (byOrdinal ? entry.ordinal == ordinal : entry.name == procName)
                return entry.procedure;
        }
        return nullptr;
    }
    const char* name = procName;
    if (byOrdinal) {
        auto found = library->ordinals.find(ordinal);
        if (found == library->ordinals.end())
            return nullptr;
        name = found->second.c_str();
    }
    return reinterpret_cast<FARPROC>(ownSymbol(library->dlHandle, name));
}

BOOL FreeLibrary(HINSTANCE module)
{
    LibraryExitProc exitProc = nullptr;
    {
        std::lock_guard<std::mutex> guard(platform::libraryTableLock());
        LoadedLibrary* library = platform::findLibrary(module);
        if (library == nullptr || library->isUnloading)
            return FALSE;
        if (--library->useCount > 0)
            return TRUE;
        library->isUnloading = true;
        exitProc = library->isLinked
                       ? library->linkedExit
                       : reinterpret_cast<LibraryExitProc>(ownSymbol(library->dlHandle, "WEP"));
    }
    // Outside the lock, like the library entry. The platform takes no
    // notice of what WEP returns.
    if (exitProc != nullptr)
        exitProc(WEP_FREE_DLL);
    void* dlHandle = nullptr;
    {
        std::lock_guard<std::mutex> guard(platform::libraryTableLock());
        dlHandle = platform::findLibrary(module)->dlHandle;
        platform::removeLibrary(module);
    }
    if (dlHandle != nullptr)
        dlclose(dlHandle);
    return TRUE;
}

HINSTANCE libraryLoadLinked(const LinkedLibrary* linked)
{
    if (linked == nullptr)
        return failLoad("a linked library", "no description given");
    std::string name = linked->name != nullptr ? linked->name : "a linked library";
    if (linked->resources == nullptr && linked->resourceBytes != 0)
        return failLoad(name, "no resource bytes given");
    LoadedLibrary library;
    library.name = name;
    library.isLinked = true;
    library.linkedExit = linked->exitProc;
    for (size_t i = 0; linked->exports != nullptr && i < linked->exportCount; ++i) {
        const LinkedExport& offered = linked->exports[i];
        library.linkedExports.push_back(
            {offered.name != nullptr ? offered.name : "", offered.ordinal, offered.procedure});
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(linked->resources);
    library.resourceImage.assign(bytes, bytes + linked->resourceBytes);
    std::string error;
    if (!indexResources(&library, &error))
        return failLoad(name, "damaged resources: " + error);
    return startLibrary(std::move(library), linked->libMain);
}

const char* libraryLastError(void)
{
    return lastLoadError.c_str();
}

}  // extern "C"
