// Loading through LoadLibrary, FindResource/LoadResource/LockResource and
// GetProcAddress.
#include "modules/format_module.h"

namespace zq {
namespace {

// Turns a file path into a usable module in steps, any of which can end the attempt: load the
// library, find and decode its resource, look up its entry point. Until the last step succeeds a
// guard owns the library, so an early return unloads it. After that the FormatModule owns it and
// frees it in its destructor.
constexpr char PLUGIN_INFO_TYPE[] = "PIMI";
constexpr int PLUGIN_INFO_ID = 1;

// Frees the library unless told to keep it.
struct LibraryGuard {
    HINSTANCE library;
    ~LibraryGuard()
    {
        if (library)
            FreeLibrary(library);
    }
};

std::unique_ptr<FormatModule> notAModule(std::string* whyNot, const char* reason)
{
    if (whyNot)
        *whyNot = reason;
    return nullptr;
}

}  // namespace

std::unique_ptr<FormatModule> FormatModule::load(const std::string& path, std::string* whyNot)
{
    HINSTANCE library = LoadLibrary(path.c_str());
    if (!library)
        return notAModule(whyNot, "the platform cannot load it");
    LibraryGuard guard{library};

    HRSRC resource = FindResource(library, MAKEINTRESOURCE(PLUGIN_INFO_ID), PLUGIN_INFO_TYPE);
    if (!resource)
        return notAModule(whyNot, "it has no \"PIMI\" resource");
    HGLOBAL loaded = LoadResource(library, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(library, resource);
    if (!bytes)
        return notAModule(whyNot, "its \"PIMI\" resource cannot be loaded");
    // The result holds copies, so it does not point into the resource's memory.
    std::optional<PluginInfo> info = parsePluginInfo(static_cast<const uint8_t*>(bytes), size);
    if (!info)
        return notAModule(whyNot, "its \"PIMI\" resource names no format");

    FARPROC entry = GetProcAddress(library, ZQI_ENTRY_POINT_NAME);
    if (!entry)
        return notAModule(whyNot, "it exports no " ZQI_ENTRY_POINT_NAME);

    // Ownership passes to the object built below; a guard still holding the library would unload
    // it on return and leave entry_ dangling.
    guard.library = nullptr;
    return std::unique_ptr<FormatModule>(
        new FormatModule(library, path, std::move(*info),
                         // Through the generic code pointer: the platform's FARPROC
                         // has a return type of its own.
                         reinterpret_cast<EntryPointProc>(reinterpret_cast<void (*)(void)>(entry))));
}

FormatModule::~FormatModule()
{
    // Pointers taken from entry() must not be called after this.
    FreeLibrary(library_);
}

}  // namespace zq
