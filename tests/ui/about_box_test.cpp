// The about box through SEL_ABOUT: what closes it (Enter, a left click
// anywhere) and what does not (Escape), before and after the document's
// record exists, where it appears, and what it shows.
#include <gtest/gtest.h>

#include "entry/library.h"
#include "resources/resource_ids.h"
#include "support/test_host.h"
#include "ui/ui_fixture.h"

namespace zqtest {
namespace {

using platform::clickAt;
using platform::clickOn;
using platform::InputEvent;
using platform::keyPress;
using platform::ScriptedFrontEnd;

const InputEvent ENTER = keyPress(platform::KEY_ENTER_PRESS);
const InputEvent ESCAPE = keyPress(platform::KEY_ESCAPE_PRESS);

// One SEL_ABOUT call without a record; the entry point's own value.
int16_t aboutWithoutRecord(HWND parent, ScriptedFrontEnd& frontEnd, HostHandle* slot, int16_t* resultOut)
{
    // Holds a pointer to the window handle, not the handle itself; parent lives until the call
    // returns.
    AboutParams about{&parent};
    FrontEndScope scope(frontEnd);
    return ENTRYPOINT1(SEL_ABOUT, &about, slot, resultOut);
}

TEST(AboutBox, ClosesOnEnterAndALeftClickButNotOnEscape)
{
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        // For Escape then Enter this is 2: the box takes Escape, stays open, and closes on the
        // second event.
        size_t closedAfter;  // events the box took before it closed, 0: it never did
        int16_t value;       // the entry point's value: the box's result
    };
    // A script that runs out while the box is still open gives -1, and a box that closes gives 0.
    // The click cases tell a click inside the box, on text or between lines, from one at a
    // negative position outside it.
    const Case cases[] = {
        {"Enter", {ENTER}, 1, 0},
        {"a click on a line of text", {clickOn(-1)}, 1, 0},
        {"a click between the lines", {clickAt(2, 2)}, 1, 0},
        {"Escape leaves it open", {ESCAPE}, 0, -1},
        {"Escape, then Enter", {ESCAPE, ENTER}, 2, 0},
        {"Space has nothing to press", {keyPress(platform::KEY_SPACE_PRESS)}, 0, -1},
        {"a click outside it", {clickAt(-3, 10)}, 0, -1},
        {"a letter", {keyPress('w')}, 0, -1},
    };
    ModuleScope module;
    // Shared by all cases, so a case that left the window disabled would be seen by the check at
    // the end of its own round.
    HostWindow window({100, 100, 500, 400}, {104, 126, 496, 396});
    for (const Case& c : cases) {
        ScriptedFrontEnd frontEnd(c.events);
        HostHandle slot = nullptr;
        // A value the call is not expected to produce, so finding it again shows that nothing was
        // written.
        int16_t resultOut = 0x7777;
        EXPECT_EQ(aboutWithoutRecord(window.handle(), frontEnd, &slot, &resultOut), c.value) << c.what;
        ASSERT_EQ(frontEnd.runs().size(), 1u) << c.what;
        const platform::ScriptedRun& run = frontEnd.runs()[0];
        if (c.closedAfter == 0) {
            EXPECT_TRUE(run.ranOut) << c.what;
            EXPECT_EQ(run.steps.size(), c.events.size()) << c.what;
        } else {
            EXPECT_FALSE(run.ranOut) << c.what;
            EXPECT_EQ(run.steps.size(), c.closedAfter) << c.what;
        }
        EXPECT_EQ(slot, nullptr) << c.what << ": no record is made";
        EXPECT_EQ(resultOut, 0x7777) << c.what << ": resultOut is not written";
        EXPECT_TRUE(windowIsEnabled(window.handle())) << c.what;
    }
}

TEST(AboutBox, WithARecordTheResultIsZeroWhateverTheBoxSays)
{
    ModuleScope module;
    TestHost host;
    // Makes the record first; the about calls below then get a filled slot, unlike those of
    // aboutWithoutRecord.
    ASSERT_EQ(host.call(SEL_READ_PREPARE), RESULT_OK);
    // Counted after the prepare call, so the comparison at the end covers the about calls alone
    // and shows that they reuse the record.
    int64_t handlesBefore = host.services.newHandleCalls;
    // The pointer in about is valid but the handle it leads to is null, so the box has no parent
    // window.
    HWND parent = nullptr;
    AboutParams about{&parent};
    // Enter closes the box and Escape leaves it open until the script ends. Without a record the
    // second would give -1; here both give 0, in the return value and in resultOut.
    for (bool closes : {true, false}) {
        ScriptedFrontEnd frontEnd(closes ? std::vector<InputEvent>{ENTER} : std::vector<InputEvent>{ESCAPE});
        FrontEndScope scope(frontEnd);
        int16_t resultOut = 0x7777;
        EXPECT_EQ(ENTRYPOINT1(SEL_ABOUT, &about, &host.document.instance, &resultOut), 0);
        EXPECT_EQ(resultOut, 0);
        EXPECT_EQ(frontEnd.runs().size(), 1u) << "the box was shown";
        // The record is left pointing at this test's own parameters, so about is declared outside
        // the loop and outlives both calls.
        EXPECT_EQ(host.state()->params, reinterpret_cast<FormatParams*>(&about));
    }
    EXPECT_EQ(host.services.newHandleCalls, handlesBefore);
}

TEST(AboutBox, ABoxThatCannotOpenGivesMinusOneWithoutARecord)
{
    ScriptedFrontEnd frontEnd({ENTER});
    HINSTANCE kept = moduleInstance;
    // Without a module there is no template to load. The old value is put back before the checks,
    // so a failed one cannot leave the global cleared for later tests.
    moduleInstance = nullptr;
    HostHandle slot = nullptr;
    int16_t resultOut = 0x7777;
    int16_t value = aboutWithoutRecord(nullptr, frontEnd, &slot, &resultOut);
    moduleInstance = kept;
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(frontEnd.runs().empty());
    EXPECT_NE(std::string(lastDialogFailure()).find("#16000"), std::string::npos) << lastDialogFailure();
}

TEST(AboutBox, ShowsItsLinesCentredOverTheParent)
{
    ModuleScope module;
    HostWindow window({100, 100, 500, 400}, {104, 126, 496, 396});
    ScriptedFrontEnd frontEnd({ENTER});
    HostHandle slot = nullptr;
    int16_t resultOut = 0;
    aboutWithoutRecord(window.handle(), frontEnd, &slot, &resultOut);
    ASSERT_EQ(frontEnd.runs().size(), 1u);
    const platform::DialogView& view = frontEnd.runs()[0].opened;
    EXPECT_FALSE(view.hasCaption);
    // 115 by 92 units are 173 by 150 pixels, 181 by 158 in the modal frame,
    // centred over the 400 by 300 window at 100, 100.
    EXPECT_EQ(view.windowRect.left, 100 + 109);
    // Half the free space with the fraction dropped: (400 - 181) / 2 is 109 and (300 - 158) / 2 is
    // 71.
    EXPECT_EQ(view.windowRect.top, 100 + 71);
    // 115 * 6 / 4 is 172.5, rounded up to 173, and the frame adds 4 pixels on each side.
    EXPECT_EQ(view.windowRect.right - view.windowRect.left, 181);
    EXPECT_EQ(view.windowRect.bottom - view.windowRect.top, 158);
    // The null entry is a line whose wording is not compared, only required not to be empty.
    const char* lines[] = {"Windows Bitmap File Format", nullptr, "2.5",
                           "A plug-in image format module that reads and writes", "Windows BMP and RLE formats."};
    // Stops the test on a wrong count, since the loop below indexes five controls.
    ASSERT_EQ(view.controls.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const platform::ControlView& line = view.controls[i];
        EXPECT_EQ(line.kind, platform::ControlKind::StaticText);
        EXPECT_TRUE(line.centered);
        EXPECT_TRUE(line.group);
        EXPECT_FALSE(line.focused) << "the box gives no control the focus";
        if (lines[i] != nullptr)
            EXPECT_EQ(line.text, lines[i]);
        else
            EXPECT_FALSE(line.text.empty()) << "the maker's notice";
    }
}

// A host that gives no platform data gets the box over the desktop.
TEST(AboutBox, NoPlatformDataCentresOnTheDesktop)
{
    ModuleScope module;
    ScriptedFrontEnd frontEnd({ENTER});
    FrontEndScope scope(frontEnd);
    // Here the pointer itself is null, where the other tests pass a pointer to a handle.
    AboutParams about{nullptr};
    HostHandle slot = nullptr;
    int16_t resultOut = 0;
    EXPECT_EQ(ENTRYPOINT1(SEL_ABOUT, &about, &slot, &resultOut), 0);
    ASSERT_EQ(frontEnd.runs().size(), 1u);
    // The desktop is 640 by 480, which puts the box at 229, 161.
    EXPECT_EQ(frontEnd.runs()[0].opened.windowRect.left, (640 - 181) / 2);
    EXPECT_EQ(frontEnd.runs()[0].opened.windowRect.top, (480 - 158) / 2);
}

}  // namespace
}  // namespace zqtest
