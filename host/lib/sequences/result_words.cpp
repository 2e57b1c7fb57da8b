// One phrase per result code.
#include "sequences/result_words.h"

#include <zqi/plugin.h>

namespace zq {

// Maps a module result code to a phrase for an error message, with one fallback phrase for codes
// it does not list.
std::string resultWords(int16_t result, Step step, const std::string& formatName)
{
    switch (result) {
    case RESULT_OK:
        return "done";
    case RESULT_CANCELED:
        return "cancelled";
    case ERR_SEEK:
        return "cannot move to a position in the file";
    case ERR_READ:
        return "the file ends too early or cannot be read";
    case ERR_WRITE:
        return "cannot write the file (the disk may be full)";
    case ERR_NO_MEMORY:
        return "out of memory";
    // The one code whose meaning depends on the step: a colour mode problem when reading, an
    // unsuitable image when saving.
    case ERR_BAD_PARAMS:
        return step == Step::Reading ? "the module delivers a colour mode the host does not take"
                                     : "the module cannot save an image of this kind";
    case ERR_CANNOT_READ:
        return "not a " + formatName + " file the module can read";
    default:
        return "the module reported a failure";
    }
}

}  // namespace zq
