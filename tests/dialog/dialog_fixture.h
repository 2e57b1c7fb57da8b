// Fixtures for the dialog manager's tests: compiled dialog templates built
// byte by byte, a dialog procedure that records every message it gets and
// answers as the test says, and a scope that runs dialogs on a front end.
#ifndef TESTS_DIALOG_DIALOG_FIXTURE_H
#define TESTS_DIALOG_DIALOG_FIXTURE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <platform/scripted_frontend.h>
#include <platform/window_control.h>

namespace zqtest {

// Style bits with the platform's values.
constexpr uint32_t POPUP = 0x80000000u;
constexpr uint32_t CHILD = 0x40000000u;
constexpr uint32_t VISIBLE = 0x10000000u;
constexpr uint32_t DISABLED = 0x08000000u;
constexpr uint32_t CAPTION = 0x00C00000u;
constexpr uint32_t GROUP = 0x00020000u;
constexpr uint32_t TABSTOP = 0x00010000u;
constexpr uint32_t MODALFRAME = 0x80u;
constexpr uint32_t SETFONT = 0x40u;
constexpr uint32_t PUSHBUTTON = 0, DEFPUSHBUTTON = 1, CHECKBOX = 2, AUTOCHECKBOX = 3, RADIOBUTTON = 4,
                   AUTO3STATE = 6, GROUPBOX = 7, AUTORADIOBUTTON = 9;
constexpr uint32_t SS_LEFT = 0, SS_CENTER = 1;
constexpr uint16_t BUTTON_ATOM = 0x0080, STATIC_ATOM = 0x0082;

struct ItemSpec {
    uint16_t classAtom = BUTTON_ATOM;  // 0: named by className
    std::string className;
    uint32_t style = CHILD | VISIBLE;
    int id = -1;
    std::string text;                  // UTF-8
    int16_t x = 0, y = 0, width = 10, height = 10;
};

// A compiled dialog template, DLGTEMPLATE or DLGTEMPLATEEX.
class TemplateBuilder {
public:
    explicit TemplateBuilder(std::string caption = "Sample", int16_t width = 100, int16_t height = 80);

    TemplateBuilder& extended(bool on = true);
    TemplateBuilder& style(uint32_t dialogStyle);   // SETFONT is added when a font is set
    TemplateBuilder& font(uint16_t points, std::string face);
    TemplateBuilder& noFont();
    TemplateBuilder& at(int16_t x, int16_t y);
    TemplateBuilder& add(ItemSpec item);
    // Shorthands: a button of the given kind, a static text.
    TemplateBuilder& button(uint32_t kind, int id, std::string text, int16_t x, int16_t y, int16_t width,
                            int16_t height, uint32_t extraStyle = 0);
    TemplateBuilder& label(std::string text, int16_t x, int16_t y, int16_t width, int16_t height,
                           uint32_t extraStyle = 0);
    std::vector<uint8_t> bytes() const;

private:
    bool extended_ = false;
    uint32_t style_ = POPUP | CAPTION | MODALFRAME;
    int16_t x_ = 0, y_ = 0, width_, height_;
    std::string caption_;
    bool hasFont_ = true;
    uint16_t points_ = 8;
    std::string face_ = "Helv";
    std::vector<ItemSpec> items_;
};

// The dialog used by most tests, in dialog units, 8-point font (6 by 13
// pixels per 4 by 8 units):
//   group box "&Kind"                         -1   group
//   radio "&Alpha" 10 (group, tab stop), "&Beta" 11, "&Gamma" 12   manual
//   check box "&Tick" 13                            manual, group, tab stop
//   static "&Label"                           -1   group
//   default push button "OK" 1, push button "Cancel" 2, each group, tab stop
TemplateBuilder sampleDialog();

struct Message {
    UINT message;
    WPARAM wordParam;
    LPARAM longParam;
};

// The procedure every test dialog runs with. It records each message and
// hands it to the test's answer; without one it returns 1 to WM_INITDIALOG
// and ends the dialog with the id of IDOK and IDCANCEL commands.
class RecordingProc {
public:
    RecordingProc();
    ~RecordingProc();
    std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> answer;
    std::vector<Message> messages;
    HWND dialog = nullptr;
    // Commands the dialog got, by control id.
    std::vector<int> commands() const;
    static INT_PTR CALLBACK proc(HWND dialog, UINT message, WPARAM wordParam, LPARAM longParam);
    static INT_PTR standardAnswer(HWND dialog, UINT message, WPARAM wordParam, LPARAM longParam);
};

// Dialogs opened while it lives run on the given front end.
class FrontEndScope {
public:
    explicit FrontEndScope(platform::DialogFrontEnd& frontEnd);
    ~FrontEndScope();
};

// Runs the template over the parent with the recording procedure and a
// script; returns DialogBox's value.
INT_PTR runScripted(const std::vector<uint8_t>& bytes, std::vector<platform::InputEvent> events,
                    platform::ScriptedFrontEnd& frontEnd, HWND parent = nullptr);

const platform::ControlView* controlIn(const platform::DialogView& view, int id);

}  // namespace zqtest

#endif  // TESTS_DIALOG_DIALOG_FIXTURE_H
