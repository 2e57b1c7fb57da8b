// The words a host gives when the options dialog of a BMP module does not
// take a choice: shared by every front end that turns flags into clicks.
#ifndef HOST_LIB_DIALOGS_OPTION_WORDS_H
#define HOST_LIB_DIALOGS_OPTION_WORDS_H

#include <cstdint>
#include <string>

namespace zq {

// "1 bit", "4 bits".
std::string depthWords(int depth);

// Why a click on the control was refused, for an image of the colour mode,
// with the OS/2 header selected or not; empty for a control that is not a
// depth button or the compression check box.
std::string refusedOptionReason(int controlId, bool os2Selected, int16_t mode);

}  // namespace zq

#endif  // HOST_LIB_DIALOGS_OPTION_WORDS_H
