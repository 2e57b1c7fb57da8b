// Readers for the compiled forms of two resources, written from their
// published layouts so that tests check the module's bytes independently
// of the stand-in: the version block (VS_VERSIONINFO) and the dialog
// template (DLGTEMPLATE with DLGITEMTEMPLATE entries, 32-bit form).
#ifndef TESTS_LIBRARY_RESOURCE_READERS_H
#define TESTS_LIBRARY_RESOURCE_READERS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <platform/kernel.h>

namespace zqtest {

// A resource's bytes through FindResource, LoadResource, LockResource and
// SizeofResource; nothing when it is not found.
std::optional<std::vector<uint8_t>> resourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type);

// One node of a version block: a key, its value and the nodes inside it.
struct VersionNode {
    std::string key;
    bool isText = false;
    std::vector<uint8_t> value;  // binary values as stored
    std::string text;            // text values without their terminating 0
    std::vector<VersionNode> children;
};

// Throws std::runtime_error where a length does not fit the bytes.
VersionNode parseVersionBlock(const std::vector<uint8_t>& bytes);

struct DialogControl {
    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int id = 0;                   // sign-extended: 0xFFFF reads as -1
    uint16_t classAtom = 0;       // 0 when the class is named by a string
    std::string className;
    std::string text;
};

struct DialogTemplate {
    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string caption;
    int pointSize = 0;            // when the style has DS_SETFONT
    std::string fontName;
    std::vector<DialogControl> controls;
};

// Throws std::runtime_error where the template runs past its bytes.
DialogTemplate parseDialogTemplate(const std::vector<uint8_t>& bytes);

}  // namespace zqtest

#endif  // TESTS_LIBRARY_RESOURCE_READERS_H
