// POSIX side of the safe save: O_EXCL creation of the temporary name,
// rename(2) over the target, fsync of the folder.
#include "files/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "files/host_file.h"

namespace zq {
namespace {

std::string folderOf(const std::string& path)
{
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string systemReason(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

}  // namespace

std::string reserveTemporaryBeside(const std::string& target)
{
    std::filesystem::path targetPath(target);
    std::string folder = folderOf(target);
    // A name that starts with a dot stays out of plain listings; the
    // process id and a random tail keep two saves apart.
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "." + targetPath.filename().string() + ".zqhost-" + std::to_string(getpid()) + "-" +
                           std::to_string(counter++) + "-" + std::to_string(seed() % 1000000) + ".tmp";
        std::string candidate = (std::filesystem::path(folder) / name).string();
        int descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            close(descriptor);
            return candidate;
        }
        if (errno != EEXIST)
            throw FileError(target, systemReason("cannot create a file in its folder", errno));
    }
    throw FileError(target, "cannot find a free temporary name in its folder");
}

std::string replaceWithTemporary(const std::string& temporary, const std::string& target)
{
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return "is a folder";
        chmod(temporary.c_str(), existing.st_mode & 07777);
    }
    if (rename(temporary.c_str(), target.c_str()) != 0)
        return systemReason("cannot replace the file", errno);
    // The new name is durable only once the folder itself is on the disk.
    int folder = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return "";
}

void removeQuietly(const std::string& path) noexcept
{
    if (!path.empty())
        unlink(path.c_str());
}

}  // namespace zq
