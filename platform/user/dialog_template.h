// The compiled dialog template, read into plain records: the dialog's
// styles, place, size, caption and font, and one record per control.
#ifndef PLATFORM_USER_DIALOG_TEMPLATE_H
#define PLATFORM_USER_DIALOG_TEMPLATE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

// Atoms of the predefined control classes, as templates name them.
constexpr uint16_t CLASS_BUTTON = 0x0080;
constexpr uint16_t CLASS_STATIC = 0x0082;

struct ItemTemplate {
    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;  // dialog units
    int id = -1;                 // 16-bit in DLGTEMPLATE items, sign-extended
    uint16_t classAtom = 0;      // the class's atom, 0 when it is named by a string
    std::string className;       // the class's name when it is named by a string
    std::string text;            // UTF-8; empty when the template gives an ordinal
};

struct DialogTemplate {
    bool extended = false;       // DLGTEMPLATEEX
    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;  // dialog units
    std::string caption;         // UTF-8
    bool hasFont = false;
    uint16_t pointSize = 0;
    std::string faceName;
    std::vector<ItemTemplate> items;
};

// Reads the template in bytes[0, byteCount). False, with the reason in
// *error, when the bytes end early or the template names a menu or a
// window class of its own, which the stand-in does not have.
bool parseDialogTemplate(const uint8_t* bytes, size_t byteCount, DialogTemplate* dialog, std::string* error);

}  // namespace platform::detail

#endif  // PLATFORM_USER_DIALOG_TEMPLATE_H
