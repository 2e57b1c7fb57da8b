// The options dialog, through ENTRYPOINT1 and the real dialog procedure, on
// arbitrary sequences of clicks, points and keys for an image of any mode
// and palette. After opening and after every event: one header button and
// one depth button are selected, the depths disabled at opening stay
// disabled, "Compress (RLE)" is never ticked while disabled, and bitmap and
// RGB images never get it enabled. A confirmed choice is stored in
// FormatInfo as the dialog showed it.
#include <cstring>

#include <platform/library_control.h>
#include <platform/scripted_frontend.h>
#include <platform/window_control.h>

#include "bmp/format_info.h"
#include "entry/exports.h"
#include "fuzz_host.h"
#include "support/linked_module.h"
#include "resources/resource_ids.h"

namespace {

// Null when the view has no such control, so a caller must know that the control exists before it
// uses the result.
const platform::ControlView* control(const platform::DialogView& view, int id)
{
    for (const platform::ControlView& candidate : view.controls)
        if (candidate.id == id)
            return &candidate;
    return nullptr;
}

// Counts over firstId to lastId, both included, so the identifiers of a group must be consecutive
// in the resources. Each button must exist; a missing one stops the run here.
int selectedCount(const platform::DialogView& view, int firstId, int lastId)
{
    int count = 0;
    for (int id = firstId; id <= lastId; ++id) {
        const platform::ControlView* button = control(view, id);
        zqfuzz::require(button != nullptr, "a control of the options dialog is missing");
        count += button->checked ? 1 : 0;
    }
    return count;
}

void checkRules(const platform::DialogView& opened, const platform::DialogView& view, int16_t mode)
{
    // These two counts come first because they also prove that the header and depth buttons exist,
    // which the loop below relies on when it dereferences them.
    zqfuzz::require(selectedCount(view, ID_WINDOWS, ID_OS2) == 1, "not exactly one header kind selected");
    zqfuzz::require(selectedCount(view, ID_DEPTH1, ID_DEPTH24) == 1, "not exactly one depth selected");
    // The rule runs one way: a depth that was enabled at opening is not checked here.
    for (int id = ID_DEPTH1; id <= ID_DEPTH24; ++id)
        if (!control(opened, id)->enabled)
            zqfuzz::require(!control(view, id)->enabled, "a depth disabled at opening became enabled");
    const platform::ControlView* compress = control(view, ID_COMPRESS);
    zqfuzz::require(!compress->checked || compress->enabled, "compression ticked while disabled");
    if (mode == MODE_BITMAP || mode == MODE_RGB)
        zqfuzz::require(!compress->enabled && !compress->checked, "compression offered for a bitmap or RGB image");
}

// Builds one event from the next bytes: the first picks the kind, then one byte picks a control or
// key, or eight bytes give a point. Exhausted input reads as zeros, which makes a click on
// ID_WINDOWS.
platform::InputEvent eventFrom(zqfuzz::InputReader& input)
{
    static const int ids[] = {ID_WINDOWS, ID_OS2, ID_DEPTH1, ID_DEPTH4, ID_DEPTH8, ID_DEPTH24, ID_COMPRESS, IDOK,
                              IDCANCEL, -1, 0, 999};
    static const int keys[] = {platform::KEY_ENTER_PRESS, platform::KEY_ESCAPE_PRESS, platform::KEY_TAB_PRESS,
                               platform::KEY_SHIFT_TAB_PRESS, platform::KEY_SPACE_PRESS, platform::KEY_UP_PRESS,
                               platform::KEY_DOWN_PRESS, platform::KEY_LEFT_PRESS, platform::KEY_RIGHT_PRESS,
                               'w', 'o', '1', '4', '8', '2', 'c', 'x'};
    uint8_t kind = input.byte() % 3;
    if (kind == 0)
        return platform::clickOn(ids[input.byte() % (sizeof ids / sizeof ids[0])]);
    if (kind == 1)
        return platform::keyPress(keys[input.byte() % (sizeof keys / sizeof keys[0])]);
    return platform::clickAt(input.range(-20, 400), input.range(-20, 400));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zqfuzz::InputReader input(data, size);
    // The settings take the first 8 bytes, four single ones and four for colours, and the events
    // follow. Changing the order or number of these reads gives saved inputs another meaning.
    int16_t mode = (int16_t)(input.byte() % 4);
    bool os2Before = input.flag();
    uint16_t bitsBefore = input.flag() ? 4 : 8;
    bool rleBefore = input.flag();
    int32_t colours = input.range(1, 256);
    std::vector<platform::InputEvent> events;
    // Each event uses at least one byte, so the loop ends; the cap of 64 bounds the time a long
    // input can take.
    while (input.left() > 0 && events.size() < 64)
        events.push_back(eventFrom(input));

    // Static, so the module is loaded once per process and shared by all inputs.
    static HINSTANCE module = zqtest::loadLinkedModule();
    zqfuzz::require(module != nullptr, "the module did not load");
    RECT outer{100, 100, 500, 400}, client{104, 124, 496, 396};
    HWND window = createHostWindow(&outer, &client);

    platform::ScriptedFrontEnd frontEnd(events);
    // The platform is given the address of a local object, so it must be reset before this
    // function returns.
    platform::setDialogFrontEnd(&frontEnd);

    zq::HostServices services;
    FormatParams params{};
    services.attach(params);
    params.colorMode = mode;
    params.imageCols = 17;
    params.imageRows = 5;
    HWND platformData[1] = {window};
    params.platform = platformData;
    // Colours up to `colours`, black after them: planning reduces the table.
    for (int i = 0; i < 256; ++i) {
        // With colours = 3 the table starts (1,2,255), (8,5,254), (15,8,253) and is black from
        // entry 3 on. Blue differs for each i, so no two of the image's own entries are equal.
        bool own = i < colours;
        params.paletteRed[i] = own ? (uint8_t)(i * 7 + 1) : 0;
        params.paletteGreen[i] = own ? (uint8_t)(i * 3 + 2) : 0;
        params.paletteBlue[i] = own ? (uint8_t)(255 - i) : 0;
    }
    HostHandle instance = nullptr;
    {
        // The record is allocated while these services are active, and zeroed so that the fields
        // not set below have a known value.
        zq::ActiveServices scope(services);
        params.formatInfo = services.newHandle((int32_t)sizeof(FormatInfo));
        std::memset(*params.formatInfo, 0, sizeof(FormatInfo));
    }
    FormatInfo* info = static_cast<FormatInfo*>(*params.formatInfo);
    info->isOs2 = os2Before;
    info->bitCount = bitsBefore;
    // The value is 1 at 4 bits as well; the comparison after the call only looks at zero or
    // nonzero.
    info->compression = rleBefore ? 1 : 0;

    int16_t result = zq::callModule(ENTRYPOINT1, services, SEL_OPTIONS_START, &params, &instance);
    // Detached before any check, while frontEnd still exists.
    platform::setDialogFrontEnd(nullptr);
    destroyHostWindow(window);

    // Must come before runs()[0], which needs at least one run.
    zqfuzz::require(frontEnd.runs().size() == 1, "the options dialog did not run once");
    const platform::ScriptedRun& run = frontEnd.runs()[0];
    // Comparing the opening view with itself applies the rules before the first event, and proves
    // that its depth buttons exist before the later views are compared with them.
    checkRules(run.opened, run.opened, mode);
    for (const platform::ScriptStep& step : run.steps)
        checkRules(run.opened, step.after, mode);
    if (result == RESULT_OK) {
        // What OK stored is what the dialog showed as it closed.
        const platform::DialogView& last = run.last;
        zqfuzz::require(info->isOs2 == (control(last, ID_OS2)->checked ? 1 : 0), "header kind stored wrongly");
        // In the order of the identifiers from ID_DEPTH1, so that i picks both the button and its
        // bit count.
        int depths[] = {1, 4, 8, 24};
        for (int i = 0; i < 4; ++i)
            if (control(last, ID_DEPTH1 + i)->checked)
                zqfuzz::require(info->bitCount == depths[i], "depth stored wrongly");
        // A tick counts only at 4 or 8 bits; at 1 or 24 the stored compression has to be 0.
        bool rle = control(last, ID_COMPRESS)->checked && (info->bitCount == 4 || info->bitCount == 8);
        zqfuzz::require((info->compression != 0) == rle, "compression stored wrongly");
    } else {
        // A cancel is the only other result accepted; an error code is a finding.
        zqfuzz::require(result == RESULT_CANCELED, "options start failed otherwise than by a cancel");
    }
    zqfuzz::requireClean(services);
    return 0;
}
