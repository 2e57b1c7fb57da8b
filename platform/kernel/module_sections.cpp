// Reading the resource and ordinal sections of a module file through its
// ELF section table, with every offset and size checked against the file.
#include "module_sections.h"

#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/library_control.h"

namespace platform {
namespace {

#if defined(__LP64__)
// The headers below are read as ElfW types, which have this build's word size, so a file of the
// other class would not fit them.
constexpr unsigned char NATIVE_CLASS = ELFCLASS64;
#else
constexpr unsigned char NATIVE_CLASS = ELFCLASS32;
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char NATIVE_DATA = ELFDATA2LSB;
#else
constexpr unsigned char NATIVE_DATA = ELFDATA2MSB;
#endif

// Closes the descriptor on every way out.
struct Descriptor {
    // Stays -1 until open succeeds; the destructor must not hand that to close.
    int value = -1;
    ~Descriptor()
    {
        if (value >= 0)
            close(value);
    }
};

// Fills the whole buffer or fails. pread may move fewer bytes than asked, so the loop goes on from
// where the last read stopped; end of file with bytes still wanted is a failure, and a request for
// 0 bytes succeeds.
bool readAt(int descriptor, uint64_t offset, void* buffer, size_t byteCount)
{
    uint8_t* next = static_cast<uint8_t*>(buffer);
    while (byteCount > 0) {
        ssize_t moved = pread(descriptor, next, byteCount, (off_t)offset);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        next += moved;
        offset += (uint64_t)moved;
        byteCount -= (size_t)moved;
    }
    return true;
}

// Whether [offset, offset + size) lies inside a file of fileBytes.
bool inFile(uint64_t offset, uint64_t size, uint64_t fileBytes)
{
    // Subtracting avoids the wrap-around that offset + size could have. In a file of 100 bytes,
    // offset 90 with size 20 fails because 20 > 10, while offset 100 with size 0 passes.
    return offset <= fileBytes && size <= fileBytes - offset;
}

}  // namespace

// Goes from the header to the section table, then to the section names, then to the wanted
// sections, checking each range before reading it. A failure can come after one section was
// stored, so *sections counts only when the result is true.
bool readModuleSections(const char* path, ModuleSections* sections, std::string* error)
{
    *sections = ModuleSections{};
    Descriptor file;
    file.value = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (file.value < 0 || fstat(file.value, &status) != 0) {
        *error = strerror(errno);
        return false;
    }
    uint64_t fileBytes = (uint64_t)status.st_size;

    ElfW(Ehdr) header;
    if (!readAt(file.value, 0, &header, sizeof header) || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        *error = "not a module file (no ELF header)";
        return false;
    }
    // e_ident is a byte array, the same in both classes and byte orders, so it can be judged
    // before any wider field is used.
    if (header.e_ident[EI_CLASS] != NATIVE_CLASS || header.e_ident[EI_DATA] != NATIVE_DATA) {
        *error = "a module file for another kind of machine";
        return false;
    }
    if (header.e_shoff == 0)
        return true;  // no section table: nothing to read
    // The table is read below as an array of ElfW(Shdr), so the file's entry size must equal that
    // stride.
    if (header.e_shentsize != sizeof(ElfW(Shdr))) {
        *error = "damaged section table";
        return false;
    }

    // A count or string-table index too large for the header lives in the
    // first section entry instead.
    ElfW(Shdr) first;
    if (!inFile(header.e_shoff, sizeof first, fileBytes) ||
        !readAt(file.value, header.e_shoff, &first, sizeof first)) {
        *error = "damaged section table";
        return false;
    }
    uint64_t sectionCount = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    uint64_t namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    // The division comes first: it bounds the count so that the multiplication cannot overflow and
    // the vector cannot outgrow the file. With 64-byte entries, a 6400-byte file allows at most
    // 100. A count of 0 fails too, since no index is below it.
    if (sectionCount > fileBytes / sizeof(ElfW(Shdr)) ||
        !inFile(header.e_shoff, sectionCount * sizeof(ElfW(Shdr)), fileBytes) ||
        namesIndex >= sectionCount) {
        *error = "damaged section table";
        return false;
    }
    std::vector<ElfW(Shdr)> table(sectionCount);
    if (!readAt(file.value, header.e_shoff, table.data(), sectionCount * sizeof(ElfW(Shdr)))) {
        *error = "damaged section table";
        return false;
    }

    const ElfW(Shdr)& namesSection = table[namesIndex];
    // A NOBITS section takes up no bytes in the file, so its offset and size describe nothing that
    // can be read.
    if (namesSection.sh_type == SHT_NOBITS || !inFile(namesSection.sh_offset, namesSection.sh_size, fileBytes)) {
        *error = "damaged section names";
        return false;
    }
    std::vector<char> names(namesSection.sh_size + 1, '\0');  // the extra 0 ends the last name
    if (!readAt(file.value, namesSection.sh_offset, names.data(), namesSection.sh_size)) {
        *error = "damaged section names";
        return false;
    }

    for (const ElfW(Shdr)& section : table) {
        // Keeps the name pointer inside the buffer. With an empty names section this skips every
        // entry, and the call succeeds with nothing found.
        if (section.sh_name >= namesSection.sh_size)
            continue;
        const char* name = names.data() + section.sh_name;
        bool isResources = strcmp(name, LIBRARY_RESOURCE_SECTION) == 0;
        bool isExports = strcmp(name, LIBRARY_EXPORT_SECTION) == 0;
        if (!isResources && !isExports)
            continue;
        if (section.sh_type == SHT_NOBITS || !inFile(section.sh_offset, section.sh_size, fileBytes)) {
            *error = std::string("section ") + name + " runs past the end of the file";
            return false;
        }
        std::vector<uint8_t> bytes(section.sh_size);
        if (!readAt(file.value, section.sh_offset, bytes.data(), bytes.size())) {
            *error = std::string("cannot read section ") + name;
            return false;
        }
        // An empty section still sets its flag, and if a name occurs twice the later section
        // replaces the earlier one.
        if (isResources) {
            sections->hasResources = true;
            sections->resources = std::move(bytes);
        } else {
            sections->hasExports = true;
            sections->exports.assign(bytes.begin(), bytes.end());
        }
    }
    return true;
}

}  // namespace platform
