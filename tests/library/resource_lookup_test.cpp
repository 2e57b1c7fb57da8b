// The stand-in's resource calls and library start-up on small resource
// images built here byte by byte: how types and names are matched, which
// images are refused as damaged, what LibMain receives, and when the exit
// procedure runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library_handles.h"
#include "resource_readers.h"
#include "support/bytes.h"

namespace zqtest {
namespace {

// A resource type or name: a number, or a string.
struct Key {
    // Chooses which of the next two fields counts; the other is left at zero or empty.
    bool isNumber;
    uint16_t number;
    std::string text;
};
Key numbered(uint16_t number) { return {true, number, {}}; }
Key named(const char* text) { return {false, 0, text}; }

// One entry to be built. The type stands before the name, as in the image, although FindResource
// takes the name first.
struct Resource {
    Key type;
    Key name;
    Bytes data;
};

// Writes a key as a resource image stores it: a number as the word 0xFFFF followed by its value, a
// string as 16-bit characters ending in a zero word. So numbered(1) takes 4 bytes and
// named("PIMI") takes 10.
void appendKey(Bytes* bytes, const Key& key)
{
    if (key.isNumber) {
        bytes->u16(0xFFFF).u16(key.number);
        return;
    }
    // The cast to uint8_t keeps a character above 0x7F from being sign-extended when it is widened
    // to 16 bits.
    for (char c : key.text)
        bytes->u16((uint8_t)c);
    bytes->u16(0);
}

// Pads by the length of this buffer alone. That matches the position in the image because each
// finished entry is a multiple of 4 long, so the next one starts aligned.
void padTo4(Bytes* bytes)
{
    while (bytes->size() % 4 != 0)
        bytes->u8(0);
}

// Builds one entry: two sizes, the keys, 16 bytes of fixed fields, then the data. For "PIMI"
// number 1 the keys take 10 + 4 = 14 bytes, padded to 16, so the header is 8 + 16 + 16 = 40 bytes.
Bytes entryBytes(const Resource& resource)
{
    Bytes keys;
    appendKey(&keys, resource.type);
    appendKey(&keys, resource.name);
    // The keys are padded before they are measured, because headerBytes counts this padding and
    // the fixed fields must start on a multiple of 4.
    padTo4(&keys);
    Bytes entry;
    entry.u32((uint32_t)resource.data.size())  // dataBytes
        .u32(8 + (uint32_t)keys.size() + 16)    // headerBytes
        .append(keys)
        .u32(0)                                 // dataVersion
        .u16(0x1030)                            // memory flags
        .u16(0x0409)                            // language
        .u32(0)                                 // version
        .u32(0)                                 // characteristics
        .append(resource.data);
    // This padding follows the data and is not counted in dataBytes, so a reader gets the
    // resource's true length and has to round up to reach the next entry.
    padTo4(&entry);
    return entry;
}

// An image as the resource compiler writes it: the empty marker entry first.
Bytes resourceImage(const std::vector<Resource>& resources)
{
    // Two numbered keys make 8 bytes, so the marker has a 32-byte header and no data. The damage
    // test relies on that 32.
    Bytes image = entryBytes({numbered(0), numbered(0), {}});
    for (const Resource& resource : resources)
        image.append(entryBytes(resource));
    return image;
}

// What the recording procedures saw. heapSize and commandLine start at values LibMain is not
// expected to get, so a procedure that never ran cannot pass for one that received 0 and an empty
// string.
struct StartRecord {
    int calls = 0;
    HINSTANCE instance = nullptr;
    WORD dataSegment = 0;
    WORD heapSize = 0xFFFF;
    std::string commandLine = "unset";
    int answer = 1;
    int exitCalls = 0;
    int16_t exitReason = -1;
};
// Global because the two procedures have no context parameter to carry a pointer. Each test that
// uses them resets it first, or the counts of an earlier test would remain.
StartRecord startRecord;

int WINAPI recordingLibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine)
{
    ++startRecord.calls;
    startRecord.instance = instance;
    startRecord.dataSegment = dataSegment;
    startRecord.heapSize = heapSize;
    // Keeps a null pointer apart from an empty command line, and avoids building a string from
    // null, which is undefined.
    startRecord.commandLine = commandLine != nullptr ? commandLine : "(null)";
    return startRecord.answer;
}

int16_t WINAPI recordingExit(int16_t reason)
{
    ++startRecord.exitCalls;
    startRecord.exitReason = reason;
    return 1;
}

// Loads an image as a linked library; LibMain, the exit procedure and the exports may be left out.
// When the load fails the returned Library holds null and its destructor frees nothing, so a test
// can simply check instance().
Library loadImage(const Bytes& image, LibMainProc libMain = nullptr, LibraryExitProc exitProc = nullptr,
                  const std::vector<LinkedExport>& exports = {})
{
    // The braces zero the whole structure, so a field not set below is null or 0 rather than
    // garbage.
    LinkedLibrary linked{};
    linked.name = "test image";
    linked.resources = image.data();
    linked.resourceBytes = image.size();
    linked.libMain = libMain;
    linked.exitProc = exitProc;
    linked.exports = exports.data();
    linked.exportCount = exports.size();
    return Library(libraryLoadLinked(&linked));
}

// The types are interleaved and each entry has different data, so a search that stops at the wrong
// entry gives visibly wrong bytes. Type 5 is RT_DIALOG. No entry may be empty, since the table
// below uses empty bytes to mean not found.
const std::vector<Resource> sampleResources = {
    {named("PIMI"), numbered(1), Bytes{1, 2, 3}},
    {numbered(5), numbered(16001), Bytes{5, 5}},
    {numbered(5), named("ABOUT"), Bytes{6}},
    {named("PIMI"), numbered(2), Bytes{7, 7, 7, 7, 7}},
};

TEST(ResourceLookup, TypesAndNamesMatchAsThePlatformMatchesThem)
{
    Library library = loadImage(resourceImage(sampleResources));
    ASSERT_NE(library.instance(), nullptr) << libraryLastError();
    // A leading "#" with decimal digits stands for a number, while plain "1" stays a string and
    // does not match the numbered name 1. Cut to 16 bits, 81537 would become 16001 and find {5,
    // 5}, so that row shows that too large a number is refused, not wrapped. "#1600l" ends in a
    // letter, not in the digit 1.
    const struct {
        const char* what;
        LPCSTR name;
        LPCSTR type;
        std::vector<uint8_t> expected;  // empty: not found
    } cases[] = {
        {"string type, numbered name", MAKEINTRESOURCE(1), "PIMI", {1, 2, 3}},
        {"type without regard to case", MAKEINTRESOURCE(1), "pimi", {1, 2, 3}},
        {"the second of one type", MAKEINTRESOURCE(2), "PIMI", {7, 7, 7, 7, 7}},
        {"numbered type and name", MAKEINTRESOURCE(16001), RT_DIALOG, {5, 5}},
        {"\"#16001\" is the number", "#16001", "#5", {5, 5}},
        {"named dialog", "ABOUT", RT_DIALOG, {6}},
        {"named dialog, lower case", "about", RT_DIALOG, {6}},
        {"wrong type", MAKEINTRESOURCE(1), RT_DIALOG, {}},
        {"missing number", MAKEINTRESOURCE(3), "PIMI", {}},
        {"a number is not its digits", "1", "PIMI", {}},
        {"\"#\" alone", "#", RT_DIALOG, {}},
        {"\"#\" past 16 bits", "#81537", RT_DIALOG, {}},  // 81537 = 16001 + 65536
        {"\"#\" with a letter", "#1600l", RT_DIALOG, {}},
        {"a longer name", "ABOUTS", RT_DIALOG, {}},
        {"the marker entry names nothing", MAKEINTRESOURCE(0), MAKEINTRESOURCE(0), {}},
    };
    for (const auto& lookup : cases) {
        SCOPED_TRACE(lookup.what);
        // A missing resource comes back as an empty optional, which is different from a resource
        // with no bytes.
        std::optional<std::vector<uint8_t>> bytes = resourceBytes(library.instance(), lookup.name, lookup.type);
        if (lookup.expected.empty())
            EXPECT_FALSE(bytes.has_value());
        else
            EXPECT_EQ(bytes, lookup.expected);
    }
}

TEST(ResourceLookup, HandlesOfAnotherLibraryOrNoLibraryGiveNothing)
{
    Library first = loadImage(resourceImage(sampleResources));
    Library second = loadImage(resourceImage(sampleResources));
    ASSERT_NE(first.instance(), nullptr);
    ASSERT_NE(second.instance(), nullptr);
    EXPECT_NE(first.instance(), second.instance()) << "each linked load is an instance of its own";
    HRSRC found = FindResource(first.instance(), MAKEINTRESOURCE(1), "PIMI");
    ASSERT_NE(found, nullptr);
    // Both libraries hold the same image, so only the ownership of the handle can make this fail.
    EXPECT_EQ(LoadResource(second.instance(), found), nullptr);
    EXPECT_EQ(SizeofResource(second.instance(), found), 0u);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(1), "PIMI"), nullptr);
    EXPECT_EQ(FindResource(first.instance(), nullptr, "PIMI"), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);

    // Copied first because free() clears the handle inside the object, and the checks below need
    // the old value.
    HINSTANCE gone = first.instance();
    EXPECT_TRUE(first.free());
    EXPECT_EQ(FindResource(gone, MAKEINTRESOURCE(1), "PIMI"), nullptr);
    // The resource handle was found while the library was loaded; once its library is freed it has
    // no size either.
    EXPECT_EQ(SizeofResource(gone, found), 0u);
}

TEST(ResourceLookup, ImageWithoutResourcesLoads)
{
    // No bytes at all, not even the marker entry, is a valid image. The second load has the marker
    // alone.
    Library empty = loadImage(Bytes{});
    ASSERT_NE(empty.instance(), nullptr) << libraryLastError();
    EXPECT_EQ(FindResource(empty.instance(), MAKEINTRESOURCE(1), "PIMI"), nullptr);
    Library markerOnly = loadImage(resourceImage({}));
    ASSERT_NE(markerOnly.instance(), nullptr) << libraryLastError();
}

TEST(ResourceLookup, LastEntryMayLackItsPadding)
{
    Bytes image = resourceImage({{named("PIMI"), numbered(1), Bytes{9}}});
    // The image is 32 + 40 + 4 = 76 bytes and is cut to 73, just after the data byte. A reader
    // that rounds the last entry up to a multiple of 4 before checking the end would refuse it.
    image.resize(image.size() - 3);  // one data byte, its three padding bytes cut
    Library library = loadImage(image);
    ASSERT_NE(library.instance(), nullptr) << libraryLastError();
    EXPECT_EQ(resourceBytes(library.instance(), MAKEINTRESOURCE(1), "PIMI"), (std::vector<uint8_t>{9}));
}

// A damaged image refuses the load instead of handing out bytes past its end.
TEST(ResourceLookup, DamagedImagesAreRefused)
{
    Bytes good = resourceImage({{named("PIMI"), numbered(1), Bytes{1, 2, 3, 4}}});
    // So withU32(second, ...) replaces the second entry's dataBytes and withU32(second + 4, ...)
    // its headerBytes.
    const size_t second = 32;  // the marker entry is 32 bytes
    // Works on a copy, so each row starts from the good image. The value goes in low byte first:
    // 200 becomes C8 00 00 00.
    auto withU32 = [&](size_t offset, uint32_t value) {
        Bytes bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes.at(offset + (size_t)i) = (uint8_t)(value >> (8 * i));
        return bytes;
    };
    auto cutTo = [&](size_t length) {
        Bytes bytes = good;
        bytes.resize(length);
        return bytes;
    };
    // 8 bytes of sizes and two characters make up the whole 12-byte header. Reading on for the
    // zero word would leave the image.
    Bytes unterminatedName;
    unterminatedName.u32(0).u32(12).u16('A').u16('B');  // the type string runs into the header's end

    // The good image is 76 bytes, with the second header at 32 to 71 and its data at 72. A data
    // size of 5 would end at 77, one byte too far. 0xFFFFFFF0 plus the 40-byte header wraps to 24
    // in 32 bits, so a narrow sum would seem to fit. A header of 32 leaves 8 bytes after the keys
    // where the fixed fields need 16. One of 20 ends inside the name, which takes bytes 18 to 21
    // of the entry.
    const struct {
        const char* what;
        Bytes image;
    } cases[] = {
        {"entry cut inside its sizes", cutTo(second + 5)},
        {"data runs past the end", withU32(second, 5)},
        {"data size near 4 GiB", withU32(second, 0xFFFFFFF0)},
        {"header runs past the end", withU32(second + 4, 200)},
        {"header smaller than its sizes", withU32(second + 4, 4)},
        {"header too short for its fixed fields", withU32(second + 4, 32)},
        {"header ends inside the name", withU32(second + 4, 20)},
        {"data cut short", cutTo(good.size() - 4)},
        {"name string without its end", unterminatedName},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        EXPECT_EQ(loadImage(damaged.image).instance(), nullptr);
        // The message must start with the name loadImage gives the library, so a user can tell
        // which file is damaged.
        EXPECT_NE(std::string(libraryLastError()).find("test image: damaged resources"), std::string::npos)
            << libraryLastError();
    }
}

TEST(LibraryStart, LibMainGetsTheInstanceItsSegmentNoHeapAndAnEmptyCommandLine)
{
    startRecord = StartRecord{};
    Library library = loadImage(resourceImage(sampleResources), recordingLibMain);
    ASSERT_NE(library.instance(), nullptr) << libraryLastError();
    EXPECT_EQ(startRecord.calls, 1);
    EXPECT_EQ(startRecord.instance, library.instance());
    // The handle is wider than a WORD here, so only its low 16 bits can be compared.
    EXPECT_EQ(startRecord.dataSegment, LOWORD(library.instance())) << "the instance is the data segment";
    EXPECT_EQ(startRecord.heapSize, 0);
    EXPECT_EQ(startRecord.commandLine, "");
}

TEST(LibraryStart, LibMainAnsweringZeroFailsTheLoad)
{
    startRecord = StartRecord{};
    // Set after the reset and before the load, because LibMain runs inside loadImage.
    startRecord.answer = 0;
    Library library = loadImage(resourceImage(sampleResources), recordingLibMain, recordingExit);
    EXPECT_EQ(library.instance(), nullptr);
    EXPECT_NE(std::string(libraryLastError()).find("refused"), std::string::npos) << libraryLastError();
    EXPECT_EQ(startRecord.calls, 1);
    EXPECT_EQ(startRecord.exitCalls, 0) << "a library that never started is not ended";
    // The Library holds null after a refused load, so the handle LibMain recorded is the only way
    // to ask about that instance.
    EXPECT_EQ(FindResource(startRecord.instance, MAKEINTRESOURCE(1), "PIMI"), nullptr)
        << "the refused instance is gone";
}

TEST(LibraryStart, FreeLibraryRunsTheExitProcedureOnce)
{
    startRecord = StartRecord{};
    Library library = loadImage(resourceImage({}), recordingLibMain, recordingExit);
    ASSERT_NE(library.instance(), nullptr);
    HINSTANCE instance = library.instance();
    // The exit procedure has run by the time this returns. The object's handle is now null, so its
    // destructor does not free the library again.
    EXPECT_TRUE(library.free());
    EXPECT_EQ(startRecord.exitCalls, 1);
    EXPECT_EQ(startRecord.exitReason, WEP_FREE_DLL);
    EXPECT_FALSE(FreeLibrary(instance));
    EXPECT_EQ(startRecord.exitCalls, 1);
}

// Only the addresses of these two are compared; they are never called. Their different bodies keep
// a linker that merges identical functions from giving both one address.
INT_PTR firstProcedure() { return 1; }
INT_PTR secondProcedure() { return 2; }

TEST(LibraryStart, LinkedExportsByNameAndOrdinal)
{
    // An ordinal of 0 means the export has none, which is why asking for ordinal 0 must not return
    // SECOND.
    std::vector<LinkedExport> exports = {
        {"FIRST", 1, firstProcedure},
        {"SECOND", 0, secondProcedure},  // by name only
    };
    Library library = loadImage(resourceImage({}), nullptr, nullptr, exports);
    ASSERT_NE(library.instance(), nullptr);
    EXPECT_EQ(GetProcAddress(library.instance(), "FIRST"), firstProcedure);
    EXPECT_EQ(GetProcAddress(library.instance(), MAKEINTRESOURCE(1)), firstProcedure);
    EXPECT_EQ(GetProcAddress(library.instance(), "SECOND"), secondProcedure);
    EXPECT_EQ(GetProcAddress(library.instance(), MAKEINTRESOURCE(0)), nullptr);
    // SECOND is the second row but has no ordinal, so ordinals are not taken from the position in
    // the list.
    EXPECT_EQ(GetProcAddress(library.instance(), MAKEINTRESOURCE(2)), nullptr);
    // Unlike resource types and names, which match without regard to case.
    EXPECT_EQ(GetProcAddress(library.instance(), "first"), nullptr) << "names are exact";
}

}  // namespace
}  // namespace zqtest
