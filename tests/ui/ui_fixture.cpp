/*
 * Gives dialog tests scoped resources, readable dialog state and generated input data. The module
 * and host window are acquired in constructors and released in destructors, so their lifetime
 * follows the test's scope. Control states are looked up by id in a view and joined into one
 * string that a test can compare whole.
 */
#include "ui/ui_fixture.h"

#include "resources/resource_ids.h"
#include "support/linked_module.h"

namespace zqtest {

ModuleScope::ModuleScope() : instance_(loadLinkedModule()) {}

ModuleScope::~ModuleScope()
{
    if (instance_ != nullptr)
        FreeLibrary(instance_);
}

HostWindow::HostWindow(RECT outer, RECT client) : handle_(createHostWindow(&outer, &client)) {}

HostWindow::~HostWindow()
{
    destroyHostWindow(handle_);
}

// The result points into view.controls, so it is usable only while the view lives and its controls
// stay unchanged.
const platform::ControlView* controlIn(const platform::DialogView& view, int id)
{
    for (const platform::ControlView& control : view.controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

std::string optionStates(const platform::DialogView& view)
{
    struct Name {
        int id;
        const char* name;
    };
    const Name names[] = {{ID_WINDOWS, "win"}, {ID_OS2, "os2"},    {ID_DEPTH1, "1"},      {ID_DEPTH4, "4"},
                          {ID_DEPTH8, "8"},    {ID_DEPTH24, "24"}, {ID_COMPRESS, "rle"}};
    std::string text;
    for (const Name& name : names) {
        const platform::ControlView* control = controlIn(view, name.id);
        if (!text.empty())
            text += ' ';
        // A missing control has no state to read, so it shows as its name and '?', such as "rle?",
        // without the other marks.
        if (control == nullptr) {
            text += std::string(name.name) + "?";
            continue;
        }
        text += name.name;
        if (control->checked)
            text += '*';
        if (!control->enabled)
            text += '~';
    }
    return text;
}

void setIndexedPalette(FormatParams& params, int entries)
{
    for (int i = 0; i < 256; ++i) {
        uint8_t red = 0, green = 0, blue = 0;  // the black fill
        if (i == 1) {
            // With entries = 5, indexes 2 to 4 become (2, 40, 80) to (4, 40, 80), distinct through
            // red; 5 to 255 stay black.
            red = green = blue = 255;
        } else if (i >= 2 && i < entries) {
            red = (uint8_t)i;
            green = 40;
            blue = 80;
        }
        params.paletteRed[i] = red;
        params.paletteGreen[i] = green;
        params.paletteBlue[i] = blue;
    }
}

std::vector<uint8_t> bareDialogTemplate(int16_t widthUnits, int16_t heightUnits)
{
    // Appends little-endian, so the two style words 0x0080 and 0x8000 become the bytes 80 00 00
    // 80, the 32-bit value 0x80000080.
    auto word = [](std::vector<uint8_t>& out, uint16_t value) {
        out.push_back((uint8_t)(value & 0xFF));
        out.push_back((uint8_t)(value >> 8));
    };
    std::vector<uint8_t> bytes;
    word(bytes, 0x0080);  // style, low word: DS_MODALFRAME
    word(bytes, 0x8000);  // style, high word: WS_POPUP
    word(bytes, 0);       // extended style
    word(bytes, 0);
    word(bytes, 0);       // no controls
    word(bytes, 0);       // x
    word(bytes, 0);       // y
    word(bytes, (uint16_t)widthUnits);
    word(bytes, (uint16_t)heightUnits);
    word(bytes, 0);       // no menu
    word(bytes, 0);       // the predefined dialog class
    // The template ends here at 24 bytes: without DS_SETFONT in the style, no font fields follow
    // the caption.
    word(bytes, 0);       // an empty caption
    return bytes;
}

}  // namespace zqtest
