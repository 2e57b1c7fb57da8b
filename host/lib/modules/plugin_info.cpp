// Decoding of the "PIMI" block.
#include "modules/plugin_info.h"

#include <cctype>

namespace zq {
namespace {

// Decodes fixed-offset fields of a raw block into a PluginInfo and matches file extensions against
// it. The size is checked once, before any field is read, and the helpers index without checks of
// their own. Kinds are upper-cased while parsing and the extension at lookup, so matching is plain
// string equality.
constexpr size_t NAME_OFFSET = 2;
constexpr size_t NAME_BYTES = 4;
constexpr size_t MAX_HEIGHT_OFFSET = 64;
constexpr size_t MAX_WIDTH_OFFSET = 66;
constexpr size_t KIND_OFFSETS[] = {76, 80};
constexpr size_t KIND_BYTES = 4;
// A count, not an index: the second kind fills bytes 80 to 83, so a block of exactly 84 bytes
// passes.
constexpr size_t LAST_BYTE_USED = 84;

uint16_t wordAt(const uint8_t* bytes, size_t offset)
{
    // Low byte first: 0x2C, 0x01 gives 0x012C, which is 300.
    return (uint16_t)(bytes[offset] | bytes[offset + 1] << 8);
}

// Four characters up to the first zero, without trailing blanks.
std::string kindAt(const uint8_t* bytes, size_t offset)
{
    std::string kind;
    for (size_t i = 0; i < KIND_BYTES && bytes[offset + i] != 0; ++i)
        kind += (char)std::toupper(bytes[offset + i]);
    // "BMP " becomes "BMP"; four blanks become an empty string, which parsePluginInfo drops.
    while (!kind.empty() && kind.back() == ' ')
        kind.pop_back();
    return kind;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = (char)std::toupper((unsigned char)c);
    return text;
}

}  // namespace

bool PluginInfo::handlesExtension(const std::string& extension) const
{
    std::string wanted = upper(!extension.empty() && extension[0] == '.' ? extension.substr(1) : extension);
    for (const std::string& kind : kinds)
        if (kind == wanted)
            return true;
    return false;
}

std::optional<PluginInfo> parsePluginInfo(const uint8_t* bytes, size_t count)
{
    if (!bytes || count < LAST_BYTE_USED)
        return std::nullopt;
    PluginInfo info;
    info.version = wordAt(bytes, 0);
    // A name filling all four bytes has no terminator, so the bound ends it.
    for (size_t i = 0; i < NAME_BYTES && bytes[NAME_OFFSET + i] != 0; ++i)
        info.formatName += (char)bytes[NAME_OFFSET + i];
    if (info.formatName.empty())
        return std::nullopt;
    info.maxHeight = wordAt(bytes, MAX_HEIGHT_OFFSET);
    info.maxWidth = wordAt(bytes, MAX_WIDTH_OFFSET);
    for (size_t offset : KIND_OFFSETS) {
        std::string kind = kindAt(bytes, offset);
        if (!kind.empty())
            info.kinds.push_back(kind);
    }
    return info;
}

}  // namespace zq
