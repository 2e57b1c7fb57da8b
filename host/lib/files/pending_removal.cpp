// Static storage of the temporary file a hard stop must remove.
#include "files/pending_removal.h"

#include <atomic>
#include <cstring>

namespace zq {
namespace {

char storedPath[4096];
std::atomic<bool> stored{false};

}  // namespace

void setPendingRemoval(const std::string& path) noexcept
{
    stored = false;
    if (path.size() >= sizeof storedPath)
        return;  // too long to keep; the ordinary paths still remove it
    std::memcpy(storedPath, path.c_str(), path.size() + 1);
    stored = true;
}

void clearPendingRemoval() noexcept
{
    stored = false;
}

const char* pendingRemoval() noexcept
{
    return stored ? storedPath : nullptr;
}

}  // namespace zq
