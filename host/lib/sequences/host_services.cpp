// Blocks, buffers, cancel and progress for a module, with accounting.
#include "sequences/host_services.h"

#include <cstring>

namespace zq {
namespace {

// Answers a module's requests for memory, cancel and progress, and keeps account of them. attach
// stores the trampolines in the parameter block, and must have run before the module uses them.
// callModule then makes one HostServices current on the thread, and a trampoline called by the
// module forwards through guarded to that object's member. Buffer misuse is added to a list
// instead of ending the call, so a caller reads the violations and outstanding buffers afterwards.
thread_local HostServices* current = nullptr;

// Every callback the module can reach is noexcept and catches at this edge.
template <typename Call, typename Fallback>
auto guarded(Call call, Fallback fallback) noexcept
{
    // No services are current outside callModule's scope or on another thread; the fallback is the
    // answer then.
    HostServices* services = HostServices::active();
    if (!services)
        return fallback;
    try {
        return call(*services);
    } catch (...) {
        // An exception must not unwind through the module's frames, and escaping this noexcept
        // function would end the program.
        return fallback;
    }
}

extern "C" {
int16_t ZQI_CALLBACK_CALL checkCancelTrampoline(void)
{
    // The fallback is nonzero, so a failure here asks the module to stop instead of carrying on.
    return guarded([](HostServices& s) { return s.checkCancel(); }, (int16_t)1);
}
void ZQI_CALLBACK_CALL reportProgressTrampoline(int32_t rowsDone, int32_t rowsTotal)
{
    // The zeros exist for guarded, whose deduced return type needs the call and the fallback to
    // agree.
    guarded([&](HostServices& s) { s.reportProgress(rowsDone, rowsTotal); return 0; }, 0);
}
HostHandle ZQI_CALLBACK_CALL newHandleTrampoline(int32_t bytes)
{
    return guarded([&](HostServices& s) { return s.newHandle(bytes); }, (HostHandle) nullptr);
}
int16_t ZQI_CALLBACK_CALL allocateBufferTrampoline(int32_t bytes, BufferId* id)
{
    return guarded([&](HostServices& s) { return s.allocateBuffer(bytes, id); }, (int16_t)ERR_NO_MEMORY);
}
void* ZQI_CALLBACK_CALL lockBufferTrampoline(BufferId id, int16_t flag)
{
    return guarded([&](HostServices& s) { return s.lockBuffer(id, flag); }, (void*)nullptr);
}
void ZQI_CALLBACK_CALL unlockBufferTrampoline(BufferId id)
{
    guarded([&](HostServices& s) { s.unlockBuffer(id); return 0; }, 0);
}
void ZQI_CALLBACK_CALL freeBufferTrampoline(BufferId id)
{
    guarded([&](HostServices& s) { s.freeBuffer(id); return 0; }, 0);
}
}

// The largest buffer a module of this interface may ask for: one chunk.
constexpr int32_t MAX_BUFFER_BYTES = 0x10000;

}  // namespace

HostServices::HostServices()
{
    table_.allocateBuffer = allocateBufferTrampoline;
    table_.lockBuffer = lockBufferTrampoline;
    table_.unlockBuffer = unlockBufferTrampoline;
    table_.freeBuffer = freeBufferTrampoline;
}

HostServices::~HostServices() = default;

void HostServices::attach(FormatParams& params)
{
    params.checkCancel = checkCancelTrampoline;
    params.reportProgress = reportProgressTrampoline;
    params.newHandle = newHandleTrampoline;
    // The block receives a pointer into this object, so it must not be used after the services are
    // destroyed.
    params.bufferServices = &table_;
}

HostServices* HostServices::active()
{
    return current;
}

void HostServices::violation(std::string what)
{
    violations_.push_back(std::move(what));
}

size_t HostServices::lockedBuffers() const
{
    size_t count = 0;
    for (const auto& entry : buffers_)
        count += entry.second.locked ? 1 : 0;
    return count;
}

HostHandle HostServices::newHandle(int32_t bytes)
{
    // Counted before any check, so refused calls also use up an index for failNewHandleAt.
    int64_t call = newHandleCalls++;
    if (keepRecords)
        newHandleSizes.push_back(bytes);
    if (faults.failEveryNewHandle || call == faults.failNewHandleAt || bytes <= 0)
        return nullptr;
    auto block = std::make_unique<Block>();
    block->bytes = std::make_unique<uint8_t[]>((size_t)bytes);
    // The module clears its records itself; junk here proves that it does.
    std::memset(block->bytes.get(), poisonMemory ? 0xCD : 0, (size_t)bytes);
    block->master = block->bytes.get();
    // The handle is the address of a field inside the heap-allocated Block. Moving the unique_ptr
    // into the map leaves the Block in place, so the handle stays valid until releaseHandle.
    HostHandle handle = &block->master;
    blocks_[handle] = std::move(block);
    return handle;
}

void HostServices::releaseHandle(HostHandle handle)
{
    if (handle)
        blocks_.erase(handle);
}

int16_t HostServices::allocateBuffer(int32_t bytes, BufferId* id)
{
    int64_t call = allocateCalls++;
    if (keepRecords)
        allocateSizes.push_back(bytes);
    // A planned failure leaves *id untouched and records no violation.
    if (call == faults.failAllocateAt) {
        return faults.allocateFailureCode;
    }
    // 65536 bytes is accepted, 65537 is refused.
    if (bytes <= 0 || bytes > MAX_BUFFER_BYTES) {
        violation("allocateBuffer of " + std::to_string(bytes) + " bytes");
        return ERR_NO_MEMORY;
    }
    Buffer buffer;
    buffer.bytes = std::make_unique<uint8_t[]>((size_t)bytes);
    std::memset(buffer.bytes.get(), poisonMemory ? 0xA5 : 0, (size_t)bytes);
    buffer.size = bytes;
    // Ids count upward instead of being reused on free, so a stale id is reported as unknown and
    // does not reach a newer buffer.
    BufferId newId = nextBuffer_++;
    buffers_[newId] = std::move(buffer);
    *id = newId;
    return 0;
}

void* HostServices::lockBuffer(BufferId id, int16_t flag)
{
    auto found = buffers_.find(id);
    if (found == buffers_.end()) {
        violation("lockBuffer of unknown buffer " + std::to_string(id));
        return nullptr;
    }
    if (flag != 1)
        violation("lockBuffer with flag " + std::to_string(flag));
    // Recorded, yet the lock still succeeds and returns the same address. Locks do not nest: one
    // unlock releases the buffer however often it was locked.
    if (found->second.locked)
        violation("lockBuffer of a locked buffer " + std::to_string(id));
    found->second.locked = true;
    return found->second.bytes.get();
}

void HostServices::unlockBuffer(BufferId id)
{
    auto found = buffers_.find(id);
    if (found == buffers_.end() || !found->second.locked) {
        violation("unlockBuffer of a buffer not locked " + std::to_string(id));
        return;
    }
    found->second.locked = false;
}

void HostServices::freeBuffer(BufferId id)
{
    auto found = buffers_.find(id);
    if (found == buffers_.end()) {
        violation("freeBuffer of unknown or freed buffer " + std::to_string(id));
        return;
    }
    // The buffer is freed even so, and pointers from lockBuffer dangle from here on.
    if (found->second.locked)
        violation("freeBuffer of a locked buffer " + std::to_string(id));
    buffers_.erase(found);
}

int16_t HostServices::checkCancel()
{
    ++checkCancelCalls;
    return cancelAnswer ? cancelAnswer() : 0;
}

void HostServices::reportProgress(int32_t rowsDone, int32_t rowsTotal)
{
    if (keepRecords)
        progressReports.emplace_back(rowsDone, rowsTotal);
    // Runs whether or not keepRecords is set.
    if (progress)
        progress(rowsDone, rowsTotal);
}

// The earlier pointer is saved before the body replaces it, so nested scopes restore the outer
// services when they end in reverse order.
ActiveServices::ActiveServices(HostServices& services) : previous_(current)
{
    current = &services;
}

ActiveServices::~ActiveServices()
{
    current = previous_;
}

int16_t callModule(EntryPointProc entry, HostServices& services, int16_t selector, void* params,
                   HostHandle* instanceSlot)
{
    ActiveServices scope(services);
    // Preset, so an entry point that writes no result counts as having succeeded.
    int16_t result = RESULT_OK;
    entry(selector, params, instanceSlot, &result);
    return result;
}

}  // namespace zq
