// Files of the stand-in: HFILE handles over POSIX descriptors, each with a
// user-space cache in front of the descriptor, as an operating system's
// file cache would give the platform's callers.
//
// Each handle keeps its own logical position and moves bytes at it with
// pread/pwrite, so a seek is pure bookkeeping and the position after a
// call is exactly the bytes the caller moved so far. The cache is one
// window of the file:
//
//   file   ... | start                      start+length |  ...
//   cache        [ bytes mirroring the file ]( unused  )   capacity
//                      [dirtyFrom, dirtyTo) not yet on disk
//
// Small reads are served from the window and refill it on a miss; reads
// of a whole window or more that miss it go straight to the descriptor.
// Writes fill the window and reach the disk when it is full, when a seek
// leaves it, before the length is asked for, in fileSync and on close;
// what is left of a large write once the window went out goes straight to
// the descriptor. Fault budgets count the bytes the caller moves and act
// on the call itself, never on a later flush; the call counts count the
// real system calls.
//
// A flush that fails discards what it could not write: the call that
// needed the flush fails (none of its bytes in the lost window count as
// moved), and the handle remembers the loss, so that fileSync and _lclose
// report it even when the failure came from a seek whose caller does not
// look at the status.
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/file_control.h"

namespace {

// Large enough that a file written from the start goes out in few calls
// (each costs about as much as copying tens of KiB here), small enough to
// stay in the processor's second-level cache.
constexpr size_t DEFAULT_CACHE_BYTES = 256 * 1024;

struct OpenFile {
    // The logical position, kept as the address it has in the cache's
    // address space: cache + (position - start), in unsigned arithmetic so
    // that any position has one. Inside the window it is the address of
    // the byte at the position, which is all the one-byte read needs;
    // positionOf() and setPosition() convert, and whatever moves start or
    // the cache keeps the position through them.
    uintptr_t cursor = 0;
    // What the quick paths of _lread and _lwrite may do without a look at
    // anything else: read from the cursor up to readLimit (the end of the
    // window's bytes, or 0 while the position is outside the window), and
    // write on at the end of the dirty bytes below quickWriteEnd (at most
    // capacity). Each is 0 while budgets, the handle's mode or a missing
    // cache send transfers the long way; settle() recomputes them.
    uintptr_t readLimit = 0;
    size_t quickWriteEnd = 0;
    int descriptor = -1;
    bool readable = true;
    bool writable = true;
    FileFaults faults{-1, -1, -1};
    FileStats stats{};
    bool lostWrites = false;  // a flush failed since the handle was opened

    size_t capacity = DEFAULT_CACHE_BYTES;  // 0: every transfer is a system call
    std::unique_ptr<char[]> cache;          // allocated on first use
    int64_t start = 0;                      // file offset of cache[0]
    size_t length = 0;                      // cache[0, length) mirrors the file
    size_t dirtyFrom = 0;                   // cache[dirtyFrom, dirtyTo) awaits the disk
    size_t dirtyTo = 0;
};

// Handles start at this value so that 0 never names a file.
constexpr HFILE FIRST_HANDLE = 5;
constexpr size_t MAX_FILES = 4096;
constexpr UINT TRANSFER_ERROR = (UINT)HFILE_ERROR;

// Every transfer looks its handle up, a byte at a time for some callers, so
// the lookup takes no lock: slots are published with release stores and
// only opening and closing serialise on tableLock. A free slot holds
// noFile, whose quick ends are 0, so that the quick paths need no test of
// their own for it: they fall to the slow paths, which turn it away.
std::mutex tableLock;
OpenFile noFile;

template <size_t... SLOT>
constexpr std::array<std::atomic<OpenFile*>, sizeof...(SLOT)> freeSlots(std::index_sequence<SLOT...>)
{
    return {{((void)SLOT, &noFile)...}};
}
constinit std::array<std::atomic<OpenFile*>, MAX_FILES> files = freeSlots(std::make_index_sequence<MAX_FILES>{});
std::atomic<size_t> defaultCacheBytes{DEFAULT_CACHE_BYTES};

OpenFile* fileOf(HFILE file)
{
    size_t index = (size_t)(unsigned)(file - FIRST_HANDLE);
    if (index >= MAX_FILES)
        return nullptr;
    OpenFile* open = files[index].load(std::memory_order_acquire);
    return open == &noFile ? nullptr : open;
}

HFILE adopt(int descriptor)
{
    if (descriptor < 0)
        return HFILE_ERROR;
    int mode = fcntl(descriptor, F_GETFL) & O_ACCMODE;
    auto record = std::make_unique<OpenFile>();
    record->descriptor = descriptor;
    record->readable = mode != O_WRONLY;
    record->writable = mode != O_RDONLY;
    record->capacity = defaultCacheBytes.load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(tableLock);
    for (size_t i = 0; i < MAX_FILES; ++i) {
        if (files[i].load(std::memory_order_relaxed) == &noFile) {
            files[i].store(record.release(), std::memory_order_release);
            return (HFILE)(FIRST_HANDLE + i);
        }
    }
    close(descriptor);
    return HFILE_ERROR;
}

uintptr_t cacheAddress(const OpenFile& open)
{
    return (uintptr_t)open.cache.get();
}

int64_t positionOf(const OpenFile& open)
{
    return open.start + (int64_t)(open.cursor - cacheAddress(open));
}

void setPosition(OpenFile& open, int64_t position)
{
    open.cursor = cacheAddress(open) + (uintptr_t)(position - open.start);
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

bool isDirty(const OpenFile& open)
{
    return open.dirtyTo > open.dirtyFrom;
}

void emptyWindow(OpenFile& open)
{
    open.readLimit = 0;
    open.length = 0;
    open.dirtyFrom = open.dirtyTo = 0;
}

// pread until count bytes, the end of the file or an error; -1 on error.
int64_t readAt(OpenFile& open, char* buffer, size_t count, int64_t offset)
{
    size_t done = 0;
    while (done < count) {
        ++open.stats.readCalls;
        ssize_t got = pread(open.descriptor, buffer + done, count - done, (off_t)(offset + (int64_t)done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += (size_t)got;
    }
    return (int64_t)done;
}

// pwrite until count bytes or the first failure; the bytes written.
size_t writeAt(OpenFile& open, const char* buffer, size_t count, int64_t offset)
{
    size_t done = 0;
    while (done < count) {
        ++open.stats.writeCalls;
        ssize_t put = pwrite(open.descriptor, buffer + done, count - done, (off_t)(offset + (int64_t)done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += (size_t)put;
    }
    return done;
}

// Writes the dirty bytes out. On failure they are dropped with the window,
// since the file no longer matches it, and the handle remembers the loss.
bool flush(OpenFile& open)
{
    if (!isDirty(open))
        return true;
    size_t count = open.dirtyTo - open.dirtyFrom;
    size_t put = writeAt(open, open.cache.get() + open.dirtyFrom, count, open.start + (int64_t)open.dirtyFrom);
    if (put != count) {
        emptyWindow(open);
        open.lostWrites = true;
        return false;
    }
    open.dirtyFrom = open.dirtyTo = 0;
    return true;
}

void settle(OpenFile& open)
{
    bool cached = open.cache != nullptr;
    // The one-byte read only moves the cursor up, so a cursor at or after
    // the window's first byte stays inside it up to the limit.
    bool inWindow = open.cursor >= cacheAddress(open) && open.cursor < cacheAddress(open) + open.length;
    bool quickReads = cached && open.readable && open.faults.readBudget < 0 && inWindow;
    open.readLimit = quickReads ? cacheAddress(open) + open.length : 0;
    open.quickWriteEnd = cached && open.writable && open.faults.writeBudget < 0 ? open.capacity : 0;
}

bool ensureCache(OpenFile& open)
{
    if (!open.cache) {
        int64_t position = positionOf(open);
        open.cache.reset(new (std::nothrow) char[open.capacity]);
        setPosition(open, position);
    }
    return open.cache != nullptr;
}

bool windowHolds(const OpenFile& open, int64_t offset)
{
    return offset >= open.start && offset < open.start + (int64_t)open.length;
}

// Reads that miss the window and are at least this large skip it: copying
// them through the cache would cost more than the system calls it saves.
size_t directReadBytes(const OpenFile& open)
{
    return open.capacity;
}

// Reads at position and returns the bytes read or TRANSFER_ERROR; the
// window may move under the cursor, which the caller sets afterwards.
UINT readCachedAt(OpenFile& open, char* buffer, size_t wanted, int64_t position)
{
    size_t done = 0;
    while (done < wanted) {
        int64_t at = position + (int64_t)done;
        if (windowHolds(open, at)) {
            size_t offset = (size_t)(at - open.start);
            size_t count = open.length - offset < wanted - done ? open.length - offset : wanted - done;
            memcpy(buffer + done, open.cache.get() + offset, count);
            done += count;
            continue;
        }
        // The window is about to be replaced or bypassed: what it holds
        // for the disk goes there first.
        if (!flush(open))
            return TRANSFER_ERROR;
        if (wanted - done >= directReadBytes(open)) {
            int64_t got = readAt(open, buffer + done, wanted - done, at);
            if (got < 0)
                return TRANSFER_ERROR;
            done += (size_t)got;
            break;
        }
        emptyWindow(open);
        // One call: a short window is fine, the next miss asks again.
        ssize_t got;
        do {
            ++open.stats.readCalls;
            got = pread(open.descriptor, open.cache.get(), open.capacity, (off_t)at);
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            return TRANSFER_ERROR;
        open.start = at;
        open.length = (size_t)got;
        if (got == 0)
            break;  // the end of the file
    }
    return (UINT)done;
}

UINT readCached(OpenFile& open, char* buffer, size_t wanted)
{
    int64_t position = positionOf(open);
    UINT got = readCachedAt(open, buffer, wanted, position);
    setPosition(open, got == TRANSFER_ERROR ? position : position + (int64_t)got);
    return got;
}

// Puts bytes into the window at offset, as one dirty range: the clean
// bytes between two writes mirror the file, so writing them back again is
// harmless.
void putInWindow(OpenFile& open, size_t offset, const char* bytes, size_t count)
{
    memcpy(open.cache.get() + offset, bytes, count);
    if (offset + count > open.length)
        open.length = offset + count;
    if (!isDirty(open)) {
        open.dirtyFrom = offset;
        open.dirtyTo = offset + count;
    } else {
        if (offset < open.dirtyFrom)
            open.dirtyFrom = offset;
        if (offset + count > open.dirtyTo)
            open.dirtyTo = offset + count;
    }
}

// Writes fill the window to the last byte before it goes out, so that a
// file written from the start goes to the disk in whole windows at
// multiples of the window's size; what remains of a large write after
// that goes straight out. The call's bytes that a failed flush took with
// it do not count as written. As with readCachedAt, the caller sets the
// cursor after the call.
UINT writeCachedAt(OpenFile& open, const char* buffer, size_t wanted, int64_t at)
{
    bool continuesWindow = at >= open.start && at <= open.start + (int64_t)open.length;
    if (!continuesWindow) {
        if (!flush(open))
            return 0;
        emptyWindow(open);
        open.start = at;
    }
    size_t done = 0;     // bytes of this call in the window or on the disk
    size_t onDisk = 0;   // of those, the bytes already flushed
    while (done < wanted) {
        size_t offset = (size_t)(at + (int64_t)done - open.start);
        if (offset == open.capacity) {
            if (!flush(open)) {
                done = onDisk;
                break;
            }
            onDisk = done;
            emptyWindow(open);
            open.start = at + (int64_t)done;
            offset = 0;
        }
        if (offset == 0 && !isDirty(open) && wanted - done >= open.capacity) {
            emptyWindow(open);
            done += writeAt(open, buffer + done, wanted - done, at + (int64_t)done);
            break;
        }
        size_t count = open.capacity - offset < wanted - done ? open.capacity - offset : wanted - done;
        putInWindow(open, offset, buffer + done, count);
        done += count;
    }
    return (UINT)done;
}

UINT writeCached(OpenFile& open, const char* buffer, size_t wanted)
{
    int64_t position = positionOf(open);
    UINT put = writeCachedAt(open, buffer, wanted, position);
    setPosition(open, position + (int64_t)put);
    return put;
}

// Fields and RLE bytes are a few bytes long: for them a loop beats a call
// to memcpy.
constexpr UINT QUICK_BYTES = 8;

inline void copySmall(char* to, const char* from, UINT count)
{
    for (UINT i = 0; i < count; ++i)
        to[i] = from[i];
}

UINT readTheLongWay(OpenFile& open, char* buffer, UINT count);
UINT writeTheLongWay(OpenFile& open, const char* buffer, UINT count);

__attribute__((noinline)) UINT readSlowly(OpenFile& open, char* buffer, UINT count)
{
    UINT got = readTheLongWay(open, buffer, count);
    settle(open);
    return got;
}

__attribute__((noinline)) UINT writeSlowly(OpenFile& open, const char* buffer, UINT count)
{
    UINT put = writeTheLongWay(open, buffer, count);
    settle(open);
    return put;
}

// What _lread leaves after its one-byte path: fields of a few bytes inside
// the window, then everything else. A free slot ends here.
__attribute__((noinline)) UINT readShortOrSlowly(OpenFile& open, char* buffer, UINT count)
{
    if (&open == &noFile)
        return TRANSFER_ERROR;
    if (count <= QUICK_BYTES && open.cursor < open.readLimit && count <= open.readLimit - open.cursor) {
        copySmall(buffer, (const char*)open.cursor, count);
        open.cursor += count;
        return count;
    }
    return readSlowly(open, buffer, count);
}

UINT readTheLongWay(OpenFile& open, char* buffer, UINT count)
{
    size_t wanted = allowedBytes(&open.faults.readBudget, count);
    if (wanted == 0)
        return 0;
    if (!open.readable || open.capacity == 0 || !ensureCache(open)) {
        // Straight to the descriptor, with what is pending written first.
        if (!flush(open))
            return TRANSFER_ERROR;
        int64_t position = positionOf(open);
        int64_t got = readAt(open, buffer, wanted, position);
        if (got < 0)
            return TRANSFER_ERROR;
        setPosition(open, position + got);
        return (UINT)got;
    }
    return readCached(open, buffer, wanted);
}

UINT writeTheLongWay(OpenFile& open, const char* buffer, UINT count)
{
    size_t wanted = allowedBytes(&open.faults.writeBudget, count);
    if (wanted == 0)
        return 0;
    // A handle that cannot write fails here, at once, as the descriptor would.
    if (!open.writable || open.capacity == 0 || !ensureCache(open)) {
        if (!flush(open))
            return 0;
        emptyWindow(open);
        int64_t position = positionOf(open);
        size_t put = writeAt(open, buffer, wanted, position);
        setPosition(open, position + (int64_t)put);
        return (UINT)put;
    }
    return writeCached(open, buffer, wanted);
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
    {
        std::lock_guard<std::mutex> guard(tableLock);
        files[(size_t)(file - FIRST_HANDLE)].store(&noFile, std::memory_order_release);
    }
    std::unique_ptr<OpenFile> record(open);
    bool flushed = flush(*record);
    int status = close(record->descriptor);
    return flushed && !record->lostWrites && status == 0 ? 0 : HFILE_ERROR;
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
        base = positionOf(*open);
    } else if (origin == 2) {
        // The length on disk is the length only once pending writes are there.
        if (!flush(*open))
            return HFILE_ERROR;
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
    bool staysInWindow = target >= open->start && target <= open->start + (int64_t)open->length;
    if (!staysInWindow && !flush(*open))
        return HFILE_ERROR;
    setPosition(*open, target);
    settle(*open);
    return (LONG)target;
}

UINT _lread(HFILE file, LPVOID buffer, UINT count)
{
    size_t index = (size_t)(unsigned)(file - FIRST_HANDLE);
    if (index >= MAX_FILES) [[unlikely]]
        return TRANSFER_ERROR;
    OpenFile* open = files[index].load(std::memory_order_acquire);
    // An RLE byte inside the window: the byte at the cursor, and the cursor
    // one on, falling straight through. The new cursor goes out before the
    // byte, which measured faster here than the other order, and the
    // compiler need not reload it after a byte store that may alias it as
    // far as it knows.
    uintptr_t cursor = open->cursor;
    if (count == 1 && cursor < open->readLimit) [[likely]] {
        char byte = *(const char*)cursor;
        open->cursor = cursor + 1;
        *(char*)buffer = byte;
        return 1;
    }
    return readShortOrSlowly(*open, (char*)buffer, count);
}

UINT _lwrite(HFILE file, LPCCH buffer, UINT count)
{
    OpenFile* open = fileOf(file);
    if (!open)
        return TRANSFER_ERROR;
    // A field, an RLE unit or an absolute run right after the bytes
    // gathered so far, with room for it.
    uint64_t offset = (uint64_t)(open->cursor - cacheAddress(*open));
    if (offset == open->dirtyTo && offset + count <= open->quickWriteEnd) {
        if (count <= QUICK_BYTES)
            copySmall(open->cache.get() + offset, buffer, count);
        else
            memcpy(open->cache.get() + offset, buffer, count);
        open->dirtyTo = offset + count;
        if (open->dirtyTo > open->length)
            open->length = open->dirtyTo;
        open->cursor += count;
        return count;
    }
    return writeSlowly(*open, buffer, count);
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
    settle(*open);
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

BOOL fileSetCacheSize(HFILE file, size_t bytes)
{
    OpenFile* open = fileOf(file);
    if (!open || !flush(*open))
        return FALSE;
    emptyWindow(*open);
    int64_t position = positionOf(*open);
    open->cache.reset();
    setPosition(*open, position);
    open->capacity = bytes;
    settle(*open);
    return TRUE;
}

size_t fileSetDefaultCacheSize(size_t bytes)
{
    return defaultCacheBytes.exchange(bytes);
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
    bool flushed = flush(*open);
    ++open->stats.otherCalls;
    bool synced = fsync(open->descriptor) == 0;
    return flushed && synced && !open->lostWrites ? 0 : HFILE_ERROR;
}

}  // extern "C"
