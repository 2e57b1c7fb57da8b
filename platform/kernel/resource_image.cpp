// Reading a compiled resource file image. Layout, all little-endian, every
// entry starting on a 4-byte boundary:
//
//   u32 dataBytes | u32 headerBytes
//   type: u16 0xFFFF, u16 number   or  UTF-16 string ending in a 0 unit
//   name: the same
//   padding to a 4-byte boundary
//   u32 dataVersion | u16 memoryFlags | u16 language | u32 version | u32 characteristics
//   (headerBytes end here)  data, dataBytes long  | padding to a 4-byte boundary
//
// The image opens with an empty entry (no data, type 0, name 0) that marks
// the 32-bit format; it names no resource and is left out of the index.
#include "resource_image.h"

#include <string.h>

#include "platform/types.h"

namespace platform {
namespace {

constexpr size_t ENTRY_PREFIX_BYTES = 8;   // dataBytes and headerBytes
constexpr size_t ENTRY_FIXED_BYTES = 16;   // the fields after the name

uint32_t readU32(const uint8_t* bytes)
{
    return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 |
           (uint32_t)bytes[3] << 24;
}

uint16_t readU16(const uint8_t* bytes)
{
    return (uint16_t)(bytes[0] | bytes[1] << 8);
}

size_t alignTo4(size_t offset)
{
    return (offset + 3) & ~(size_t)3;
}

// Reads a type or name at *offset, which must stay below end.
bool readKey(const uint8_t* image, size_t* offset, size_t end, ResourceKey* key)
{
    if (end - *offset < 2)
        return false;
    uint16_t first = readU16(image + *offset);
    if (first == 0xFFFF) {
        if (end - *offset < 4)
            return false;
        key->isNumber = true;
        key->number = readU16(image + *offset + 2);
        *offset += 4;
        return true;
    }
    key->isNumber = false;
    key->text.clear();
    for (;;) {
        if (end - *offset < 2)
            return false;
        uint16_t unit = readU16(image + *offset);
        *offset += 2;
        if (unit == 0)
            return true;
        key->text.push_back((char16_t)unit);
    }
}

char16_t foldAscii(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') ? (char16_t)(unit - u'a' + u'A') : unit;
}

}  // namespace

bool indexResourceImage(const uint8_t* image, size_t imageBytes, std::vector<ResourceEntry>* entries,
                        std::string* error)
{
    entries->clear();
    size_t offset = 0;
    while (offset < imageBytes) {
        size_t start = offset;
        if (imageBytes - start < ENTRY_PREFIX_BYTES) {
            *error = "resource entry at byte " + std::to_string(start) + " is cut short";
            return false;
        }
        uint32_t dataBytes = readU32(image + start);
        uint32_t headerBytes = readU32(image + start + 4);
        if (headerBytes < ENTRY_PREFIX_BYTES || headerBytes > imageBytes - start ||
            dataBytes > imageBytes - start - headerBytes) {
            *error = "resource entry at byte " + std::to_string(start) + " runs past the end";
            return false;
        }
        size_t headerEnd = start + headerBytes;
        ResourceEntry entry;
        size_t cursor = start + ENTRY_PREFIX_BYTES;
        bool keysRead = readKey(image, &cursor, headerEnd, &entry.type) &&
                        readKey(image, &cursor, headerEnd, &entry.name);
        cursor = alignTo4(cursor);
        if (!keysRead || cursor > headerEnd || headerEnd - cursor < ENTRY_FIXED_BYTES) {
            *error = "resource entry at byte " + std::to_string(start) + " has a damaged header";
            return false;
        }
        entry.memoryFlags = readU16(image + cursor + 4);
        entry.language = readU16(image + cursor + 6);
        entry.dataOffset = headerEnd;
        entry.dataBytes = dataBytes;
        bool isFormatMarker = entry.type.isNumber && entry.type.number == 0 && dataBytes == 0;
        if (!isFormatMarker)
            entries->push_back(std::move(entry));
        // The padding after the last entry may be missing.
        offset = alignTo4(headerEnd + dataBytes);
    }
    return true;
}

bool resourceKeyMatches(const ResourceKey& key, const char* wanted)
{
    if (IS_INTRESOURCE(wanted))
        return key.isNumber && key.number == (uint16_t)(uintptr_t)wanted;
    if (wanted[0] == '#') {
        uint32_t number = 0;
        const char* digit = wanted + 1;
        if (*digit == '\0')
            return false;
        for (; *digit != '\0'; ++digit) {
            if (*digit < '0' || *digit > '9')
                return false;
            number = number * 10 + (uint32_t)(*digit - '0');
            if (number > 0xFFFF)
                return false;
        }
        return key.isNumber && key.number == number;
    }
    if (key.isNumber)
        return false;
    size_t length = strlen(wanted);
    if (length != key.text.size())
        return false;
    // Callers' strings are single bytes; each stands for the code unit of
    // the same value, which is exact for ASCII names such as "PIMI".
    for (size_t i = 0; i < length; ++i) {
        if (foldAscii((char16_t)(unsigned char)wanted[i]) != foldAscii(key.text[i]))
            return false;
    }
    return true;
}

}  // namespace platform
