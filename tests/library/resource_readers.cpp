// Version block and dialog template readers for the tests. Layouts, all
// little-endian, UTF-16 strings ending in a 0 unit:
//
//   version node: u16 length (all of the node) | u16 valueLength | u16 type (1 text, 0 binary)
//                 key | pad to 4 | value (valueLength units of 2 bytes for
//                 text, bytes for binary) | pad to 4 | child nodes up to length
//   dialog:       u32 style | u32 extendedStyle | u16 controlCount | i16 x, y, width, height
//                 menu | class | caption (each 0: none, 0xFFFF n: number, or a string)
//                 with DS_SETFONT: u16 pointSize | font name
//   each control, from a 4-byte boundary:
//                 u32 style | u32 extendedStyle | i16 x, y, width, height | u16 id
//                 class (0xFFFF atom, or a string) | text (0xFFFF n, or a string)
//                 u16 extra bytes | the extra bytes
#include "resource_readers.h"

#include <algorithm>
#include <stdexcept>

namespace zqtest {
namespace {

constexpr uint32_t DS_SETFONT = 0x40;

class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes, size_t start, size_t end) : bytes_(&bytes), at_(start), end_(end)
    {
        if (end > bytes.size() || start > end)
            throw std::runtime_error("range past the resource's end");
    }

    size_t at() const { return at_; }
    size_t end() const { return end_; }

    uint16_t u16()
    {
        need(2);
        uint16_t value = (uint16_t)((*bytes_)[at_] | (*bytes_)[at_ + 1] << 8);
        at_ += 2;
        return value;
    }
    uint32_t u32()
    {
        uint32_t low = u16();
        return low | (uint32_t)u16() << 16;
    }
    int i16() { return (int16_t)u16(); }

    // A string of UTF-16 units up to its 0, kept as bytes (the texts are ASCII).
    std::string text()
    {
        std::string chars;
        for (uint16_t unit = u16(); unit != 0; unit = u16())
            chars.push_back(unit < 0x80 ? (char)unit : '?');
        return chars;
    }
    std::vector<uint8_t> take(size_t count)
    {
        need(count);
        std::vector<uint8_t> taken(bytes_->begin() + (ptrdiff_t)at_, bytes_->begin() + (ptrdiff_t)(at_ + count));
        at_ += count;
        return taken;
    }
    void alignTo4() { at_ = std::min(end_, (at_ + 3) & ~(size_t)3); }  // trailing padding may be cut

private:
    void need(size_t count) const
    {
        if (end_ - at_ < count)
            throw std::runtime_error("field past the end at byte " + std::to_string(at_));
    }

    const std::vector<uint8_t>* bytes_;
    size_t at_;
    size_t end_;
};

size_t alignTo4(size_t offset)
{
    return (offset + 3) & ~(size_t)3;
}

VersionNode readVersionNode(const std::vector<uint8_t>& bytes, size_t start, size_t limit, size_t* lengthOut)
{
    Reader header(bytes, start, limit);
    uint16_t length = header.u16();
    *lengthOut = length;
    if (length < 6 || length > limit - start)
        throw std::runtime_error("version node at byte " + std::to_string(start) + " has a bad length");
    Reader node(bytes, start + 6, start + length);
    uint16_t valueLength = header.u16();
    uint16_t type = header.u16();
    VersionNode result;
    result.key = node.text();
    node.alignTo4();
    result.isText = type == 1;
    std::vector<uint8_t> value = node.take(result.isText ? valueLength * 2u : valueLength);
    if (result.isText) {
        for (size_t i = 0; i + 1 < value.size(); i += 2) {
            uint16_t unit = (uint16_t)(value[i] | value[i + 1] << 8);
            if (unit == 0)
                break;
            result.text.push_back(unit < 0x80 ? (char)unit : '?');
        }
    }
    result.value = std::move(value);
    node.alignTo4();
    for (size_t childAt = node.at(); childAt < node.end();) {
        size_t childLength = 0;
        result.children.push_back(readVersionNode(bytes, childAt, node.end(), &childLength));
        childAt = alignTo4(childAt + childLength);
    }
    return result;
}

// A menu, class or caption field: nothing, a number, or a string.
std::string readNameOrNumber(Reader* reader, uint16_t* number)
{
    *number = 0;
    Reader peek = *reader;
    uint16_t first = peek.u16();
    if (first == 0xFFFF) {
        reader->u16();
        *number = reader->u16();
        return {};
    }
    return reader->text();
}

}  // namespace

std::optional<std::vector<uint8_t>> resourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type)
{
    HRSRC found = FindResource(module, name, type);
    if (found == nullptr)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const uint8_t* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    DWORD size = SizeofResource(module, found);
    if (bytes == nullptr)
        return std::nullopt;
    return std::vector<uint8_t>(bytes, bytes + size);
}

VersionNode parseVersionBlock(const std::vector<uint8_t>& bytes)
{
    size_t length = 0;
    return readVersionNode(bytes, 0, bytes.size(), &length);
}

DialogTemplate parseDialogTemplate(const std::vector<uint8_t>& bytes)
{
    Reader reader(bytes, 0, bytes.size());
    DialogTemplate dialog;
    dialog.style = reader.u32();
    dialog.extendedStyle = reader.u32();
    uint16_t controlCount = reader.u16();
    dialog.x = reader.i16();
    dialog.y = reader.i16();
    dialog.width = reader.i16();
    dialog.height = reader.i16();
    uint16_t number = 0;
    readNameOrNumber(&reader, &number);  // menu
    readNameOrNumber(&reader, &number);  // window class
    dialog.caption = reader.text();
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = reader.u16();
        dialog.fontName = reader.text();
    }
    for (uint16_t i = 0; i < controlCount; ++i) {
        reader.alignTo4();
        DialogControl control;
        control.style = reader.u32();
        control.extendedStyle = reader.u32();
        control.x = reader.i16();
        control.y = reader.i16();
        control.width = reader.i16();
        control.height = reader.i16();
        control.id = reader.i16();
        control.className = readNameOrNumber(&reader, &control.classAtom);
        control.text = readNameOrNumber(&reader, &number);
        uint16_t extraBytes = reader.u16();
        reader.take(extraBytes);
        dialog.controls.push_back(control);
    }
    return dialog;
}

}  // namespace zqtest
