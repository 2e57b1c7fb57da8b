// SafeSave: temporary file, flush, checked close, replace.
#include "files/safe_save.h"

#include "files/file_replace.h"
#include "files/pending_removal.h"

namespace zq {

SafeSave::SafeSave(std::string target) : target_(std::move(target))
{
    temporary_ = reserveTemporaryBeside(target_);
    // A second Ctrl-C ends the program at once; it removes this file first.
    setPendingRemoval(temporary_);
    try {
        file_ = HostFile::create(temporary_);
    } catch (const FileError& error) {
        abandon();
        throw FileError(target_, error.what());
    }
}

SafeSave::~SafeSave()
{
    abandon();
}

int64_t SafeSave::commit()
{
    if (done_)
        throw FileError(target_, "the save was already finished");
    bool synced = syncToDisk(file_.handle());
    int64_t length = -1;
    if (synced) {
        try {
            length = file_.length();
        } catch (const FileError&) {
            synced = false;
        }
    }
    // A write the platform still held can fail in the close; only a clean
    // close lets the file replace the target.
    bool closed = file_.close();
    if (!synced || !closed) {
        abandon();
        throw FileError(target_, synced ? "cannot write the file: a pending write failed at the close"
                                        : "cannot write the file: the data cannot be put on the disk "
                                          "(the disk may be full)");
    }
    std::string reason = replaceWithTemporary(temporary_, target_);
    if (!reason.empty()) {
        abandon();
        throw FileError(target_, reason);
    }
    done_ = true;
    clearPendingRemoval();
    return length;
}

void SafeSave::abandon() noexcept
{
    if (done_)
        return;
    done_ = true;
    file_.close();
    removeQuietly(temporary_);
    clearPendingRemoval();
}

}  // namespace zq
