// Click planning over the dialog's view, and the reasons for refusals.
#include "dialogs/options_clicks.h"

#include "dialogs/option_words.h"

namespace zq {
namespace {

using platform::ControlView;
using platform::DialogView;

const ControlView* controlOf(const DialogView& view, int id)
{
    for (const ControlView& control : view.controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

// A control missing from the view counts as unchecked.
bool isChecked(const DialogView& view, int id)
{
    const ControlView* control = controlOf(view, id);
    return control && control->checked;
}

// The depth selected in the view; 0 when none is.
int selectedDepth(const DialogView& view)
{
    const int depths[] = {1, 4, 8, 24};
    for (int depth : depths)
        if (isChecked(view, depthButtonFor(depth)))
            return depth;
    return 0;
}

// All seven ids must be present, since the planning relies on them; with one missing, the dialog
// is treated as one without these options.
bool isOptionsDialog(const DialogView& view)
{
    const int ids[] = {ID_WINDOWS, ID_OS2, ID_DEPTH1, ID_DEPTH4, ID_DEPTH8, ID_DEPTH24, ID_COMPRESS};
    for (int id : ids)
        if (!controlOf(view, id))
            return false;
    return true;
}

}  // namespace

// The three locals track the state the dialog should have after the clicks planned so far, so each
// later choice is compared with that and not with the opening view. Opened at Windows, 8 bits,
// ticked, and asked for OS/2 with RLE, the plan is 101, which clears the tick, then 106 to set it
// again, then OK.
std::vector<platform::InputEvent> optionsClicks(const DialogView& opened, const SaveRequest& request)
{
    std::vector<platform::InputEvent> clicks;
    if (isOptionsDialog(opened)) {
        bool os2 = isChecked(opened, ID_OS2);
        int depth = selectedDepth(opened);
        bool ticked = isChecked(opened, ID_COMPRESS);
        if (request.os2 && *request.os2 != os2) {
            os2 = *request.os2;
            clicks.push_back(platform::clickOn(os2 ? ID_OS2 : ID_WINDOWS));
            if (os2)
                ticked = false;
        }
        // With no depth selected the local is 0, so a requested depth gets its click.
        if (request.depth && *request.depth != depth) {
            depth = *request.depth;
            clicks.push_back(platform::clickOn(depthButtonFor(depth)));
            if (depth == 1 || depth == 24)
                ticked = false;
        }
        if (request.rle && *request.rle != ticked)
            clicks.push_back(platform::clickOn(ID_COMPRESS));
    }
    clicks.push_back(platform::clickOn(IDOK));
    return clicks;
}

// The header state is taken from the view after the step, so the reason fits the dialog as the
// refused click left it.
std::string refusedClickReason(const platform::ScriptStep& step, int16_t mode)
{
    int id = step.event.controlId;
    std::string reason = refusedOptionReason(id, isChecked(step.after, ID_OS2), mode);
    if (!reason.empty())
        return reason;
    return "the dialog refused a click on control " + std::to_string(id) +
           (step.result.reason.empty() ? std::string() : ": " + step.result.reason);
}

// Parts the request leaves unset are not compared. The first difference in the order header,
// depth, compression is the one reported.
std::optional<std::string> closedDialogMismatch(const DialogView& last, const SaveRequest& request)
{
    if (!isOptionsDialog(last))
        return std::nullopt;
    if (request.os2 && *request.os2 != isChecked(last, ID_OS2))
        return std::string("the dialog did not take the ") + (*request.os2 ? "OS/2" : "Windows") + " header";
    if (request.depth && *request.depth != selectedDepth(last))
        return "the dialog did not take a depth of " + depthWords(*request.depth);
    if (request.rle && *request.rle != isChecked(last, ID_COMPRESS))
        return std::string("the dialog did not take compression ") + (*request.rle ? "on" : "off");
    return std::nullopt;
}

}  // namespace zq
