// The options dialog through SEL_OPTIONS_START, the real BMPPROC and the
// module's own template, driven by the scripted front end: the controls
// after opening and after every event, what FormatInfo holds afterwards,
// and the result code.
#include <gtest/gtest.h>

#include <optional>

#include "entry/library.h"
#include "resources/resource_ids.h"
#include "support/bmp_builder.h"
#include "support/temp_files.h"
#include "support/test_host.h"
#include "ui/options_dialog.h"
#include "ui/ui_fixture.h"

namespace zqtest {
namespace {

using platform::clickOn;
using platform::InputEvent;
using platform::keyPress;
using platform::ScriptedFrontEnd;

const InputEvent OK = clickOn(IDOK);
const InputEvent CANCEL = clickOn(IDCANCEL);
const InputEvent ENTER = keyPress(platform::KEY_ENTER_PRESS);
const InputEvent ESCAPE = keyPress(platform::KEY_ESCAPE_PRESS);
const InputEvent TAB = keyPress(platform::KEY_TAB_PRESS);
const InputEvent SPACE = keyPress(platform::KEY_SPACE_PRESS);
const InputEvent DOWN = keyPress(platform::KEY_DOWN_PRESS);
const RECT HOST_OUTER{100, 100, 500, 400};
// The client area starts 26 pixels below the window's top and 4 pixels in from the other three
// edges, so outer and client placement give different results.
const RECT HOST_CLIENT{104, 126, 496, 396};

// The three fields the dialog reads and stores.
struct Layout {
    uint8_t isOs2;
    uint16_t bitCount;
    // 0 is no compression, 1 is RLE8 and 2 is RLE4. The dialog has a single tick for both, so the
    // stored value depends on the depth as well.
    uint32_t compression;
};

// One run of the dialog. In a state string a star marks a selected or ticked control and a tilde a
// disabled one: "win* os2 1~ 4* 8 24~ rle*" has Windows and 4 bit selected, 1 and 24 bit disabled
// and compress ticked.
struct OptionsCase {
    const char* what;
    int16_t mode;
    // The cases sit on both sides of the 4-bit limit: 16 entries still fit in 4 bits, 17 need 8.
    // The other modes leave this at 0.
    int paletteEntries;              // the colour table planning makes, indexed images only
    std::optional<Layout> before;    // the document's FormatInfo, none for a new document
    std::vector<InputEvent> events;
    // May be shorter than the events. The closing event is usually left out, and an empty list
    // checks no state at all.
    std::vector<std::string> states; // after opening, then after each event listed
    int16_t result;
    // Compared after a cancel or an error too, where it holds what planning left and not what was
    // clicked.
    Layout stored;                   // FormatInfo after the call
};

// A document of a 4 by 4 image in the mode, ready for options start.
void describeImage(TestHost& host, int16_t mode, int paletteEntries)
{
    host.params.colorMode = mode;
    host.params.imageCols = 4;
    host.params.imageRows = 4;
    host.params.resolutionH = host.params.resolutionV = 72 << 16;
    // Only an indexed image gets a colour table here, so paletteEntries has no effect in the other
    // modes.
    if (mode == MODE_INDEXED)
        setIndexedPalette(host.params, paletteEntries);
}

void setBefore(TestHost& host, const std::optional<Layout>& before)
{
    // Nothing is made for a new document, so FormatInfo has to come from the options calls
    // themselves.
    if (!before)
        return;
    FormatInfo* info = host.makeFormatInfo();
    info->isOs2 = before->isOs2;
    info->bitCount = before->bitCount;
    info->compression = before->compression;
}

// Runs both options calls in the order the host makes them. The prepare call has to succeed first;
// only the start call, which opens the dialog, runs with the scripted front end in scope.
int16_t startOptions(TestHost& host, ScriptedFrontEnd& frontEnd)
{
    EXPECT_EQ(host.call(SEL_OPTIONS_PREPARE), RESULT_OK);
    FrontEndScope scope(frontEnd);
    return host.call(SEL_OPTIONS_START);
}

// Compares the dialog's state after opening and after the listed events. A failed ASSERT leaves
// only this helper, not the test that called it, so callers check for an empty run list before
// they index it.
void expectStates(const ScriptedFrontEnd& frontEnd, const std::vector<std::string>& states, const char* what)
{
    ASSERT_EQ(frontEnd.runs().size(), 1u) << what << ": one dialog opened";
    const platform::ScriptedRun& run = frontEnd.runs()[0];
    // There is one view from the opening and one per step, so two events allow at most three
    // states.
    ASSERT_LE(states.size(), run.steps.size() + 1) << what;
    for (size_t i = 0; i < states.size(); ++i) {
        // State 0 is the opening view; state i is the view after event i - 1.
        const platform::DialogView& view = i == 0 ? run.opened : run.steps[i - 1].after;
        EXPECT_EQ(optionStates(view), states[i]) << what << (i == 0 ? ", after opening" : ", after event ")
                                                 << (i == 0 ? "" : platform::describeEvent(run.steps[i - 1].event));
    }
}

void expectLayout(const FormatInfo* info, const Layout& expected, const char* what)
{
    // Leaves the helper before a null FormatInfo is read.
    ASSERT_NE(info, nullptr) << what;
    EXPECT_EQ(info->isOs2, expected.isOs2) << what;
    EXPECT_EQ(info->bitCount, expected.bitCount) << what;
    EXPECT_EQ(info->compression, expected.compression) << what;
}

TEST(OptionsDialog, RulesOfTheDialog)
{
    // Each row gives mode, palette size, earlier layout, events, states, result and stored layout.
    // For the RLE4 document with 8 bit clicked, {0, 4, 2} opens with 4 bit selected and compress
    // ticked; the click moves the selection, the tick stays, and OK stores {0, 8, 1}, since a tick
    // at 8 bits means RLE8. In the arrow case Tab enters the depth group, the first Down goes from
    // 4 to 8, and the second passes the disabled 24 and 1 and comes round to 4.
    const OptionsCase cases[] = {
        {"bitmap image: 1 bit the only depth, no compression", MODE_BITMAP, 0, std::nullopt, {OK},
         {"win* os2 1* 4~ 8~ 24~ rle~"}, RESULT_OK, {0, 1, 0}},
        {"RGB image: 24 bit the only depth, no compression", MODE_RGB, 0, std::nullopt, {ENTER},
         {"win* os2 1~ 4~ 8~ 24* rle~"}, RESULT_OK, {0, 24, 0}},
        {"bitmap image that was compressed and OS/2: planning's layout, compression off", MODE_BITMAP, 0,
         Layout{1, 8, 1}, {OK}, {"win os2* 1* 4~ 8~ 24~ rle~"}, RESULT_OK, {1, 1, 0}},
        {"indexed, 17 entries: 4 bit disabled, 8 bit selected", MODE_INDEXED, 17, std::nullopt, {OK},
         {"win* os2 1~ 4~ 8* 24~ rle"}, RESULT_OK, {0, 8, 0}},
        {"indexed, 16 entries, from a 4-bit RLE4 Windows file", MODE_INDEXED, 16, Layout{0, 4, 2}, {OK},
         {"win* os2 1~ 4* 8 24~ rle*"}, RESULT_OK, {0, 4, 2}},
        {"the same with 8 bit clicked: RLE8", MODE_INDEXED, 16, Layout{0, 4, 2}, {clickOn(ID_DEPTH8), OK},
         {"win* os2 1~ 4* 8 24~ rle*", "win* os2 1~ 4 8* 24~ rle*"}, RESULT_OK, {0, 8, 1}},
        {"gray image: 4 bit stays enabled, 8 bit selected", MODE_GRAY, 0, std::nullopt, {OK},
         {"win* os2 1~ 4 8* 24~ rle"}, RESULT_OK, {0, 8, 0}},
        {"gray image with 4 bit chosen: 4 bits stored", MODE_GRAY, 0, std::nullopt, {clickOn(ID_DEPTH4), OK},
         {"win* os2 1~ 4 8* 24~ rle", "win* os2 1~ 4* 8 24~ rle"}, RESULT_OK, {0, 4, 0}},
        {"compress ticked; OS2 unticks and disables it, Windows enables it unticked", MODE_GRAY, 0,
         Layout{0, 8, 1}, {clickOn(ID_OS2), clickOn(ID_WINDOWS), OK},
         {"win* os2 1~ 4 8* 24~ rle*", "win os2* 1~ 4 8* 24~ rle~", "win* os2 1~ 4 8* 24~ rle"}, RESULT_OK,
         {0, 8, 0}},
        {"OS2 selected, 8 bit clicked: compress stays disabled", MODE_INDEXED, 10, std::nullopt,
         {clickOn(ID_OS2), clickOn(ID_DEPTH8), OK},
         {"win* os2 1~ 4* 8 24~ rle", "win os2* 1~ 4* 8 24~ rle~", "win os2* 1~ 4 8* 24~ rle~"}, RESULT_OK,
         {1, 8, 0}},
        {"Windows clicked while 1 bit is selected: compress stays disabled", MODE_BITMAP, 0, std::nullopt,
         {clickOn(ID_OS2), clickOn(ID_WINDOWS), OK},
         {"win* os2 1* 4~ 8~ 24~ rle~", "win os2* 1* 4~ 8~ 24~ rle~", "win* os2 1* 4~ 8~ 24~ rle~"}, RESULT_OK,
         {0, 1, 0}},
        {"gray document saved as OS/2: compress enabled, unticked; a tick is stored", MODE_GRAY, 0,
         Layout{1, 8, 1}, {clickOn(ID_COMPRESS), OK}, {"win os2* 1~ 4 8* 24~ rle", "win os2* 1~ 4 8* 24~ rle*"},
         RESULT_OK, {1, 8, 1}},
        {"indexed document saved as OS/2: a tick is stored as RLE4", MODE_INDEXED, 10, Layout{1, 4, 0},
         {clickOn(ID_COMPRESS), OK}, {"win os2* 1~ 4* 8 24~ rle", "win os2* 1~ 4* 8 24~ rle*"}, RESULT_OK,
         {1, 4, 2}},
        {"compress toggles with each click", MODE_INDEXED, 10, std::nullopt,
         {clickOn(ID_COMPRESS), clickOn(ID_COMPRESS), clickOn(ID_COMPRESS), OK},
         {"win* os2 1~ 4* 8 24~ rle", "win* os2 1~ 4* 8 24~ rle*", "win* os2 1~ 4* 8 24~ rle",
          "win* os2 1~ 4* 8 24~ rle*"},
         RESULT_OK, {0, 4, 2}},
        {"clicks on disabled depths change nothing", MODE_INDEXED, 10, std::nullopt,
         {clickOn(ID_DEPTH1), clickOn(ID_DEPTH24), OK},
         {"win* os2 1~ 4* 8 24~ rle", "win* os2 1~ 4* 8 24~ rle", "win* os2 1~ 4* 8 24~ rle"}, RESULT_OK,
         {0, 4, 0}},
        {"Cancel: FormatInfo as planning left it", MODE_INDEXED, 10, std::nullopt,
         {clickOn(ID_DEPTH8), clickOn(ID_COMPRESS), CANCEL}, {}, RESULT_CANCELED, {0, 4, 0}},
        {"Escape cancels", MODE_BITMAP, 0, Layout{1, 8, 1}, {clickOn(ID_WINDOWS), ESCAPE}, {}, RESULT_CANCELED,
         {1, 1, 0}},
        {"Enter confirms", MODE_INDEXED, 10, std::nullopt, {clickOn(ID_DEPTH8), ENTER}, {}, RESULT_OK, {0, 8, 0}},
        {"mnemonics choose", MODE_INDEXED, 10, std::nullopt, {keyPress('8'), keyPress('o'), ENTER},
         {"win* os2 1~ 4* 8 24~ rle", "win* os2 1~ 4 8* 24~ rle", "win os2* 1~ 4 8* 24~ rle~"}, RESULT_OK,
         {1, 8, 0}},
        {"a disabled depth's mnemonic does nothing", MODE_INDEXED, 17, std::nullopt, {keyPress('4'), ENTER},
         {"win* os2 1~ 4~ 8* 24~ rle", "win* os2 1~ 4~ 8* 24~ rle"}, RESULT_OK, {0, 8, 0}},
        {"Tab reaches the depths and compress, Space ticks", MODE_INDEXED, 10, std::nullopt,
         {TAB, TAB, SPACE, ENTER}, {"win* os2 1~ 4* 8 24~ rle", "win* os2 1~ 4* 8 24~ rle",
                                    "win* os2 1~ 4* 8 24~ rle", "win* os2 1~ 4* 8 24~ rle*"},
         RESULT_OK, {0, 4, 2}},
        {"an arrow moves the depth, passing over disabled ones", MODE_INDEXED, 10, std::nullopt,
         {TAB, DOWN, DOWN, ENTER}, {"win* os2 1~ 4* 8 24~ rle", "win* os2 1~ 4* 8 24~ rle",
                                    "win* os2 1~ 4 8* 24~ rle", "win* os2 1~ 4* 8 24~ rle"},
         RESULT_OK, {0, 4, 0}},
        {"input ends before the dialog: cancelled", MODE_INDEXED, 10, std::nullopt, {clickOn(ID_DEPTH8)}, {},
         RESULT_CANCELED, {0, 4, 0}},
        {"a colour mode planning refuses: gray rules, OK keeps ERR_BAD_PARAMS", 4, 0, std::nullopt, {OK},
         {"win* os2 1~ 4 8* 24~ rle"}, ERR_BAD_PARAMS, {0, 8, 0}},
        {"a colour mode planning refuses, cancelled", 4, 0, std::nullopt, {CANCEL}, {}, RESULT_CANCELED, {0, 0, 0}},
    };
    ModuleScope module;
    // Without the module there is no dialog template, so the cases would all fail for the same
    // reason; the loader's error is shown once instead.
    ASSERT_NE(module.instance(), nullptr) << libraryLastError();
    for (const OptionsCase& c : cases) {
        HostWindow window(HOST_OUTER, HOST_CLIENT);
        // A new host for each case, so no record or FormatInfo carries over from the one before.
        TestHost host;
        host.platformWindow = window.handle();
        describeImage(host, c.mode, c.paletteEntries);
        // Comes after the image description and before the options calls, so planning meets the
        // earlier layout and adjusts it. In the first OS/2 case {1, 8, 1} becomes {1, 1, 0} for a
        // bitmap image.
        setBefore(host, c.before);
        ScriptedFrontEnd frontEnd(c.events);
        EXPECT_EQ(startOptions(host, frontEnd), c.result) << c.what;
        expectStates(frontEnd, c.states, c.what);
        expectLayout(host.info(), c.stored, c.what);
        // expectStates has already reported a missing dialog; this only keeps the next checks from
        // indexing an empty list.
        if (frontEnd.runs().empty())
            continue;
        // Holds because the event that closes the dialog is the last of its script. An event after
        // it would stay unread and make the counts differ.
        EXPECT_EQ(frontEnd.runs()[0].steps.size(), c.events.size()) << c.what << ": every event reached the dialog";
        EXPECT_TRUE(windowIsEnabled(window.handle())) << c.what;
    }
}

// Each case starts the options twice on one host, so the second opening shows what the first left
// in FormatInfo after planning has gone over it again. In the OS/2 case {1, 4, 0} with a tick is
// stored as {1, 4, 2}, and the second dialog opens with 4 bit selected and compress unticked.
TEST(OptionsDialog, ASecondStartOpensOnTheStoredChoiceAsPlanningAdjustedIt)
{
    struct Case {
        const char* what;
        std::optional<Layout> before;
        std::vector<InputEvent> first;
        std::string secondOpening;
    };
    const Case cases[] = {
        {"8 bits with RLE", std::nullopt, {clickOn(ID_DEPTH8), clickOn(ID_COMPRESS), OK},
         "win* os2 1~ 4 8* 24~ rle*"},
        // The tick stored with the OS/2 header is cleared by planning.
        {"OS/2 with a tick", Layout{1, 4, 0}, {clickOn(ID_COMPRESS), OK}, "win os2* 1~ 4* 8 24~ rle"},
        {"a first start cancelled", std::nullopt, {clickOn(ID_DEPTH8), CANCEL}, "win* os2 1~ 4* 8 24~ rle"},
    };
    ModuleScope module;
    for (const Case& c : cases) {
        TestHost host;
        describeImage(host, MODE_INDEXED, 10);
        setBefore(host, c.before);
        ScriptedFrontEnd frontEnd;
        // One script per dialog: the first serves the first opening, and the lone Escape closes
        // the second as soon as it has been recorded.
        frontEnd.addScript(c.first);
        frontEnd.addScript({ESCAPE});
        // The result is not compared, since the last case cancels its first dialog while the
        // others confirm theirs.
        startOptions(host, frontEnd);
        EXPECT_EQ(startOptions(host, frontEnd), RESULT_CANCELED) << c.what;
        ASSERT_EQ(frontEnd.runs().size(), 2u) << c.what;
        EXPECT_EQ(optionStates(frontEnd.runs()[1].opened), c.secondOpening) << c.what;
    }
}

TEST(OptionsDialog, ADocumentReadFromAnRle4WindowsFileOpensOnItsLayout)
{
    BmpSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.bitCount = 4;
    spec.compression = 2;  // RLE4
    // Three colours fit in 4 bits, so that depth stays available when the document is opened for
    // saving. The pixel values 1 and 2 are the second and third entries.
    spec.palette = {{0, 0, 0}, {255, 255, 255}, {200, 0, 0}};
    spec.clrUsed = 3;
    spec.pixels = {2, 0x12, 0, 0, 0, 1};  // two pixels 1 and 2, end of line, end of bitmap
    OpenFile file = OpenFile::inMemory(buildBmp(spec));
    TestHost host;
    zq::Image image;
    // The read fills this host's FormatInfo, and the options calls below use the same host, which
    // is how the file's layout reaches the dialog.
    ASSERT_EQ(host.read(file.handle(), image).result, RESULT_OK);

    ModuleScope module;
    // Replaces the whole parameter block, so the services and the platform pointer have to be set
    // again afterwards; set earlier, they would be overwritten.
    host.params = zq::describeForSave(image);
    host.services.attach(host.params);
    host.params.platform = &host.platformWindow;
    ScriptedFrontEnd frontEnd({OK});
    EXPECT_EQ(startOptions(host, frontEnd), RESULT_OK);
    ASSERT_EQ(frontEnd.runs().size(), 1u);
    EXPECT_EQ(optionStates(frontEnd.runs()[0].opened), "win* os2 1~ 4* 8 24~ rle*");
    expectLayout(host.info(), {0, 4, 2}, "read RLE4");
}

TEST(OptionsDialog, OpensCentredOverTheHostWindowWhichItDisables)
{
    // Notes whether the host window is enabled at the moment the dialog opens, which cannot be
    // seen once the call has returned. It passes the view on to the base class, which keeps the
    // record of the run.
    class Watch : public ScriptedFrontEnd {
    public:
        HWND host = nullptr;
        // Starts as true so that the check fails if the dialog never opens.
        bool hostEnabledWhileOpen = true;
        void opened(const platform::DialogView& view) override
        {
            hostEnabledWhileOpen = windowIsEnabled(host);
            ScriptedFrontEnd::opened(view);
        }
    };
    ModuleScope module;
    HostWindow window(HOST_OUTER, HOST_CLIENT);
    TestHost host;
    host.platformWindow = window.handle();
    describeImage(host, MODE_RGB, 0);
    int dummy = 0;
    // Any address that is not null will do: finding null afterwards then shows that the options
    // calls cleared the field.
    host.params.pixelData = &dummy;
    Watch frontEnd;
    // Has to be set before the dialog opens, because opened asks about this window.
    frontEnd.host = window.handle();
    frontEnd.addScript({OK});
    EXPECT_EQ(startOptions(host, frontEnd), RESULT_OK);
    EXPECT_FALSE(frontEnd.hostEnabledWhileOpen);
    EXPECT_TRUE(windowIsEnabled(window.handle()));
    EXPECT_EQ(host.params.pixelData, nullptr);
    EXPECT_EQ(dialogInstance, host.state()) << "left pointing at the record";

    // 138 by 128 units at 6 by 13 pixels per 4 by 8 are 207 by 208 pixels;
    // with the modal frame and the caption the window is 215 by 234,
    // centred over the host's 400 by 300: 100 + 92, 100 + 33.
    const platform::DialogView& view = frontEnd.runs()[0].opened;
    // 138 * 6 / 4 is 207 and the frame adds 8, giving 215; (400 - 215) / 2 is 92 with the half
    // dropped. Downwards, 234 leaves 66 of the 300 pixels, half of which is 33.
    EXPECT_EQ(view.windowRect.left, 192);
    EXPECT_EQ(view.windowRect.top, 133);
    EXPECT_EQ(view.windowRect.right - view.windowRect.left, 215);
    EXPECT_EQ(view.windowRect.bottom - view.windowRect.top, 234);
    EXPECT_EQ(view.caption, "BMP Options");
    EXPECT_TRUE(controlIn(view, ID_WINDOWS)->focused) << "the first tab stop has the focus";
}

TEST(OptionsDialog, TheTemplateHasEveryControl)
{
    struct Expected {
        int id;
        platform::ControlKind kind;
        const char* text;
        // Left, top, right and bottom in dialog units, not a width and a height: the first group
        // box is 70 wide and 38 high.
        RECT units;
        // A group flag starts a new group that runs to the next flag. The arrow keys move within a
        // group, and only the first radio button of each takes part in the tab order.
        bool group, tabStop;
    };
    using K = platform::ControlKind;
    // Compared by position, so the order counts as well as the contents. The depth buttons stand
    // in a row from 1 to 24 bit, all in the group that the 1 bit button opens.
    const Expected expected[] = {
        {-1, K::GroupBox, "File Format", {7, 3, 77, 41}, true, false},
        {ID_WINDOWS, K::RadioButton, "&Windows", {14, 14, 64, 26}, true, true},
        {ID_OS2, K::RadioButton, "&OS2", {14, 26, 64, 38}, false, false},
        {-1, K::GroupBox, "Depth", {7, 46, 77, 108}, true, false},
        {ID_DEPTH1, K::RadioButton, "&1 bit", {14, 57, 54, 69}, true, true},
        {ID_DEPTH4, K::RadioButton, "&4 bit", {14, 69, 54, 81}, false, false},
        {ID_DEPTH8, K::RadioButton, "&8 bit", {14, 81, 54, 93}, false, false},
        {ID_DEPTH24, K::RadioButton, "&24 bit", {14, 93, 54, 105}, false, false},
        {ID_COMPRESS, K::CheckBox, "Compress (RLE)", {7, 113, 77, 125}, true, true},
        {IDOK, K::DefaultPushButton, "OK", {87, 7, 133, 21}, true, true},
        {IDCANCEL, K::PushButton, "Cancel", {87, 28, 133, 42}, true, true},
    };
    ModuleScope module;
    TestHost host;
    describeImage(host, MODE_GRAY, 0);
    // Cancel only closes the dialog; the checks read the view recorded when it opened.
    ScriptedFrontEnd frontEnd({CANCEL});
    startOptions(host, frontEnd);
    ASSERT_EQ(frontEnd.runs().size(), 1u);
    const platform::DialogView& view = frontEnd.runs()[0].opened;
    EXPECT_TRUE(view.hasCaption);
    // An ASSERT, since the loop indexes the controls by the length of the expected list.
    ASSERT_EQ(view.controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const platform::ControlView& control = view.controls[i];
        const Expected& e = expected[i];
        EXPECT_EQ(control.id, e.id) << e.text;
        EXPECT_EQ(control.kind, e.kind) << e.text;
        EXPECT_EQ(control.text, e.text);
        EXPECT_EQ(control.units.left, e.units.left) << e.text;
        EXPECT_EQ(control.units.top, e.units.top) << e.text;
        EXPECT_EQ(control.units.right, e.units.right) << e.text;
        EXPECT_EQ(control.units.bottom, e.units.bottom) << e.text;
        EXPECT_EQ(control.group, e.group) << e.text;
        EXPECT_EQ(control.tabStop, e.tabStop) << e.text;
        EXPECT_TRUE(control.visible) << e.text;
    }
}

TEST(OptionsDialog, NoMemoryForFormatInfoShowsNoDialog)
{
    ModuleScope module;
    TestHost host;
    describeImage(host, MODE_INDEXED, 10);
    // The count starts at 0, so 1 is the second handle asked for.
    host.services.faults.failNewHandleAt = 1;  // the record succeeds, FormatInfo does not
    ScriptedFrontEnd frontEnd({OK});
    // startOptions expects the prepare call to succeed, so this error comes from the start call.
    // The OK in the script is left unread.
    EXPECT_EQ(startOptions(host, frontEnd), ERR_NO_MEMORY);
    EXPECT_TRUE(frontEnd.runs().empty());
    EXPECT_EQ(host.info(), nullptr);
}

TEST(OptionsDialog, ADialogThatCannotOpenCancels)
{
    TestHost host;
    describeImage(host, MODE_INDEXED, 10);
    ScriptedFrontEnd frontEnd({OK});
    // Saved and put back by hand around the call, before the checks, so later tests find the
    // global as it was.
    HINSTANCE kept = moduleInstance;
    moduleInstance = nullptr;  // no module: no template to open
    int16_t result = startOptions(host, frontEnd);
    moduleInstance = kept;
    EXPECT_EQ(result, RESULT_CANCELED);
    EXPECT_NE(std::string(lastDialogFailure()).find("#16001"), std::string::npos) << lastDialogFailure();
    EXPECT_TRUE(frontEnd.runs().empty());
    // Planning runs before the dialog is tried, so the layout for 10 colours, 4 bits without
    // compression, is in place although the call counts as cancelled.
    expectLayout(host.info(), {0, 4, 0}, "as planned");
}

TEST(OptionsDialog, OkWithNoDepthSelectedCountsAsCancel)
{
    // A front end that clears the depth group behind the procedure's back,
    // which no click can do, and then presses OK.
    class ClearDepths : public ScriptedFrontEnd {
    public:
        bool nextEvent(const platform::DialogView& view, InputEvent* event) override
        {
            // Clears the group once, before the first scripted event is handed over; later calls
            // go straight to the script.
            if (!cleared_) {
                cleared_ = true;
                // CheckRadioButton clears the buttons from the first id to the last and ticks the
                // one named. 0 is none of them, so the group is left with no selection.
                CheckRadioButton(view.window, ID_DEPTH1, ID_DEPTH24, 0);
            }
            return ScriptedFrontEnd::nextEvent(view, event);
        }

    private:
        bool cleared_ = false;
    };
    ModuleScope module;
    TestHost host;
    describeImage(host, MODE_INDEXED, 10);
    setBefore(host, Layout{0, 4, 2});
    ClearDepths frontEnd;
    // The click on OS2 comes before OK so that the record shows the other choices were still taken
    // over when no depth was.
    frontEnd.addScript({clickOn(ID_OS2), OK});
    EXPECT_EQ(startOptions(host, frontEnd), RESULT_CANCELED);
    InstanceState* inst = host.state();
    // -1 stands for no depth. Compress was ticked at the opening, from {0, 4, 2}, but choosing OS2
    // unticked it, so chosenRle is 0.
    EXPECT_EQ(inst->chosenDepth, -1);
    EXPECT_EQ(inst->chosenRle, 0);
    EXPECT_EQ(inst->chosenOs2, 1);
    // The cancelled call leaves the whole layout alone, the header type included, although
    // chosenOs2 is 1.
    expectLayout(host.info(), {0, 4, 2}, "unchanged");
}

TEST(OptionsDialog, OpensFromTheModulesOwnResources)
{
    // Filled by the observer on each lookup, so it ends up holding the last one.
    struct Seen {
        HINSTANCE module = nullptr;
        LPCSTR name = nullptr;
        LPCSTR type = nullptr;
    } seen;
    ModuleScope module;
    // The lambda captures nothing, so it can be passed as a plain function pointer; seen reaches
    // it through the context argument.
    librarySetResourceObserver(
        [](void* context, HINSTANCE instance, LPCSTR name, LPCSTR type, HRSRC) {
            Seen* s = static_cast<Seen*>(context);
            s->module = instance;
            s->name = name;
            s->type = type;
        },
        &seen);
    TestHost host;
    describeImage(host, MODE_GRAY, 0);
    ScriptedFrontEnd frontEnd({OK});
    EXPECT_EQ(startOptions(host, frontEnd), RESULT_OK);
    // Taken off before seen goes out of scope, since the observer holds its address.
    librarySetResourceObserver(nullptr, nullptr);
    EXPECT_EQ(seen.module, module.instance());
    // Both sides are a number carried in a pointer, not text, so comparing the pointers is what is
    // needed; reading them as strings would fail.
    EXPECT_EQ(seen.name, MAKEINTRESOURCE(DLG_OPTIONS));
    EXPECT_EQ(seen.type, RT_DIALOG);
}

// BMPPROC is exported: called with messages it does not handle, or before
// any options dialog ran, it answers 0.
TEST(OptionsDialog, BmpProcAnswersOnlyWhatItHandles)
{
    // The procedure finds its record through this global. The test sets it to null and then to a
    // local record, so the old value has to come back at the end.
    InstanceState* kept = dialogInstance;
    dialogInstance = nullptr;
    // With no record set, even the messages that the dialog handles give 0.
    EXPECT_EQ(BMPPROC(nullptr, WM_INITDIALOG, 0, 0), 0);
    EXPECT_EQ(BMPPROC(nullptr, WM_COMMAND, ID_COMPRESS, 0), 0);

    TestHost host;
    describeImage(host, MODE_GRAY, 0);
    host.makeFormatInfo();
    // A record on the stack that points at the host's parameters, enough for the procedure without
    // an options call. It must outlive the calls made while dialogInstance points at it.
    InstanceState state{};
    state.params = &host.params;
    dialogInstance = &state;
    EXPECT_EQ(BMPPROC(nullptr, WM_COMMAND, 999, 0), 0) << "an id it does not know";
    EXPECT_EQ(BMPPROC(nullptr, WM_LBUTTONDOWN, 0, 0), 0);
    // The same message gave 0 above with no record. The window handle is still null, so the answer
    // does not depend on an open dialog.
    EXPECT_EQ(BMPPROC(nullptr, WM_COMMAND, ID_COMPRESS, 0), 1);
    // WM_COMMAND carries the control id in the low 16 bits and the notification code in the high
    // ones; here the code is 1 and the id is still recognised.
    EXPECT_EQ(BMPPROC(nullptr, WM_COMMAND, (1u << 16) | ID_OS2, 0), 1) << "the notification code is not looked at";
    dialogInstance = kept;
}

}  // namespace
}  // namespace zqtest
