// Turning --header, --depth, --rle and --no-rle into clicks on the options
// dialog as it opened, and the reasons given when the dialog refuses one.
#include <gtest/gtest.h>

#include "dialogs/options_clicks.h"

namespace {

using platform::ControlKind;
using platform::ControlView;
using platform::DialogView;

// What the dialog shows when it opens. The cases fill this by position, so the order of the fields
// matters: {true, 8, false, true} is an OS/2 file at 8 bits with the box unticked and enabled.
// Fields left out keep their defaults, so {} is Windows, 8 bits, unticked.
struct Opened {
    bool os2 = false;
    int depth = 8;
    bool ticked = false;
    bool compressEnabled = true;
};

// Builds the dialog's view from the opened state. Each depth button compares itself with the one
// depth, so at most one is checked, and a depth other than 1, 4, 8 or 24 would leave all four
// unchecked.
DialogView optionsView(const Opened& o)
{
    DialogView view;
    view.caption = "BMP Options";
    // Controls are enabled unless the caller says otherwise; only the compression box makes use of
    // that.
    auto add = [&](int id, ControlKind kind, bool checked, bool enabled = true) {
        ControlView control;
        control.id = id;
        control.kind = kind;
        control.checked = checked;
        control.enabled = enabled;
        view.controls.push_back(control);
    };
    // Both header buttons come from the same flag, so exactly one of them is checked.
    add(zq::ID_WINDOWS, ControlKind::RadioButton, !o.os2);
    add(zq::ID_OS2, ControlKind::RadioButton, o.os2);
    add(zq::ID_DEPTH1, ControlKind::RadioButton, o.depth == 1);
    add(zq::ID_DEPTH4, ControlKind::RadioButton, o.depth == 4);
    add(zq::ID_DEPTH8, ControlKind::RadioButton, o.depth == 8);
    add(zq::ID_DEPTH24, ControlKind::RadioButton, o.depth == 24);
    add(zq::ID_COMPRESS, ControlKind::CheckBox, o.ticked, o.compressEnabled);
    add(IDOK, ControlKind::DefaultPushButton, false);
    add(IDCANCEL, ControlKind::PushButton, false);
    return view;
}

// Reduces the events to control ids so that a case can list them plainly. A wrong kind of event is
// reported with EXPECT, because ASSERT cannot be used in a function that returns a value; the id
// is still collected and the comparison goes on.
std::vector<int> clickedIds(const DialogView& view, const zq::SaveRequest& request)
{
    std::vector<int> ids;
    for (const platform::InputEvent& event : zq::optionsClicks(view, request)) {
        EXPECT_EQ(event.kind, platform::InputKind::ClickControl);
        ids.push_back(event.controlId);
    }
    return ids;
}

// An empty optional means that the setting was not asked for, which differs from false: os2 false
// asks for the Windows header, and rle false asks for no compression.
zq::SaveRequest request(std::optional<bool> os2, std::optional<int> depth, std::optional<bool> rle)
{
    zq::SaveRequest r;
    r.os2 = os2;
    r.depth = depth;
    r.rle = rle;
    return r;
}

// The lists are compared in order: header first, then depth, then the compression box, and OK
// last. The box has to come after the others because their clicks can change its tick.
TEST(OptionsClicks, ClickOnlyWhatMustChangeThenOk)
{
    const auto none = std::nullopt;
    struct Case {
        const char* what;
        Opened opened;
        zq::SaveRequest request;
        std::vector<int> clicks;
    };
    // Each request is measured against the state the dialog opened in, so the same request can
    // need a click in one case and none in another. In the last case the box opens disabled, yet
    // its click is still expected once the Windows and 4 bit clicks have gone before it.
    const Case cases[] = {
        {"nothing asked: confirm as opened", {}, request(none, none, none), {IDOK}},
        {"header already as asked", {}, request(false, none, none), {IDOK}},
        {"OS/2 asked", {}, request(true, none, none), {zq::ID_OS2, IDOK}},
        {"Windows asked on an OS/2 file", {true, 8, false, true}, request(false, none, none), {zq::ID_WINDOWS, IDOK}},
        {"depth already as asked", {false, 4}, request(none, 4, none), {IDOK}},
        {"another depth", {false, 4}, request(none, 8, none), {zq::ID_DEPTH8, IDOK}},
        {"RLE asked, box unticked", {}, request(none, none, true), {zq::ID_COMPRESS, IDOK}},
        {"RLE asked, box ticked", {false, 8, true}, request(none, none, true), {IDOK}},
        {"no RLE asked, box ticked", {false, 8, true}, request(none, none, false), {zq::ID_COMPRESS, IDOK}},
        {"no RLE asked, box unticked", {}, request(none, none, false), {IDOK}},
        // A click on OS/2, 1 bit or 24 bits clears the tick; the box is then
        // clicked again only if the tick is wanted.
        {"OS/2 clears the tick: no RLE needs no click", {false, 8, true}, request(true, none, false),
         {zq::ID_OS2, IDOK}},
        {"OS/2 and RLE: the box is clicked (and refused)", {false, 8, true}, request(true, none, true),
         {zq::ID_OS2, zq::ID_COMPRESS, IDOK}},
        {"24 bits clears the tick", {false, 8, true}, request(none, 24, false), {zq::ID_DEPTH24, IDOK}},
        {"1 bit and RLE", {false, 8, false}, request(none, 1, true), {zq::ID_DEPTH1, zq::ID_COMPRESS, IDOK}},
        // 4 and 8 bits keep the tick as it was.
        {"8 bits keeps the tick", {false, 4, true}, request(none, 8, true), {zq::ID_DEPTH8, IDOK}},
        {"header, depth and RLE at once", {true, 8, false, false}, request(false, 4, true),
         {zq::ID_WINDOWS, zq::ID_DEPTH4, zq::ID_COMPRESS, IDOK}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clickedIds(optionsView(c.opened), c.request), c.clicks) << c.what;
}

// The view has no controls at all, so the header, depth and RLE that were asked for are dropped
// without an error. OK is clicked although the view does not list it either.
TEST(OptionsClicks, ADialogWithoutTheseControlsIsJustConfirmed)
{
    DialogView other;
    other.caption = "Some Options";
    EXPECT_EQ(clickedIds(other, request(true, 4, true)), std::vector<int>{IDOK});
}

// The reason depends on the refused control, the image's mode and the header selected at the time:
// the compression box on an indexed image has one explanation under OS/2 and another under
// Windows.
TEST(OptionsClicks, RefusalsAreExplainedForTheImage)
{
    struct Case {
        int control;
        int16_t mode;
        bool os2Selected;
        const char* words;
    };
    const Case cases[] = {
        {zq::ID_DEPTH4, MODE_INDEXED, false, "colour table needs more than 16 entries"},
        {zq::ID_DEPTH24, MODE_INDEXED, false, "an indexed image"},
        {zq::ID_DEPTH8, MODE_BITMAP, false, "bitmap image (it is saved at 1 bit)"},
        {zq::ID_DEPTH1, MODE_RGB, false, "RGB image (it is saved at 24 bits)"},
        {zq::ID_DEPTH1, MODE_GRAY, false, "gray image"},
        {zq::ID_COMPRESS, MODE_INDEXED, true, "not offered with the OS/2 header"},
        {zq::ID_COMPRESS, MODE_INDEXED, false, "only at 4 or 8 bits"},
        {zq::ID_COMPRESS, MODE_RGB, false, "an RGB image"},
        {zq::ID_COMPRESS, MODE_BITMAP, false, "a bitmap image"},
    };
    for (const Case& c : cases) {
        // A script step made by hand, as if the click had met a disabled control; its after view
        // is the dialog the explanation can look at.
        platform::ScriptStep step;
        step.event = platform::clickOn(c.control);
        step.result.outcome = platform::InputOutcome::Disabled;
        // The depth is chosen so that one cause remains for a refused compression box. OS/2 is
        // paired with 8 bits, a depth that allows RLE, which leaves the header to blame; Windows
        // is paired with 1 bit, which leaves the depth.
        step.after = optionsView({c.os2Selected, c.os2Selected ? 8 : 1});
        std::string reason = zq::refusedClickReason(step, c.mode);
        // Only a telling part of the sentence is searched for, so the wording around it can change
        // without breaking the case.
        EXPECT_NE(reason.find(c.words), std::string::npos) << c.control << " mode " << c.mode << ": " << reason;
    }
}

TEST(OptionsClicks, AClosedDialogIsComparedWithTheRequest)
{
    DialogView closed = optionsView({false, 8, true});
    EXPECT_EQ(zq::closedDialogMismatch(closed, request(false, 8, true)), std::nullopt);
    // A request that asks for nothing agrees with whatever the dialog closed on.
    EXPECT_EQ(zq::closedDialogMismatch(closed, {}), std::nullopt);
    // From here each request contradicts a single setting and leaves the other two unasked, so no
    // comparison can hide behind another.
    EXPECT_NE(zq::closedDialogMismatch(closed, request(true, std::nullopt, std::nullopt)), std::nullopt);
    EXPECT_NE(zq::closedDialogMismatch(closed, request(std::nullopt, 4, std::nullopt)), std::nullopt);
    EXPECT_NE(zq::closedDialogMismatch(closed, request(std::nullopt, std::nullopt, false)), std::nullopt);
}

// After the estimate the layout save planning settled on is compared with
// the request: the dialog may take a choice that planning then overrides.
TEST(PlannedLayout, DifferencesFromTheRequestAreRefusals)
{
    zq::FormatDetails planned;
    planned.bitCount = 8;
    planned.compression = "none";
    planned.header = "os2";
    EXPECT_EQ(zq::plannedLayoutRefusal(request(true, 8, false), planned, MODE_INDEXED), std::nullopt);
    // The header agrees with the plan, so the refusal comes from the compression, and its text
    // must point to the Windows header as what RLE needs.
    auto rle = zq::plannedLayoutRefusal(request(true, std::nullopt, true), planned, MODE_INDEXED);
    ASSERT_TRUE(rle);
    EXPECT_NE(rle->find("Windows header"), std::string::npos) << *rle;
    auto depth = zq::plannedLayoutRefusal(request(std::nullopt, 4, std::nullopt), planned, MODE_GRAY);
    ASSERT_TRUE(depth);
    EXPECT_NE(depth->find("gray image is saved at 8 bits"), std::string::npos) << *depth;
    // Now the header is what differs, OS/2 asked and Windows planned. This check wants a refusal
    // but does not look at its words.
    planned.header = "windows";
    EXPECT_TRUE(zq::plannedLayoutRefusal(request(true, std::nullopt, std::nullopt), planned, MODE_RGB));
}

}  // namespace
