// Reader of compiled dialog templates, both forms the resource compiler
// emits. Words are little-endian; strings are UTF-16, zero-terminated; a
// "name or ordinal" is 0x0000 (none), 0xFFFF followed by a 16-bit ordinal,
// or a string.
//
//   DLGTEMPLATE                          DLGTEMPLATEEX
//   0  style u32                         0  version u16 = 1, signature u16 = 0xFFFF
//   4  extended style u32                4  help id u32
//   8  item count u16                    8  extended style u32
//   10 x, y, cx, cy i16                  12 style u32
//   18 menu, class: name or ordinal      16 item count u16
//      caption: string                   18 x, y, cx, cy i16
//      DS_SETFONT: point size u16,       26 menu, class, caption as on the left
//        face name string                   DS_SETFONT: point size u16, weight u16,
//                                             italic u8, charset u8, face name
//   items, each at a multiple of 4 from the start of the template:
//   style u32                            help id u32
//   extended style u32                   extended style u32
//   x, y, cx, cy i16                     style u32
//   id u16                               x, y, cx, cy i16
//   class: name or ordinal               id u32
//   text: name or ordinal                class, text as on the left
//   creation data: u16 n, then n-2 more  creation data: u16 n, then n bytes
//     bytes when n is non-zero
//
// Every read is checked against the end of the bytes: a template that ends
// early is refused, never read past.
#include "dialog_template.h"

namespace platform::detail {
namespace {

constexpr uint32_t DIALOG_SETFONT_STYLE = 0x40u;

class Cursor {
public:
    Cursor(const uint8_t* bytes, size_t byteCount) : bytes_(bytes), end_(byteCount) {}

    bool failed() const { return failed_; }

    uint8_t byte()
    {
        if (!need(1))
            return 0;
        return bytes_[at_++];
    }

    uint16_t word()
    {
        if (!need(2))
            return 0;
        uint16_t value = (uint16_t)(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return value;
    }

    uint32_t dword()
    {
        uint32_t low = word();
        uint32_t high = word();
        return low | (high << 16);
    }

    int16_t signedWord() { return (int16_t)word(); }

    void skip(size_t count)
    {
        if (need(count))
            at_ += count;
    }

    void alignTo4()
    {
        size_t padding = (4 - at_ % 4) % 4;
        if (at_ + padding <= end_)
            at_ += padding;
        else
            at_ = end_;  // the last item may end the bytes without padding
    }

    bool atEnd() const { return at_ >= end_; }

    // A zero-terminated UTF-16 string, as UTF-8.
    std::string string()
    {
        std::string text;
        while (!failed_) {
            uint32_t unit = word();
            if (failed_ || unit == 0)
                break;
            if (unit >= 0xD800 && unit < 0xDC00) {
                uint32_t low = word();
                if (failed_)
                    break;
                if (low == 0) {
                    appendUtf8(&text, 0xFFFD);
                    break;
                }
                if (low >= 0xDC00 && low < 0xE000)
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                else
                    unit = 0xFFFD;
            } else if (unit >= 0xDC00 && unit < 0xE000) {
                unit = 0xFFFD;
            }
            appendUtf8(&text, unit);
        }
        return text;
    }

    // A name or an ordinal; *ordinal is 0 for none and for a name.
    std::string nameOrOrdinal(uint16_t* ordinal, bool* present)
    {
        *ordinal = 0;
        *present = false;
        uint16_t first = peekWord();
        if (failed_)
            return {};
        if (first == 0x0000) {
            word();
            return {};
        }
        *present = true;
        if (first == 0xFFFF) {
            word();
            *ordinal = word();
            return {};
        }
        return string();
    }

private:
    bool need(size_t count)
    {
        if (failed_ || end_ - at_ < count) {
            failed_ = true;
            return false;
        }
        return true;
    }

    uint16_t peekWord()
    {
        if (!need(2))
            return 0;
        return (uint16_t)(bytes_[at_] | (bytes_[at_ + 1] << 8));
    }

    static void appendUtf8(std::string* text, uint32_t code)
    {
        if (code < 0x80) {
            text->push_back((char)code);
        } else if (code < 0x800) {
            text->push_back((char)(0xC0 | (code >> 6)));
            text->push_back((char)(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            text->push_back((char)(0xE0 | (code >> 12)));
            text->push_back((char)(0x80 | ((code >> 6) & 0x3F)));
            text->push_back((char)(0x80 | (code & 0x3F)));
        } else {
            text->push_back((char)(0xF0 | (code >> 18)));
            text->push_back((char)(0x80 | ((code >> 12) & 0x3F)));
            text->push_back((char)(0x80 | ((code >> 6) & 0x3F)));
            text->push_back((char)(0x80 | (code & 0x3F)));
        }
    }

    const uint8_t* bytes_;
    size_t end_;
    size_t at_ = 0;
    bool failed_ = false;
};

bool readItem(Cursor& cursor, bool extended, ItemTemplate* item)
{
    cursor.alignTo4();
    if (extended) {
        cursor.dword();  // help id
        item->extendedStyle = cursor.dword();
        item->style = cursor.dword();
    } else {
        item->style = cursor.dword();
        item->extendedStyle = cursor.dword();
    }
    item->x = cursor.signedWord();
    item->y = cursor.signedWord();
    item->width = cursor.signedWord();
    item->height = cursor.signedWord();
    // Ids are 16-bit on the platform's controls: -1 and 0xFFFF are one id.
    item->id = extended ? (int16_t)(uint16_t)cursor.dword() : cursor.signedWord();

    uint16_t ordinal = 0;
    bool present = false;
    item->className = cursor.nameOrOrdinal(&ordinal, &present);
    item->classAtom = ordinal;
    item->text = cursor.nameOrOrdinal(&ordinal, &present);

    uint16_t creationBytes = cursor.word();
    if (extended)
        cursor.skip(creationBytes);
    else if (creationBytes >= 2)
        cursor.skip(creationBytes - 2u);
    return !cursor.failed();
}

}  // namespace

bool parseDialogTemplate(const uint8_t* bytes, size_t byteCount, DialogTemplate* dialog, std::string* error)
{
    *dialog = DialogTemplate{};
    if (bytes == nullptr) {
        *error = "no template bytes";
        return false;
    }
    Cursor cursor(bytes, byteCount);
    uint16_t first = cursor.word();
    uint16_t second = cursor.word();
    dialog->extended = first == 1 && second == 0xFFFF;
    if (dialog->extended) {
        cursor.dword();  // help id
        dialog->extendedStyle = cursor.dword();
        dialog->style = cursor.dword();
    } else {
        dialog->style = first | ((uint32_t)second << 16);
        dialog->extendedStyle = cursor.dword();
    }
    uint16_t itemCount = cursor.word();
    dialog->x = cursor.signedWord();
    dialog->y = cursor.signedWord();
    dialog->width = cursor.signedWord();
    dialog->height = cursor.signedWord();

    uint16_t ordinal = 0;
    bool present = false;
    cursor.nameOrOrdinal(&ordinal, &present);
    if (present && !cursor.failed()) {
        *error = "the template names a menu; the stand-in's dialogs have none";
        return false;
    }
    cursor.nameOrOrdinal(&ordinal, &present);
    if (present && !cursor.failed()) {
        *error = "the template names a window class of its own";
        return false;
    }
    dialog->caption = cursor.string();
    if (dialog->style & DIALOG_SETFONT_STYLE) {
        dialog->hasFont = true;
        dialog->pointSize = cursor.word();
        if (dialog->extended) {
            cursor.word();  // weight
            cursor.byte();  // italic
            cursor.byte();  // character set
        }
        dialog->faceName = cursor.string();
    }
    if (cursor.failed()) {
        *error = "the template ends inside its header";
        return false;
    }

    dialog->items.reserve(itemCount);
    for (uint16_t index = 0; index < itemCount; ++index) {
        ItemTemplate item;
        if (!readItem(cursor, dialog->extended, &item)) {
            *error = "the template ends inside control " + std::to_string(index + 1) + " of " +
                     std::to_string(itemCount);
            return false;
        }
        dialog->items.push_back(std::move(item));
    }
    return true;
}

}  // namespace platform::detail
