// Button states set by the procedure: CheckRadioButton, CheckDlgButton,
// IsDlgButtonChecked, GetDlgItem and EnableWindow on controls.
#include <gtest/gtest.h>

#include "dialog/dialog_fixture.h"

namespace zqtest {
namespace {

using platform::ScriptedFrontEnd;

// Runs the sample dialog and calls body from its WM_INITDIALOG.
void insideSample(const std::function<void(HWND)>& body, TemplateBuilder dialog = sampleDialog())
{
    // The script is empty, so once body has run and WM_INITDIALOG is answered, the dialog ends for
    // lack of input. The expectations in body work on live controls, and they have all run when
    // insideSample returns, which lets callers capture locals by reference.
    RecordingProc proc;
    proc.answer = [&](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            body(d);
        return 1;
    };
    ScriptedFrontEnd frontEnd;
    runScripted(dialog.bytes(), {}, frontEnd);
}

TEST(DialogButtons, CheckRadioButtonSetsEveryIdOfTheRange)
{
    struct Case {
        const char* what;
        int first, last, check;
        std::vector<int> checkedAfter;
    };
    // Each case starts with radio 10 checked. Range 10 to 12 with check 11 clears 10 and leaves
    // {11}; range 11 to 13 does not touch 10, so it stays checked beside 13.
    const Case cases[] = {
        {"one of three", 10, 12, 11, {11}},
        {"the range given backwards", 12, 10, 12, {12}},
        {"a check id outside the range clears all", 10, 12, 13, {}},
        {"ids without a control are passed over", 9, 11, 10, {10}},
        {"a range reaching the check box sets it like the radios", 11, 13, 13, {10, 13}},
    };
    for (const Case& c : cases) {
        insideSample([&](HWND d) {
            CheckDlgButton(d, 10, BST_CHECKED);  // stays so where the range leaves it out
            EXPECT_TRUE(CheckRadioButton(d, c.first, c.last, c.check)) << c.what;
            std::vector<int> checked;
            for (int id : {10, 11, 12, 13}) {
                if (IsDlgButtonChecked(d, id) == BST_CHECKED)
                    checked.push_back(id);
            }
            EXPECT_EQ(checked, c.checkedAfter) << c.what;
        });
    }
}

TEST(DialogButtons, CheckDlgButtonTakesOnlyButtonsThatShowATick)
{
    insideSample([](HWND d) {
        EXPECT_TRUE(CheckDlgButton(d, 13, BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(d, 13), (UINT)BST_CHECKED);
        EXPECT_TRUE(CheckDlgButton(d, 13, 2)) << "a two-state box takes any non-zero value as ticked";
        EXPECT_EQ(IsDlgButtonChecked(d, 13), (UINT)BST_CHECKED);
        EXPECT_TRUE(CheckDlgButton(d, 13, BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(d, 13), (UINT)BST_UNCHECKED);
        // The call succeeds because the control exists, although its state does not change; id 99
        // below has no control and gives FALSE.
        EXPECT_TRUE(CheckDlgButton(d, IDOK, BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(d, IDOK), (UINT)BST_UNCHECKED) << "a push button shows no tick";
        EXPECT_FALSE(CheckDlgButton(d, 99, BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(d, 99), (UINT)BST_UNCHECKED);
        EXPECT_FALSE(CheckDlgButton(nullptr, 13, BST_CHECKED));
        EXPECT_FALSE(CheckRadioButton(nullptr, 10, 12, 11));
    });
}

TEST(DialogButtons, GetDlgItemFindsControlsBySixteenBitId)
{
    insideSample([](HWND d) {
        HWND tick = GetDlgItem(d, 13);
        ASSERT_NE(tick, nullptr);
        EXPECT_EQ(GetParent(tick), d);
        EXPECT_EQ(GetDlgItem(d, 99), nullptr);
        // Cut to sixteen bits, -1 is 0xFFFF. The sample gives -1 to its group box and its label,
        // so the lookup does find a control.
        EXPECT_EQ(GetDlgItem(d, -1), GetDlgItem(d, 0xFFFF)) << "-1 and 0xFFFF are one id";
        EXPECT_NE(GetDlgItem(d, -1), nullptr);
        EXPECT_EQ(GetDlgItem(nullptr, 13), nullptr);
        // A control's rectangles: in screen pixels through its dialog.
        RECT dialogClient{};
        GetClientRect(d, &dialogClient);
        POINT origin{0, 0};
        ClientToScreen(d, &origin);
        RECT r{};
        ASSERT_TRUE(GetWindowRect(tick, &r));
        // Horizontal units scale by 6/4 and vertical ones by 13/8: 4 * 6 / 4 = 6 and 56 * 13 / 8 =
        // 91.
        EXPECT_EQ(r.left, origin.x + 6);    // 4 units
        EXPECT_EQ(r.top, origin.y + 91);    // 56 units
    });
}

TEST(DialogButtons, EnableWindowOnAControlShowsInTheView)
{
    RecordingProc proc;
    proc.answer = [](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            // EnableWindow returns whether the window was disabled before the call, so the first
            // call gives FALSE and the repeated one TRUE.
            EXPECT_FALSE(EnableWindow(GetDlgItem(d, 12), FALSE)) << "it was enabled";
            EXPECT_TRUE(EnableWindow(GetDlgItem(d, 12), FALSE)) << "now it was disabled";
            EXPECT_FALSE(EnableWindow(nullptr, FALSE)) << "GetDlgItem of no control gives null";
        }
        return 1;
    };
    ScriptedFrontEnd frontEnd;
    runScripted(sampleDialog().bytes(), {}, frontEnd);
    // The opened view reflects what the procedure did in WM_INITDIALOG. Control 11 is the
    // counter-check that only the named control was disabled.
    EXPECT_FALSE(controlIn(frontEnd.runs()[0].opened, 12)->enabled);
    EXPECT_TRUE(controlIn(frontEnd.runs()[0].opened, 11)->enabled);
}

}  // namespace
}  // namespace zqtest
