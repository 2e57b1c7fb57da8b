// How the module's dialogs meet the user: the host's window that they are
// placed over, and the front end that shows them. Without --interactive
// the host clicks through the dialogs itself; with it the dialogs are
// drawn on the terminal and the user decides.
#ifndef HOST_LIB_DIALOG_FRONT_ENDS_H
#define HOST_LIB_DIALOG_FRONT_ENDS_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sequences/save_request.h"

namespace zq {

// The platform data of FormatParams and AboutParams: its first field is
// the host window that the module's dialogs take as their parent.
void* hostPlatformData();

// One front end, in force for the platform's dialogs while the object
// lives; the default comes back when it goes.
class DialogRun {
public:
    virtual ~DialogRun();
    // Options dialog driven by clicks: why it did not take the request
    // (a refused click, a dialog that did not open, a choice that did not
    // stick), or null when it did. mode is the image's.
    virtual std::optional<std::string> refusal(int16_t mode) const;
    // About box confirmed by the host: the texts it showed, in order.
    virtual std::vector<std::string> shownTexts() const;
};

// Clicks that turn the options dialog into the request, then OK.
std::unique_ptr<DialogRun> clickThroughOptions(const SaveRequest& request);
// Enter on the about box once it has been read.
std::unique_ptr<DialogRun> confirmAboutBox();
// The terminal front end on standard input and output; null, with the
// reason, when there is no usable terminal.
std::unique_ptr<DialogRun> showOnTerminal(std::string* whyNot);

// Why the last dialog failed to open, or "".
std::string lastDialogFailureReason();

}  // namespace zq

#endif  // HOST_LIB_DIALOG_FRONT_ENDS_H
