// The options dialog of a BMP module driven by clicks instead of a person,
// on the stand-in's scripted front end (a stand-in extra, as its views are): the clicks that turn the dialog as
// it opened into the requested choice, and the reason in words when the
// dialog does not let a click through.
//
// Controls of the dialog: header radio buttons 100 (Windows) and 101
// (OS/2), depth radio buttons 102 to 105 (1, 4, 8, 24 bits), the
// "Compress (RLE)" check box 106, which toggles, and OK (1).
#ifndef HOST_LIB_OPTIONS_CLICKS_H
#define HOST_LIB_OPTIONS_CLICKS_H

#include <optional>
#include <string>
#include <vector>

#include <platform/scripted_frontend.h>

#include "sequences/save_request.h"

namespace zq {

constexpr int ID_WINDOWS = 100;
constexpr int ID_OS2 = 101;
constexpr int ID_DEPTH1 = 102;
constexpr int ID_DEPTH4 = 103;
constexpr int ID_DEPTH8 = 104;
constexpr int ID_DEPTH24 = 105;
constexpr int ID_COMPRESS = 106;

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
