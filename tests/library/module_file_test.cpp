// Loading BMPZQ.ZQI through the stand-in's loader the way a host does:
// the instance the module keeps, its exports by name and by ordinal, WEP,
// one shared instance for repeated loads, and loads that fail.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include <zqi/plugin.h>

#include "library_handles.h"
#include "resources/resource_ids.h"
#include "support/temp_files.h"

namespace zqtest {
namespace {

struct Lookup {
    HINSTANCE module;
    uintptr_t name;  // only numbered look-ups are kept
    uintptr_t type;
    bool found;
};

void recordLookup(void* context, HINSTANCE module, LPCSTR name, LPCSTR type, HRSRC found)
{
    if (IS_INTRESOURCE(name) && IS_INTRESOURCE(type))
        static_cast<std::vector<Lookup>*>(context)->push_back(
            {module, (uintptr_t)name, (uintptr_t)type, found != nullptr});
}

// Watches FindResource for the life of the object.
class LookupWatch {
public:
    LookupWatch() { librarySetResourceObserver(recordLookup, &lookups); }
    ~LookupWatch() { librarySetResourceObserver(nullptr, nullptr); }
    std::vector<Lookup> lookups;
};

// The about box is opened from the module's own resources with the
// instance handle LibMain was given: the dialog manager looks the template
// up with whatever handle the module kept.
TEST(ModuleFile, KeepsTheInstanceItWasLoadedWith)
{
    Library library = Library::loadFile(moduleFilePath());
    ASSERT_NE(library.instance(), nullptr) << libraryLastError();
    auto entry = reinterpret_cast<EntryPointProc>(reinterpret_cast<void (*)(void)>(GetProcAddress(library.instance(), "ENTRYPOINT1")));
    ASSERT_NE(entry, nullptr);

    LookupWatch watch;
    HWND parentWindow = nullptr;  // the platform data: the parent of the box
    AboutParams about{&parentWindow};
    HostHandle noRecord = nullptr;
    int16_t result = 0;
    entry(SEL_ABOUT, &about, &noRecord, &result);  // no front end: the box closes at once

    bool sawAbout = false;
    for (const Lookup& lookup : watch.lookups) {
        if (lookup.name == DLG_ABOUT && lookup.type == (uintptr_t)RT_DIALOG) {
            sawAbout = true;
            EXPECT_EQ(lookup.module, library.instance());
            EXPECT_TRUE(lookup.found);
        }
    }
    EXPECT_TRUE(sawAbout) << "the about box was never looked up";
}

TEST(ModuleFile, ExportsByNameAndOrdinal)
{
    Library library = Library::loadFile(moduleFilePath());
    ASSERT_NE(library.instance(), nullptr) << libraryLastError();
    const struct {
        WORD ordinal;
        const char* name;
    } exports[] = {{1, "ENTRYPOINT1"}, {2, "BMPPROC"}, {3, "WEP"}};
    for (const auto& exported : exports) {
        FARPROC byName = GetProcAddress(library.instance(), exported.name);
        EXPECT_NE(byName, nullptr) << exported.name;
        EXPECT_EQ(GetProcAddress(library.instance(), MAKEINTRESOURCE(exported.ordinal)), byName)
            << "ordinal " << exported.ordinal;
    }
    const char* notExported[] = {
        "moduleInstance",  // module-global, not an export
        "LoadLibrary",     // the stand-in's, which the module only imports
        "onReadStart",     // a handler, reached only through ENTRYPOINT1
    };
    for (const char* name : notExported)
        EXPECT_EQ(GetProcAddress(library.instance(), name), nullptr) << name;
    EXPECT_EQ(GetProcAddress(library.instance(), MAKEINTRESOURCE(4)), nullptr);
    EXPECT_EQ(GetProcAddress(library.instance(), MAKEINTRESOURCE(0)), nullptr);
}

TEST(ModuleFile, WepReturnsOneForAnyReason)
{
    Library library = Library::loadFile(moduleFilePath());
    ASSERT_NE(library.instance(), nullptr) << libraryLastError();
    auto wep = reinterpret_cast<WepProc>(reinterpret_cast<void (*)(void)>(GetProcAddress(library.instance(), "WEP")));
    ASSERT_NE(wep, nullptr);
    for (int16_t reason : {WEP_FREE_DLL, WEP_SYSTEM_EXIT, 2, -1, 0x7FFF, -0x8000})
        EXPECT_EQ(wep(reason), 1) << "reason " << reason;
}

// The library has one data segment shared by every caller, so a second
// load gives the same instance, and only the last FreeLibrary unloads it.
TEST(ModuleFile, RepeatedLoadsShareOneInstance)
{
    HINSTANCE first = LoadLibrary(moduleFilePath().c_str());
    ASSERT_NE(first, nullptr) << libraryLastError();
    HINSTANCE second = LoadLibrary(moduleFilePath().c_str());
    EXPECT_EQ(second, first);

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddress(first, "ENTRYPOINT1"), nullptr) << "still loaded once";
    EXPECT_NE(FindResource(first, MAKEINTRESOURCE(1), "PIMI"), nullptr);

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(GetProcAddress(first, "ENTRYPOINT1"), nullptr) << "unloaded";
    EXPECT_EQ(FindResource(first, MAKEINTRESOURCE(1), "PIMI"), nullptr);
    EXPECT_FALSE(FreeLibrary(first)) << "a freed handle names nothing";
}

// dlopen would search the system's library path for a bare name; the
// loader looks in the current directory, as the platform does first.
TEST(ModuleFile, BareNameLoadsFromTheCurrentDirectory)
{
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(ZQ_MODULE_DIR);
    HINSTANCE instance = LoadLibrary("BMPZQ.ZQI");
    std::filesystem::current_path(before);
    ASSERT_NE(instance, nullptr) << libraryLastError();
    EXPECT_NE(FindResource(instance, MAKEINTRESOURCE(DLG_OPTIONS), RT_DIALOG), nullptr);
    EXPECT_TRUE(FreeLibrary(instance));
}

TEST(ModuleFile, FailedLoadsNameTheFileAndTheReason)
{
    TempDir dir;
    std::string notModule = dir.write("notes.txt", {'h', 'e', 'l', 'l', 'o', '\n'}).string();
    std::string empty = dir.write("empty.zqi", {}).string();
    std::string missing = dir.file("absent.zqi").string();
    const struct {
        const char* what;
        std::string path;
        const char* reason;
    } cases[] = {
        {"a missing file", missing, "No such file"},
        {"a text file", notModule, "not a module file"},
        {"an empty file", empty, "not a module file"},
        {"a folder", dir.path().string(), ""},
    };
    for (const auto& failing : cases) {
        SCOPED_TRACE(failing.what);
        EXPECT_EQ(LoadLibrary(failing.path.c_str()), nullptr);
        std::string message = libraryLastError();
        EXPECT_NE(message.find(failing.path), std::string::npos) << message;
        EXPECT_NE(message.find(failing.reason), std::string::npos) << message;
    }
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_STRNE(libraryLastError(), "");
}

}  // namespace
}  // namespace zqtest
