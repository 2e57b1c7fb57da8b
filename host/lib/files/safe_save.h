// Saving that never loses data: the new file is written under a temporary
// name in the target's folder and replaces the target only when every
// write, the flush to the disk and the close succeeded. Until commit()
// succeeds an existing target is untouched; an uncommitted save removes
// its temporary file when it goes.
#ifndef HOST_LIB_SAFE_SAVE_H
#define HOST_LIB_SAFE_SAVE_H

#include <string>

#include "files/host_file.h"

namespace zq {

class SafeSave {
public:
    // Creates the temporary file; throws FileError naming the target when
    // the folder does not take a new file.
    explicit SafeSave(std::string target);
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    HostFile& file() { return file_; }
    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }

    // Flushes, closes and puts the file in the target's place, and returns
    // its length; throws FileError naming the target on any failure, the
    // temporary file then being removed. Writes the platform still held
    // can fail here, so only commit tells that the file is complete.
    int64_t commit();
    // Closes and removes the temporary file; the target stays as it was.
    void abandon() noexcept;

private:
    std::string target_;
    std::string temporary_;
    HostFile file_;
    bool done_ = false;
};

}  // namespace zq

#endif  // HOST_LIB_SAFE_SAVE_H
