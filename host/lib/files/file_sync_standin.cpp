// The flush to the disk through the stand-in's own file control: its HFILE
// is not a descriptor the host could fsync itself.
#include <platform/file_control.h>

#include "files/file_replace.h"

namespace zq {

bool syncToDisk(HFILE file)
{
    return fileSync(file) != HFILE_ERROR;
}

}  // namespace zq
