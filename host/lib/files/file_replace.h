// The file-system steps of a safe save that the platform's file calls do
// not offer: a fresh temporary name beside the target, the replacement of
// the target by that file, removal, and the flush to the disk.
#ifndef HOST_LIB_FILE_REPLACE_H
#define HOST_LIB_FILE_REPLACE_H

#include <string>

#include "modules/platform_calls.h"

namespace zq {

// Creates an empty file with a name no other file has, in the folder of
// target, and returns its path. Throws FileError naming the target.
std::string reserveTemporaryBeside(const std::string& target);
// Puts the temporary file in the target's place in one step, keeping the
// permissions of a target that exists. Returns "" or the reason it failed.
std::string replaceWithTemporary(const std::string& temporary, const std::string& target);
void removeQuietly(const std::string& path) noexcept;
// Forces what was written to the open file onto the disk.
bool syncToDisk(HFILE file);

}  // namespace zq

#endif  // HOST_LIB_FILE_REPLACE_H
