// Files of the stand-in: HFILE handles over POSIX descriptors.
//
// Each handle keeps its own logical position and reads and writes at it
// with pread/pwrite, so a seek is pure bookkeeping and the position after a
// call is exactly the bytes moved so far. Every system call made for a
// handle is counted, and tests can make transfers come up short or seeks
// fail after a given point.
#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <deque>

#include "platform/file_control.h"

namespace {

struct OpenFile {
    bool inUse = false;
    int descriptor = -1;
    int64_t position = 0;
    FileFaults faults{-1, -1, -1};
    FileStats stats{};
};

// Handles start at this value so that 0 never names a file.
constexpr HFILE FIRST_HANDLE = 5;
constexpr size_t MAX_FILES = 4096;
// What one _lread or _lwrite may move: the interface's counts are 16-bit,
// and a Win32 caller may pass more; both fit here.
constexpr UINT TRANSFER_ERROR = (UINT)HFILE_ERROR;

std::mutex tableLock;
std::deque<OpenFile> files;  // a deque keeps records in place as it grows

OpenFile* fileOf(HFILE file)
{
    std::lock_guard<std::mutex> guard(tableLock);
    if (file < FIRST_HANDLE)
        return nullptr;
    size_t index = (size_t)(file - FIRST_HANDLE);
    if (index >= files.size() || !files[index].inUse)
        return nullptr;
    return &files[index];
}

HFILE adopt(int descriptor)
{
    if (descriptor < 0)
        return HFILE_ERROR;
    std::lock_guard<std::mutex> guard(tableLock);
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i].inUse) {
            files[i] = OpenFile{};
            files[i].inUse = true;
            files[i].descriptor = descriptor;
            return (HFILE)(FIRST_HANDLE + i);
        }
    }
    if (files.size() >= MAX_FILES) {
        close(descriptor);
        return HFILE_ERROR;
    }
    files.emplace_back();
    files.back().inUse = true;
    files.back().descriptor = descriptor;
    return (HFILE)(FIRST_HANDLE + files.size() - 1);
}

// Cuts a transfer to what the fault budget still allows.
size_t allowedBytes(int64_t* budget, size_t wanted)
{
    if (*budget < 0)
        return wanted;
    size_t allowed = (size_t)*budget < wanted ? (size_t)*budget : wanted;
    *budget -= (int64_t)allowed;
    return allowed;
}

}  // namespace

extern "C" {

HFILE _lopen(LPCSTR pathName, int readWrite)
{
    int flags = readWrite == OF_WRITE ? O_WRONLY : readWrite == OF_READWRITE ? O_RDWR : O_RDONLY;
    return adopt(open(pathName, flags | O_CLOEXEC));
}

HFILE _lcreat(LPCSTR pathName, int attribute)
{
    (void)attribute;
    return adopt(open(pathName, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

HFILE _lclose(HFILE file)
{
    OpenFile* open = fileOf(file);
    if (!open)
        return HFILE_ERROR;
    int status = close(open->descriptor);
    std::lock_guard<std::mutex> guard(tableLock);
    *open = OpenFile{};
    return status == 0 ? 0 : HFILE_ERROR;
}

LONG _llseek(HFILE file, LONG offset, int origin)
{
    OpenFile* open = fileOf(file);
    if (!open)
        return HFILE_ERROR;
    if (open->faults.seeksBeforeFailure == 0)
        return HFILE_ERROR;
    if (open->faults.seeksBeforeFailure > 0)
        --open->faults.seeksBeforeFailure;

    int64_t base = 0;
    if (origin == 1) {
        base = open->position;
    } else if (origin == 2) {
        struct stat status;
        ++open->stats.otherCalls;
        if (fstat(open->descriptor, &status) != 0)
            return HFILE_ERROR;
        base = status.st_size;
    } else if (origin != 0) {
        return HFILE_ERROR;
    }
    int64_t target = base + offset;
    // Positions are 32-bit signed on this interface; -1 is the failure value.
    if (target < 0 || target > INT32_MAX)
        return HFILE_ERROR;
    open->position = target;
    return (LONG)target;
}

UINT _lread(HFILE file, LPVOID buffer, UINT count)
{
    OpenFile* open = fileOf(file);
    if (!open)
        return TRANSFER_ERROR;
    size_t wanted = allowedBytes(&open->faults.readBudget, count);
    size_t done = 0;
    while (done < wanted) {
        ++open->stats.readCalls;
        ssize_t got = pread(open->descriptor, (char*)buffer + done, wanted - done,
                            (off_t)(open->position + (int64_t)done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return TRANSFER_ERROR;
        if (got == 0)
            break;
        done += (size_t)got;
    }
    open->position += (int64_t)done;
    return (UINT)done;
}

UINT _lwrite(HFILE file, LPCCH buffer, UINT count)
{
    OpenFile* open = fileOf(file);
    if (!open)
        return TRANSFER_ERROR;
    size_t wanted = allowedBytes(&open->faults.writeBudget, count);
    size_t done = 0;
    while (done < wanted) {
        ++open->stats.writeCalls;
        ssize_t put = pwrite(open->descriptor, buffer + done, wanted - done,
                             (off_t)(open->position + (int64_t)done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += (size_t)put;
    }
    open->position += (int64_t)done;
    return (UINT)done;
}

void fileNoFaults(FileFaults* faults)
{
    faults->readBudget = -1;
    faults->writeBudget = -1;
    faults->seeksBeforeFailure = -1;
}

BOOL fileSetFaults(HFILE file, const FileFaults* faults)
{
    OpenFile* open = fileOf(file);
    if (!open)
        return FALSE;
    open->faults = *faults;
    return TRUE;
}

BOOL fileGetStats(HFILE file, FileStats* stats)
{
    OpenFile* open = fileOf(file);
    if (!open)
        return FALSE;
    *stats = open->stats;
    return TRUE;
}

HFILE fileOpenMemory(const void* bytes, size_t byteCount)
{
    int descriptor = memfd_create("zq-memory-file", MFD_CLOEXEC);
    if (descriptor < 0)
        return HFILE_ERROR;
    size_t done = 0;
    while (done < byteCount) {
        ssize_t put = write(descriptor, (const char*)bytes + done, byteCount - done);
        if (put <= 0) {
            close(descriptor);
            return HFILE_ERROR;
        }
        done += (size_t)put;
    }
    return adopt(descriptor);
}

HFILE fileSync(HFILE file)
{
    OpenFile* open = fileOf(file);
    if (!open)
        return HFILE_ERROR;
    ++open->stats.otherCalls;
    return fsync(open->descriptor) == 0 ? 0 : HFILE_ERROR;
}

}  // extern "C"
