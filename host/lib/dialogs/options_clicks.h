// The options dialog of a BMP module driven by clicks instead of a person,
// on the stand-in's scripted front end (a stand-in extra, as its views are): the clicks that turn the dialog as
// it opened into the requested choice, and the reason in words when the
// dialog does not let a click through.
#ifndef HOST_LIB_OPTIONS_CLICKS_H
#define HOST_LIB_OPTIONS_CLICKS_H

#include <optional>
#include <string>
#include <vector>

#include <platform/scripted_frontend.h>

#include "dialogs/options_ids.h"
#include "sequences/save_request.h"

namespace zq {

// A click on every control whose state must change, in the order header,
// depth, compression, then OK. The check box is clicked only when its tick
// must change; the tick it will have by then follows the dialog's rules
// (a click on OS/2, 1 bit or 24 bits clears it). A dialog without these
// controls is just confirmed.
std::vector<platform::InputEvent> optionsClicks(const platform::DialogView& opened, const SaveRequest& request);

// Why the dialog refused the step, for an image of the mode.
std::string refusedClickReason(const platform::ScriptStep& step, int16_t mode);

// Why the dialog as it closed differs from the request; null when it shows
// every part that was asked for.
std::optional<std::string> closedDialogMismatch(const platform::DialogView& last, const SaveRequest& request);

}  // namespace zq

#endif  // HOST_LIB_OPTIONS_CLICKS_H
