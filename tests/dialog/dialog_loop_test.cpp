// The life of a modal dialog: its owner disabled while it runs, the
// WM_INITDIALOG answer and the first focus, ending from the procedure or
// when the input runs out, failures to open, and dialogs inside dialogs.
#include <gtest/gtest.h>

#include <platform/kernel.h>

#include "dialog/dialog_fixture.h"

namespace zqtest {
namespace {

using platform::clickOn;
using platform::keyPress;
using platform::ScriptedFrontEnd;

// An owner window for the length of a test. Declared ahead of the recorder and front end, it is
// destroyed after them.
struct HostWindow {
    HWND handle;
    HostWindow()
    {
        RECT outer{100, 100, 500, 400};
        RECT client{104, 126, 496, 396};
        handle = createHostWindow(&outer, &client);
    }
    ~HostWindow() { destroyHostWindow(handle); }
};

TEST(DialogLoop, TheOwnerIsDisabledWhileTheDialogRuns)
{
    HostWindow owner;
    RecordingProc proc;
    bool ownerEnabledInside = true;
    HWND parentInside = nullptr;
    proc.answer = [&](HWND dialog, UINT message, WPARAM w, LPARAM l) -> INT_PTR {
        if (message == WM_COMMAND) {
            // Sampled while a command is handled, since the owner's state can only be seen
            // disabled from inside the running dialog. The variable starts as true, so a command
            // that never arrived would fail the test.
            ownerEnabledInside = windowIsEnabled(owner.handle);
            parentInside = GetParent(dialog);
        }
        return RecordingProc::standardAnswer(dialog, message, w, l);
    };
    ScriptedFrontEnd frontEnd;
    EXPECT_EQ(runScripted(sampleDialog().bytes(), {clickOn(IDOK)}, frontEnd, owner.handle), IDOK);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_EQ(parentInside, owner.handle);
    EXPECT_TRUE(windowIsEnabled(owner.handle)) << "enabled again once the dialog ended";
}

TEST(DialogLoop, AnOwnerDisabledBeforeStaysDisabled)
{
    HostWindow owner;
    // Without this line the owner would be enabled again at the end, as in the test above; the
    // dialog has to restore the earlier state, not simply enable.
    EnableWindow(owner.handle, FALSE);
    RecordingProc proc;
    ScriptedFrontEnd frontEnd;
    EXPECT_EQ(runScripted(sampleDialog().bytes(), {clickOn(IDCANCEL)}, frontEnd, owner.handle), IDCANCEL);
    EXPECT_FALSE(windowIsEnabled(owner.handle));
}

TEST(DialogLoop, InitDialogOffersTheFirstTabStopAndItsAnswerDecidesTheFocus)
{
    struct Case {
        const char* what;
        TemplateBuilder dialog;
        INT_PTR answer;
        int offered;  // id of the control WM_INITDIALOG names, 0 for none
        int focused;  // id of the control focused after it, 0 for none
    };
    TemplateBuilder firstDisabled;
    // "&Alpha" is disabled and "&Beta" has no TABSTOP, so the search has to go on to 13.
    firstDisabled.button(RADIOBUTTON, 10, "&Alpha", 0, 0, 10, 10, GROUP | TABSTOP | DISABLED)
        .button(RADIOBUTTON, 11, "&Beta", 0, 10, 10, 10)
        .button(CHECKBOX, 13, "&Tick", 0, 20, 10, 10, GROUP | TABSTOP);
    TemplateBuilder onlyTexts;
    // The first text carries TABSTOP on purpose: the bit alone does not let a static control take
    // the focus.
    onlyTexts.label("one", 0, 0, 10, 10, GROUP | TABSTOP).label("two", 0, 10, 10, 10);
    const Case cases[] = {
        {"answer 1: the first tab stop takes the focus", sampleDialog(), 1, 10, 10},
        {"answer 0: no focus", sampleDialog(), 0, 10, 0},
        {"a disabled tab stop is passed over", firstDisabled, 1, 13, 13},
        {"static texts never take the focus", onlyTexts, 1, 0, 0},
    };
    for (const Case& c : cases) {
        RecordingProc proc;
        proc.answer = [&](HWND dialog, UINT message, WPARAM w, LPARAM l) -> INT_PTR {
            // Only WM_INITDIALOG gets the answer under test; other messages are handled as usual.
            return message == WM_INITDIALOG ? c.answer : RecordingProc::standardAnswer(dialog, message, w, l);
        };
        ScriptedFrontEnd frontEnd;
        runScripted(c.dialog.bytes(), {}, frontEnd);
        ASSERT_FALSE(proc.messages.empty()) << c.what;
        EXPECT_EQ(proc.messages[0].message, (UINT)WM_INITDIALOG) << c.what;
        ASSERT_EQ(frontEnd.runs().size(), 1u) << c.what;
        const auto& view = frontEnd.runs()[0].opened;
        // Stays 0 when no control has the focus, which matches the table's 0 for none.
        int focused = 0;
        for (const auto& control : view.controls) {
            if (control.focused)
                focused = control.id;
        }
        EXPECT_EQ(focused, c.focused) << c.what;
        // Compares only whether a control was offered. The handle is of no use once the dialog is
        // gone, so the next test checks which control it names.
        EXPECT_EQ(proc.messages[0].wordParam != 0, c.offered != 0) << c.what;
    }
}

TEST(DialogLoop, InitDialogNamesTheControlItOffers)
{
    RecordingProc proc;
    WPARAM offered = 0;
    HWND alpha = nullptr;
    proc.answer = [&](HWND dialog, UINT message, WPARAM w, LPARAM l) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            offered = w;
            // Looked up inside the procedure, because the id can be resolved only while the dialog
            // exists.
            alpha = GetDlgItem(dialog, 10);
        }
        return RecordingProc::standardAnswer(dialog, message, w, l);
    };
    ScriptedFrontEnd frontEnd;
    runScripted(sampleDialog().bytes(), {}, frontEnd);
    EXPECT_EQ(offered, (WPARAM)alpha);
}

TEST(DialogLoop, EndingWhileOpeningNeverShowsTheDialog)
{
    RecordingProc proc;
    proc.answer = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            EndDialog(dialog, 42);
        return 0;
    };
    ScriptedFrontEnd frontEnd;
    EXPECT_EQ(runScripted(sampleDialog().bytes(), {clickOn(IDOK)}, frontEnd), 42);
    EXPECT_TRUE(frontEnd.runs().empty()) << "the front end never saw it";
    EXPECT_EQ(proc.messages.size(), 1u);
}

TEST(DialogLoop, RunningOutOfInputEndsWithMinusOne)
{
    int windowsBefore = windowCount();
    RecordingProc proc;
    ScriptedFrontEnd frontEnd;
    // The standard answer does not end the dialog on a command from control 13, so after this one
    // click the script is used up and the loop stops with -1.
    EXPECT_EQ(runScripted(sampleDialog().bytes(), {clickOn(13)}, frontEnd), -1);
    ASSERT_EQ(frontEnd.runs().size(), 1u);
    EXPECT_TRUE(frontEnd.runs()[0].ranOut);
    EXPECT_TRUE(frontEnd.runs()[0].closed);
    EXPECT_EQ(frontEnd.runs()[0].steps.size(), 1u);
    EXPECT_EQ(windowCount(), windowsBefore) << "the dialog and its controls are destroyed";
    EXPECT_STREQ(lastDialogFailure(), "") << "a dialog that opened did not fail";
}

TEST(DialogLoop, WithoutAFrontEndEveryDialogEndsAtOnce)
{
    RecordingProc proc;
    std::vector<uint8_t> bytes = sampleDialog().bytes();
    // Called directly, since runScripted would install a front end. The test relies on earlier
    // scopes having cleared theirs.
    EXPECT_EQ(dialogBoxFromTemplate(bytes.data(), bytes.size(), nullptr, RecordingProc::proc), -1);
    EXPECT_EQ(proc.messages.size(), 1u) << "only WM_INITDIALOG";
}

TEST(DialogLoop, TheLastEndDialogWins)
{
    RecordingProc proc;
    proc.answer = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND) {
            // EndDialog only notes the result and returns, so the handler runs on and the second
            // call replaces 5 with 6.
            EndDialog(dialog, 5);
            EndDialog(dialog, 6);
        }
        return message == WM_INITDIALOG;
    };
    ScriptedFrontEnd frontEnd;
    // The second click would be a second step if it were delivered; the count of one below shows
    // that it was left in the script.
    EXPECT_EQ(runScripted(sampleDialog().bytes(), {clickOn(13), clickOn(IDOK)}, frontEnd), 6);
    EXPECT_EQ(frontEnd.runs()[0].steps.size(), 1u) << "the loop stops after the event that ended it";
}

TEST(DialogLoop, FailuresToOpenSayWhy)
{
    std::vector<uint8_t> bytes = sampleDialog().bytes();
    RECT outer{0, 0, 10, 10};
    // Created and destroyed at once to get a handle that was valid and no longer names a window.
    HWND gone = createHostWindow(&outer, &outer);
    destroyHostWindow(gone);

    RecordingProc proc;
    EXPECT_EQ(dialogBoxFromTemplate(bytes.data(), bytes.size(), gone, RecordingProc::proc), -1);
    // Each failure is matched by one telling word, so the rest of the message may be reworded
    // without breaking the test.
    EXPECT_NE(std::string(lastDialogFailure()).find("parent"), std::string::npos) << lastDialogFailure();
    EXPECT_EQ(dialogBoxFromTemplate(bytes.data(), bytes.size(), nullptr, nullptr), -1);
    EXPECT_NE(std::string(lastDialogFailure()).find("procedure"), std::string::npos) << lastDialogFailure();
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(16001), nullptr, RecordingProc::proc), -1);
    EXPECT_NE(std::string(lastDialogFailure()).find("#16001"), std::string::npos) << lastDialogFailure();
    // All three attempts fail before any window exists to send a message, so the procedure has
    // seen nothing.
    EXPECT_TRUE(proc.messages.empty());
    EXPECT_FALSE(EndDialog(nullptr, 1));
    EXPECT_FALSE(EndDialog(GetDesktopWindow(), 1)) << "only dialogs end";
}

// One recorder serves both dialogs, so the answer tells them apart by the message and by
// outerDialog. Clicking 13 opens the inner dialog, Enter presses its default button and returns
// IDOK, then the outer one goes on to its Cancel click.
TEST(DialogLoop, ADialogOpenedFromADialogDisablesItsOwnerDialog)
{
    std::vector<uint8_t> inner = TemplateBuilder("Inner").button(DEFPUSHBUTTON, 1, "OK", 0, 0, 20, 10).bytes();
    RecordingProc proc;
    INT_PTR innerResult = 0;
    HWND outerDialog = nullptr;
    bool outerEnabledDuringInner = true;
    bool outerEnabledAfterInner = false;
    proc.answer = [&](HWND dialog, UINT message, WPARAM w, LPARAM l) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(w) == 13) {
            outerDialog = dialog;
            // Runs the whole inner dialog before returning, nested in the outer one's handling of
            // its command. It uses the front end already installed; runScripted would clear that
            // on return and leave the outer loop without one.
            innerResult = dialogBoxFromTemplate(inner.data(), inner.size(), dialog, RecordingProc::proc);
            return 1;
        }
        // outerDialog is still null when the outer dialog gets its own WM_INITDIALOG, so this
        // catches only the inner one's.
        if (message == WM_INITDIALOG && outerDialog != nullptr)
            outerEnabledDuringInner = windowIsEnabled(outerDialog);
        // Only the outer script clicks Cancel, and it does so after the inner dialog has closed,
        // so this samples the state after re-enabling.
        if (message == WM_COMMAND && LOWORD(w) == IDCANCEL)
            outerEnabledAfterInner = windowIsEnabled(dialog);
        return RecordingProc::standardAnswer(dialog, message, w, l);
    };
    ScriptedFrontEnd frontEnd;
    // Scripts are used in the order in which dialogs open, so the outer one's must be added first.
    // The runs below are numbered the same way, with the inner dialog at index 1.
    frontEnd.addScript({clickOn(13), clickOn(IDCANCEL)});  // the outer dialog
    frontEnd.addScript({keyPress(platform::KEY_ENTER_PRESS)});  // the inner one
    FrontEndScope scope(frontEnd);
    std::vector<uint8_t> outer = sampleDialog().bytes();
    EXPECT_EQ(dialogBoxFromTemplate(outer.data(), outer.size(), nullptr, RecordingProc::proc), IDCANCEL);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_FALSE(outerEnabledDuringInner);
    EXPECT_TRUE(outerEnabledAfterInner);
    ASSERT_EQ(frontEnd.runs().size(), 2u);
    EXPECT_EQ(frontEnd.runs()[1].opened.caption, "Inner");
    EXPECT_EQ(frontEnd.runs()[0].steps.size(), 2u);
    EXPECT_EQ(frontEnd.runs()[1].steps.size(), 1u);
}

}  // namespace
}  // namespace zqtest
