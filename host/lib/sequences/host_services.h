// The services a host owes a module: blocks reached through master pointers
// (newHandle), pixel buffers (HostBufferServices), cancel and progress.
//
// The module's callbacks carry no context, so the services of the call in
// progress are found through a per-thread pointer that ActiveServices sets
// for the length of one entry-point call. Every buffer is accounted for: a
// buffer left allocated, freed twice, freed while locked or used before it
// is locked is recorded as a violation.
#ifndef HOST_LIB_HOST_SERVICES_H
#define HOST_LIB_HOST_SERVICES_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <zqi/plugin.h>

namespace zq {

// Failures to hand out on purpose (tests, fault injection). Call indices
// count from 0 over the life of the services; -1 never fails.
struct ServiceFaults {
    int64_t failNewHandleAt = -1;
    bool failEveryNewHandle = false;
    int64_t failAllocateAt = -1;
    int16_t allocateFailureCode = ERR_NO_MEMORY;
};

class HostServices {
public:
    HostServices();
    ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    // Points the block's service fields at these services.
    void attach(FormatParams& params);

    // Answer of checkCancel; the module tests only its low 8 bits.
    std::function<int16_t()> cancelAnswer;
    std::function<void(int32_t rowsDone, int32_t rowsTotal)> progress;
    ServiceFaults faults;
    bool poisonMemory = true;  // fill new blocks and buffers with junk
    // Keep the sizes and progress reports below; a host that only drives
    // the module turns this off so that nothing grows with the image.
    bool keepRecords = true;

    // Frees one block made by newHandle (the host discards a document).
    void releaseHandle(HostHandle handle);

    // What the module asked for.
    int64_t newHandleCalls = 0;
    std::vector<int32_t> newHandleSizes;
    int64_t allocateCalls = 0;
    std::vector<int32_t> allocateSizes;
    int64_t checkCancelCalls = 0;
    std::vector<std::pair<int32_t, int32_t>> progressReports;

    size_t buffersOutstanding() const { return buffers_.size(); }
    size_t lockedBuffers() const;
    const std::vector<std::string>& violations() const { return violations_; }
    void clearViolations() { violations_.clear(); }

    // Service entry points, reached through the trampolines.
    HostHandle newHandle(int32_t bytes);
    int16_t allocateBuffer(int32_t bytes, BufferId* id);
    void* lockBuffer(BufferId id, int16_t flag);
    void unlockBuffer(BufferId id);
    void freeBuffer(BufferId id);
    int16_t checkCancel();
    void reportProgress(int32_t rowsDone, int32_t rowsTotal);

    // The services of the entry-point call in progress on this thread.
    static HostServices* active();

private:
    friend class ActiveServices;
    struct Block {
        void* master = nullptr;
        std::unique_ptr<uint8_t[]> bytes;
    };
    struct Buffer {
        std::unique_ptr<uint8_t[]> bytes;
        int32_t size = 0;
        bool locked = false;
    };
    void violation(std::string what);

    HostBufferServices table_{};
    std::map<HostHandle, std::unique_ptr<Block>> blocks_;
    std::map<BufferId, Buffer> buffers_;
    BufferId nextBuffer_ = 1;
    std::vector<std::string> violations_;
};

// Makes the services current on this thread for one scope.
class ActiveServices {
public:
    explicit ActiveServices(HostServices& services);
    ~ActiveServices();
    ActiveServices(const ActiveServices&) = delete;
    ActiveServices& operator=(const ActiveServices&) = delete;

private:
    HostServices* previous_;
};

// One entry-point call with the services current.
int16_t callModule(EntryPointProc entry, HostServices& services, int16_t selector, void* params,
                   HostHandle* instanceSlot);

}  // namespace zq

#endif  // HOST_LIB_HOST_SERVICES_H
