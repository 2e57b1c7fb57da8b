// Input turned into messages: keys, mnemonics, focus moves, clicks on
// controls and at points, and what a disabled control gets (nothing).
#include <gtest/gtest.h>

#include "dialog/dialog_fixture.h"

namespace zqtest {
namespace {

using platform::clickAt;
using platform::clickOn;
using platform::DialogView;
using platform::InputEvent;
using platform::InputOutcome;
using platform::keyPress;
using platform::ScriptedFrontEnd;

// Drives the sample dialog, or a variant built in a test, with scripted input and checks what the
// dialog procedure and the front end saw. A test sets up a RecordingProc, gives it an answer where
// the test needs one, and passes template bytes and events to runScripted. Afterwards it reads
// proc.messages or proc.commands() for what reached the procedure, and frontEnd.runs() for the
// outcome of an event and the view after it. The recorder is not an argument of runScripted, so it
// has to exist before the run starts.
const InputEvent ENTER = keyPress(platform::KEY_ENTER_PRESS);
const InputEvent ESCAPE = keyPress(platform::KEY_ESCAPE_PRESS);
const InputEvent TAB = keyPress(platform::KEY_TAB_PRESS);
const InputEvent SHIFT_TAB = keyPress(platform::KEY_SHIFT_TAB_PRESS);
const InputEvent SPACE = keyPress(platform::KEY_SPACE_PRESS);
const InputEvent DOWN = keyPress(platform::KEY_DOWN_PRESS);
const InputEvent UP = keyPress(platform::KEY_UP_PRESS);
const InputEvent RIGHT = keyPress(platform::KEY_RIGHT_PRESS);

// The first control marked focused wins. 0 can stand for "no focus" because no control built in
// these tests has id 0; the group box uses -1.
int focusedId(const DialogView& view)
{
    for (const auto& control : view.controls) {
        if (control.focused)
            return control.id;
    }
    return 0;
}

// The sample dialog with some of its controls disabled in the template.
TemplateBuilder sampleWithDisabled(std::vector<int> disabledIds)
{
    TemplateBuilder dialog("Sample", 100, 80);
    // Adds DISABLED for a listed id and hands other styles back as given. With disabledIds {12},
    // style(12, 0) gives DISABLED and style(11, 0) stays 0.
    auto style = [&](int id, uint32_t s) {
        for (int d : disabledIds) {
            if (d == id)
                return s | DISABLED;
        }
        return s;
    };
    // The keyboard cases rest on this order and on the GROUP flags. GROUP starts a group that runs
    // up to the next GROUP, so 10, 11 and 12 belong together while 13, the label, 1 and 2 each
    // stand alone. The label sits directly before OK because its mnemonic goes to the control
    // after it. Disabling a control leaves its GROUP flag in place, so the groups keep their
    // bounds.
    dialog.button(GROUPBOX, -1, "&Kind", 4, 2, 60, 50, GROUP)
        .button(RADIOBUTTON, 10, "&Alpha", 8, 10, 40, 10, style(10, GROUP | TABSTOP))
        .button(RADIOBUTTON, 11, "&Beta", 8, 22, 40, 10, style(11, 0))
        .button(RADIOBUTTON, 12, "&Gamma", 8, 34, 40, 10, style(12, 0))
        .button(CHECKBOX, 13, "&Tick", 4, 56, 40, 10, style(13, GROUP | TABSTOP))
        .label("&Label", 4, 68, 40, 8, GROUP)
        .button(DEFPUSHBUTTON, 1, "OK", 68, 4, 28, 14, style(1, GROUP | TABSTOP))
        .button(PUSHBUTTON, 2, "Cancel", 68, 22, 28, 14, style(2, GROUP | TABSTOP));
    return dialog;
}

// The commands cover the whole script, but outcome and focus are those of the last event. With
// {TAB, SPACE} and the focus on 10, Tab moves to 13 and Space presses it, so the row expects {13},
// Command and 13. The events must not be empty, since the loop reads the last step.
struct InputCase {
    const char* what;
    TemplateBuilder dialog;
    int checkAtOpen;               // radio button the procedure selects while opening, 0 for none
    std::vector<InputEvent> events;
    std::vector<int> commands;     // WM_COMMAND ids the procedure got, in order
    InputOutcome lastOutcome;      // what the last event became
    int focusAfter;                // the focused control after the events, 0 for none
};

TEST(DialogInput, EventsBecomeTheMessagesThePlatformSends)
{
    // A single static text cannot take the focus, so the rows using this dialog expect focusAfter
    // 0. Enter and Escape still give IDOK and IDCANCEL there, as there is no disabled button to
    // stop them.
    TemplateBuilder noButtons("Box", 60, 40);
    noButtons.label("text", 4, 4, 50, 10, GROUP);
    // Pixel centres of the sample (6 by 13 pixels per 4 by 8 units):
    // Beta 42, 44; Gamma 42, 63; empty space 140, 125.
    const InputCase cases[] = {
        {"Enter gives the default button's command", sampleDialog(), 0, {ENTER}, {IDOK},
         InputOutcome::Command, 10},
        {"Enter on a focused push button gives that button's command", sampleDialog(), 0,
         {TAB, TAB, TAB, ENTER}, {IDCANCEL}, InputOutcome::Command, 2},
        {"Enter while the default button is disabled gives nothing", sampleWithDisabled({1}), 0, {ENTER}, {},
         InputOutcome::Disabled, 10},
        {"Enter in a dialog without push buttons gives IDOK", noButtons, 0, {ENTER}, {IDOK},
         InputOutcome::Command, 0},
        {"Escape gives IDCANCEL", sampleDialog(), 0, {ESCAPE}, {IDCANCEL}, InputOutcome::Command, 10},
        {"Escape in a dialog without buttons gives IDCANCEL too", noButtons, 0, {ESCAPE}, {IDCANCEL},
         InputOutcome::Command, 0},
        {"Escape while Cancel is disabled gives nothing", sampleWithDisabled({2}), 0, {ESCAPE}, {},
         InputOutcome::Disabled, 10},

        {"Tab visits each group with a tab stop and wraps", sampleDialog(), 0, {TAB, TAB, TAB, TAB}, {},
         InputOutcome::FocusMoved, 10},
        {"Shift-Tab goes the other way", sampleDialog(), 0, {SHIFT_TAB}, {}, InputOutcome::FocusMoved, 2},
        {"Tab skips a group with nothing enabled", sampleWithDisabled({13}), 0, {TAB}, {},
         InputOutcome::FocusMoved, 1},
        {"Tab lands on the selected radio button of a group", sampleDialog(), 11, {TAB, TAB, TAB, TAB}, {},
         InputOutcome::FocusMoved, 11},
        {"a group whose tab stop is disabled is still reached", sampleWithDisabled({10}), 12, {SHIFT_TAB}, {},
         InputOutcome::FocusMoved, 12},

        {"an arrow moves within the group and clicks the radio button it lands on", sampleDialog(), 0,
         {DOWN, RIGHT}, {11, 12}, InputOutcome::Command, 12},
        {"arrows wrap within the group", sampleDialog(), 0, {UP}, {12}, InputOutcome::Command, 12},
        {"arrows pass over disabled buttons", sampleWithDisabled({11}), 0, {DOWN}, {12}, InputOutcome::Command,
         12},
        {"an arrow onto the selected button only moves the focus", sampleDialog(), 11, {DOWN}, {},
         InputOutcome::FocusMoved, 11},
        {"an arrow in a group of one does nothing", sampleDialog(), 0, {TAB, DOWN}, {}, InputOutcome::NoEffect,
         13},

        {"Space presses the focused control", sampleDialog(), 0, {SPACE}, {10}, InputOutcome::Command, 10},
        {"Space presses the control Tab reached", sampleDialog(), 0, {TAB, SPACE}, {13}, InputOutcome::Command,
         13},

        {"a mnemonic focuses and presses its control", sampleDialog(), 0, {keyPress('b')}, {11},
         InputOutcome::Command, 11},
        {"mnemonics ignore case", sampleDialog(), 0, {keyPress('T')}, {13}, InputOutcome::Command, 13},
        {"a static text's mnemonic presses the control after it", sampleDialog(), 0, {keyPress('l')}, {IDOK},
         InputOutcome::Command, 1},
        {"a group box's mnemonic presses the first control of its group", sampleDialog(), 11, {keyPress('k')},
         {10}, InputOutcome::Command, 10},
        {"a disabled control's mnemonic gives nothing", sampleWithDisabled({12}), 0, {keyPress('g')}, {},
         InputOutcome::Disabled, 10},
        {"a letter no control has does nothing", sampleDialog(), 0, {keyPress('z')}, {}, InputOutcome::NoEffect,
         10},

        {"a click on a button gives its command and the focus", sampleDialog(), 0, {clickOn(13)}, {13},
         InputOutcome::Command, 13},
        {"a click on a disabled button gives nothing", sampleWithDisabled({12}), 0, {clickOn(12)}, {},
         InputOutcome::Disabled, 10},
        {"a click on a group box or static text goes to the dialog", sampleDialog(), 0, {clickOn(-1)}, {},
         InputOutcome::MouseDown, 10},
        {"a click on a missing id gives nothing", sampleDialog(), 0, {clickOn(99)}, {},
         InputOutcome::NoSuchControl, 10},
        {"a click at a point in a group box reaches the button below", sampleDialog(), 0, {clickAt(42, 44)}, {11},
         InputOutcome::Command, 11},
        {"a click at a point on a disabled button gives nothing", sampleWithDisabled({12}), 0, {clickAt(42, 63)},
         {}, InputOutcome::Disabled, 10},
        {"a click on empty space goes to the dialog", sampleDialog(), 0, {clickAt(140, 125)}, {},
         InputOutcome::MouseDown, 10},
        {"a click outside the client area gives nothing", sampleDialog(), 0, {clickAt(-1, 10)}, {},
         InputOutcome::OutsideDialog, 10},
        {"a click past the client area gives nothing", sampleDialog(), 0, {clickAt(150, 10)}, {},
         InputOutcome::OutsideDialog, 10},
    };
    // Each row gets its own recorder and front end, so no messages or steps carry over. For the
    // click rows, the width of 100 units is 150 pixels: x 140 is inside, and 150 is the first
    // column outside.
    for (const InputCase& c : cases) {
        RecordingProc proc;
        // The procedure ends nothing, so every event of the script is seen.
        proc.answer = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
            // Selects one of the radio buttons 10 to 12 and clears the others before the first
            // event arrives. With 11 selected, four Tabs from 10 go to 13, 1, 2 and then 11, not
            // back to 10.
            if (message == WM_INITDIALOG && c.checkAtOpen != 0)
                CheckRadioButton(dialog, 10, 12, c.checkAtOpen);
            // A nonzero answer to WM_INITDIALOG leaves the first focus to the dialog manager,
            // which picks 10 in the plain sample. Other messages are answered with 0.
            return message == WM_INITDIALOG;
        };
        ScriptedFrontEnd frontEnd;
        // -1 is the result of a dialog still open when its script runs out.
        EXPECT_EQ(runScripted(c.dialog.bytes(), c.events, frontEnd), -1) << c.what;
        ASSERT_EQ(frontEnd.runs().size(), 1u) << c.what;
        const auto& steps = frontEnd.runs()[0].steps;
        // Events that are refused or have no effect get a step too, so the counts must match. The
        // check also guards the steps.back() calls below.
        ASSERT_EQ(steps.size(), c.events.size()) << c.what;
        // Compares the full list, so an extra, lost or reordered command fails. DOWN, RIGHT from
        // 10 has to give 11 and then 12.
        EXPECT_EQ(proc.commands(), c.commands) << c.what;
        EXPECT_EQ(steps.back().result.outcome, c.lastOutcome)
            << c.what << ": " << platform::outcomeName(steps.back().result.outcome) << ", "
            << steps.back().result.reason;
        EXPECT_EQ(focusedId(steps.back().after), c.focusAfter) << c.what;
    }
}

TEST(DialogInput, CommandsCarryTheIdInTheLowWordAndTheControlInTheLongParameter)
{
    RecordingProc proc;
    HWND tick = nullptr;
    proc.answer = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        // Looked up while the dialog exists. After the run the handle is only compared as a value,
        // not used to reach a window.
        tick = GetDlgItem(dialog, 13);
        return message == WM_INITDIALOG;
    };
    ScriptedFrontEnd frontEnd;
    runScripted(sampleDialog().bytes(), {clickOn(13)}, frontEnd);
    // Exactly WM_INITDIALOG and then the click's message. Stopping here on another count keeps
    // index 1 valid.
    ASSERT_EQ(proc.messages.size(), 2u);
    EXPECT_EQ(proc.messages[1].message, (UINT)WM_COMMAND);
    EXPECT_EQ(LOWORD(proc.messages[1].wordParam), 13);
    EXPECT_EQ(HIWORD(proc.messages[1].wordParam), 0) << "the notification: clicked";
    EXPECT_EQ(proc.messages[1].longParam, (LPARAM)tick);
}

TEST(DialogInput, MouseDownCarriesThePointInClientPixels)
{
    struct Case {
        const char* what;
        InputEvent event;
        int x, y;
    };
    // The group box is 4, 2, 60, 50 in units. Its top of 3.25 pixels becomes 3 and its height of
    // 81.25 becomes 81, so the bottom is 84. The middle is (6 + 96) / 2 = 51 across and (3 + 84) /
    // 2 = 43.5 down, cut to 43.
    const Case cases[] = {
        {"a point of empty space", clickAt(140, 125), 140, 125},
        // The group box is the first control with id -1: 6, 3 to 96, 84.
        {"the middle of a static control", clickOn(-1), 51, 43},
    };
    for (const Case& c : cases) {
        RecordingProc proc;
        proc.answer = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; };
        ScriptedFrontEnd frontEnd;
        runScripted(sampleDialog().bytes(), {c.event}, frontEnd);
        ASSERT_EQ(proc.messages.size(), 2u) << c.what;
        EXPECT_EQ(proc.messages[1].message, (UINT)WM_LBUTTONDOWN) << c.what;
        EXPECT_EQ(proc.messages[1].wordParam, 1u) << c.what << ": the left button is down";
        // The long parameter packs x into the low word and y into the high word.
        EXPECT_EQ(LOWORD(proc.messages[1].longParam), c.x) << c.what;
        EXPECT_EQ(HIWORD(proc.messages[1].longParam), c.y) << c.what;
    }
}

// Manual buttons change only when the procedure says so; automatic ones
// change themselves before the procedure hears of the click.
TEST(DialogInput, OnlyAutomaticButtonsChangeThemselves)
{
    TemplateBuilder dialog;
    // 21 has no GROUP flag and so shares a group with 20, which is what lets a click on one clear
    // the other. The remaining controls start groups of their own.
    dialog.button(RADIOBUTTON, 10, "manual radio", 0, 0, 40, 10, GROUP | TABSTOP)
        .button(CHECKBOX, 11, "manual box", 0, 10, 40, 10, GROUP)
        .button(AUTORADIOBUTTON, 20, "auto one", 0, 20, 40, 10, GROUP)
        .button(AUTORADIOBUTTON, 21, "auto two", 0, 30, 40, 10)
        .button(AUTOCHECKBOX, 22, "auto box", 0, 40, 40, 10, GROUP)
        .button(AUTO3STATE, 23, "three", 0, 50, 40, 10, GROUP);
    RecordingProc proc;
    std::vector<UINT> seenByProc;
    // Reads the state from inside WM_COMMAND, which shows whether the button changed before the
    // procedure was told. Reading it after the run would not show that order.
    proc.answer = [&](HWND d, UINT message, WPARAM w, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND)
            seenByProc.push_back(IsDlgButtonChecked(d, LOWORD(w)));
        return message == WM_INITDIALOG;
    };
    ScriptedFrontEnd frontEnd;
    runScripted(dialog.bytes(),
                {clickOn(10), clickOn(11), clickOn(20), clickOn(21), clickOn(22), clickOn(22), clickOn(23),
                 clickOn(23), clickOn(23)},
                frontEnd);
    const auto& steps = frontEnd.runs()[0].steps;
    // Looks into the view taken after the given step, counted from 0. The result of controlIn is
    // used without a null check, so the id must be one of the template's.
    auto checked = [&](size_t step, int id) { return controlIn(steps[step].after, id)->checked; };
    EXPECT_FALSE(checked(0, 10)) << "a manual radio button stays as it was";
    EXPECT_FALSE(checked(1, 11)) << "a manual check box stays as it was";
    EXPECT_TRUE(checked(2, 20));
    EXPECT_TRUE(checked(3, 21));
    EXPECT_FALSE(checked(3, 20)) << "an automatic radio button clears its group";
    EXPECT_TRUE(checked(4, 22));
    EXPECT_FALSE(checked(5, 22)) << "an automatic check box toggles";
    // One entry per click, in script order: 10 and 11 stay 0, 20 and 21 read 1, the two clicks on
    // 22 read 1 and 0, and the three on 23 read 1, 2 and 0.
    EXPECT_EQ(seenByProc, (std::vector<UINT>{0, 0, 1, 1, 1, 0, 1, 2, 0}))
        << "the three-state box goes 1, 2, 0, and the procedure sees each new state";
}

TEST(DialogInput, DisablingTheFocusedControlTakesTheFocusAway)
{
    RecordingProc proc;
    proc.answer = [](HWND dialog, UINT message, WPARAM w, LPARAM) -> INT_PTR {
        // The click has already given 13 the focus when this runs, so the procedure disables the
        // very control that holds it.
        if (message == WM_COMMAND && LOWORD(w) == 13)
            EnableWindow(GetDlgItem(dialog, 13), FALSE);
        return message == WM_INITDIALOG;
    };
    ScriptedFrontEnd frontEnd;
    // The three events need this order: the click leaves no focus, Space then finds nothing to
    // press, and Tab must still know where the focus was. From 13 it passes the label's group and
    // reaches 1.
    runScripted(sampleDialog().bytes(), {clickOn(13), SPACE, TAB}, frontEnd);
    const auto& steps = frontEnd.runs()[0].steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(focusedId(steps[0].after), 0);
    EXPECT_EQ(steps[1].result.outcome, InputOutcome::NoEffect) << "Space has nothing to press";
    EXPECT_EQ(focusedId(steps[2].after), 1) << "Tab goes on after the control that had the focus";
}

TEST(DialogInput, RefusalsNameTheControl)
{
    RecordingProc proc;
    ScriptedFrontEnd frontEnd;
    runScripted(sampleWithDisabled({12}).bytes(), {clickOn(12)}, frontEnd);
    // A reference into the front end's record, so frontEnd has to outlive its use.
    const auto& result = frontEnd.runs()[0].steps[0].result;
    EXPECT_EQ(result.controlId, 12);
    // The reason quotes the text as the template has it, with the mnemonic's ampersand, followed
    // by the id.
    EXPECT_NE(result.reason.find("\"&Gamma\" (12) is disabled"), std::string::npos) << result.reason;
}

}  // namespace
}  // namespace zqtest
