// Fixtures for the module's dialogs: the statically linked module given an
// instance over its own resources (so its dialogs open from them), a host
// window, the options dialog's control states in a few words, palettes
// that save planning reduces to a chosen number of entries, and a bare
// dialog template for placing windows.
#ifndef TESTS_UI_UI_FIXTURE_H
#define TESTS_UI_UI_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include <platform/library_control.h>
#include <platform/scripted_frontend.h>
#include <platform/window_control.h>

#include <zqi/plugin.h>

namespace zqtest {

// The linked module loaded over its linked resources: its LibMain stores
// the instance in moduleInstance. Freed with the object.
class ModuleScope {
public:
    ModuleScope();
    ~ModuleScope();
    HINSTANCE instance() const { return instance_; }

private:
    HINSTANCE instance_;
};

class HostWindow {
public:
    HostWindow(RECT outer, RECT client);
    ~HostWindow();
    HWND handle() const { return handle_; }

private:
    HWND handle_;
};

// Dialogs opened while it lives run on the front end.
class FrontEndScope {
public:
    explicit FrontEndScope(platform::DialogFrontEnd& frontEnd) { platform::setDialogFrontEnd(&frontEnd); }
    ~FrontEndScope() { platform::setDialogFrontEnd(nullptr); }
};

// The options dialog's seven choices in order: "win", "os2", "1", "4", "8",
// "24", "rle", each followed by '*' when selected or ticked and by '~' when
// disabled, separated by blanks: "win* os2 1~ 4 8* 24~ rle".
std::string optionStates(const platform::DialogView& view);
// The first control of the view with the id, null when there is none.
const platform::ControlView* controlIn(const platform::DialogView& view, int id);

// An indexed palette whose colour table save planning makes `entries`
// long (2 to 256): black at 0, white at 1, other colours up to entries-1,
// black fill after them.
void setIndexedPalette(FormatParams& params, int entries);

// A template without controls, caption or font (8 by 16 pixels per 4 by 8
// units) in a modal frame: widthUnits × heightUnits gives a window of
// 2 × widthUnits + 8 by 2 × heightUnits + 8 pixels.
std::vector<uint8_t> bareDialogTemplate(int16_t widthUnits, int16_t heightUnits);

}  // namespace zqtest

#endif  // TESTS_UI_UI_FIXTURE_H
