// HostFile over _lopen, _lcreat, _lread, _lwrite, _llseek and _lclose.
#include "files/host_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zq {
namespace {

// The platform's transfer calls take a 16-bit-sized count on the old
// platform; the host moves large blocks in pieces no larger than this.
constexpr size_t TRANSFER_PIECE = 0x8000;

// Callers set errno to 0 before the platform call, so a 0 here means the call gave no reason and
// the text stands alone. The value is copied first because building the string may change errno.
std::string reasonFromErrno(const char* what)
{
    int saved = errno;
    if (saved == 0)
        return what;
    return std::string(what) + ": " + std::strerror(saved);
}

}  // namespace

HostFile::~HostFile()
{
    close();
}

// The source is left with HFILE_ERROR so that its destructor does not close the handle that now
// belongs here.
HostFile::HostFile(HostFile&& other) noexcept : file_(other.file_), path_(std::move(other.path_))
{
    other.file_ = HFILE_ERROR;
}

HostFile& HostFile::operator=(HostFile&& other) noexcept
{
    // Without this test a self-move would close the handle the object is meant to keep.
    if (this != &other) {
        close();
        file_ = other.file_;
        path_ = std::move(other.path_);
        other.file_ = HFILE_ERROR;
    }
    return *this;
}

HostFile HostFile::openForReading(const std::string& path)
{
    // A folder opens for reading on some systems and then fails every read.
    std::error_code ignored;
    // The error_code overload does not throw; if the check itself fails, the open below reports
    // the reason.
    if (std::filesystem::is_directory(path, ignored))
        throw FileError(path, "is a folder, not a file");
    errno = 0;
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        throw FileError(path, reasonFromErrno("cannot open the file"));
    return HostFile(file, path);
}

HostFile HostFile::create(const std::string& path)
{
    errno = 0;
    HFILE file = _lcreat(path.c_str(), 0);
    if (file == HFILE_ERROR)
        throw FileError(path, reasonFromErrno("cannot create the file"));
    return HostFile(file, path);
}

size_t HostFile::read(void* bytes, size_t count)
{
    auto* out = static_cast<uint8_t*>(bytes);
    size_t done = 0;
    // A request for 70,000 bytes goes out as 32,768, 32,768 and 4,464. A piece that comes back
    // short ends the loop as the end of the file.
    while (done < count) {
        size_t piece = std::min(count - done, TRANSFER_PIECE);
        errno = 0;
        UINT moved = _lread(file_, out + done, (UINT)piece);
        // Tested before the count is added, since the error value cast to UINT is a huge number.
        if (moved == (UINT)HFILE_ERROR)
            throw FileError(path_, reasonFromErrno("cannot read the file"));
        done += moved;
        if (moved < piece)
            break;
    }
    return done;
}

void HostFile::write(const void* bytes, size_t count)
{
    const auto* in = static_cast<const uint8_t*>(bytes);
    size_t done = 0;
    while (done < count) {
        size_t piece = std::min(count - done, TRANSFER_PIECE);
        errno = 0;
        UINT moved = _lwrite(file_, reinterpret_cast<LPCCH>(in + done), (UINT)piece);
        // A short write fails here just as the error value does.
        if (moved != piece)
            throw FileError(path_, reasonFromErrno("cannot write the file"));
        done += moved;
    }
}

std::vector<uint8_t> HostFile::readRest()
{
    std::vector<uint8_t> bytes;
    uint8_t piece[TRANSFER_PIECE];
    for (;;) {
        size_t moved = read(piece, sizeof piece);
        bytes.insert(bytes.end(), piece, piece + moved);
        // A short piece marks the end. When exactly 65,536 bytes remain, a third read moves 0 and
        // finishes the loop.
        if (moved < sizeof piece)
            return bytes;
    }
}

int64_t HostFile::length()
{
    // Seeks to the end to learn the length, then back to where the file stood, so a caller's next
    // read or write is not displaced.
    LONG here = _llseek(file_, 0, 1);
    LONG end = _llseek(file_, 0, 2);
    if (here == HFILE_ERROR || end == HFILE_ERROR || _llseek(file_, here, 0) == HFILE_ERROR)
        throw FileError(path_, "cannot find the length of the file");
    return end;
}

bool HostFile::close()
{
    if (file_ == HFILE_ERROR)
        return true;
    HFILE file = file_;
    // Cleared before the close, so a second call or the destructor finds no handle, even if this
    // close fails.
    file_ = HFILE_ERROR;
    return _lclose(file) != HFILE_ERROR;
}

}  // namespace zq
