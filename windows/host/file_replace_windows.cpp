// The Windows side of the safe save: CREATE_NEW for the temporary name,
// MoveFileEx over the target with write-through, FlushFileBuffers on the
// file's handle.
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <random>

#include "files/file_replace.h"
#include "files/host_file.h"
#include "system_message.h"

namespace zq {
namespace {

std::string folderOf(const std::string& path)
{
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

std::string reserveTemporaryBeside(const std::string& target)
{
    std::filesystem::path targetPath(target);
    std::string folder = folderOf(target);
    // The process id and a random tail keep two saves apart.
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "." + targetPath.filename().string() + ".zqhost-" +
                           std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++) + "-" +
                           std::to_string(seed() % 1000000) + ".tmp";
        std::string candidate = (std::filesystem::path(folder) / name).string();
        HANDLE file = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return candidate;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            throw FileError(target, "cannot create a file in its folder: " + systemMessage(error));
    }
    throw FileError(target, "cannot find a free temporary name in its folder");
}

std::string replaceWithTemporary(const std::string& temporary, const std::string& target)
{
    DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "is a folder";
    // A read-only target stays as it is: the platform refuses to replace it.
    if (!MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return "cannot replace the file: " + systemMessage(GetLastError());
    return "";
}

void removeQuietly(const std::string& path) noexcept
{
    if (!path.empty())
        DeleteFileA(path.c_str());
}

bool syncToDisk(HFILE file)
{
    // An HFILE of the 32- and 64-bit platform is its file handle, narrowed.
    return FlushFileBuffers(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file))) != FALSE;
}

}  // namespace zq
