// The one temporary file the program may have to remove when it is told to
// stop at once (a second Ctrl-C). Kept in static storage so that a signal
// handler can read it without allocating.
#ifndef HOST_LIB_PENDING_REMOVAL_H
#define HOST_LIB_PENDING_REMOVAL_H

#include <string>

namespace zq {

void setPendingRemoval(const std::string& path) noexcept;
void clearPendingRemoval() noexcept;
// The path, or null when there is none; safe to call from a signal handler.
const char* pendingRemoval() noexcept;

}  // namespace zq

#endif  // HOST_LIB_PENDING_REMOVAL_H
