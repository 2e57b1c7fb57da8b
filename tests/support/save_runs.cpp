/*
 * Performs one whole save into an in-memory file and gathers what happened into a SaveRun. The
 * choice is first written into a FormatInfo, then the faults and the recording callbacks are
 * installed, and only then does zq::saveImage drive the module. Afterwards the allocation record,
 * the planned rows, the file's bytes and the host's verdict are collected while host and file
 * still exist.
 */
#include "support/save_runs.h"

#include "support/temp_files.h"
#include "support/test_host.h"

namespace zqtest {
namespace {

std::vector<uint8_t> contentsOf(HFILE file)
{
    // Origin 2 is the end of the file, so the position returned is its length; a failed seek is
    // negative and yields an empty vector.
    LONG length = _llseek(file, 0, 2);
    std::vector<uint8_t> bytes(length > 0 ? (size_t)length : 0);
    _llseek(file, 0, 0);
    size_t done = 0;
    while (done < bytes.size()) {
        // Reads at most 32768 bytes at a time: 70000 bytes take pieces of 32768, 32768 and 4464.
        UINT piece = (UINT)std::min<size_t>(bytes.size() - done, 32768);
        UINT got = _lread(file, bytes.data() + done, piece);
        if (got == 0 || got == (UINT)HFILE_ERROR)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

std::string SaveChoice::name() const
{
    return std::string(os2 ? "OS/2 " : "Windows ") + std::to_string(bitCount) + " bits" + (rle ? " RLE" : "");
}

SaveRun saveWithChoice(const zq::Image& image, const SaveChoice& choice, const SaveFaults& faults)
{
    TestHost host;
    FormatInfo* info = host.makeFormatInfo();
    info->isOs2 = choice.os2 ? 1 : 0;
    info->bitCount = choice.bitCount;
    // RLE asked for at a depth other than 4 or 8 ends up as 0.
    info->compression = !choice.rle ? 0 : choice.bitCount == 4 ? 2 : choice.bitCount == 8 ? 1 : 0;
    host.scriptCancel(faults.cancels);

    OpenFile file = OpenFile::inMemory({});
    if (faults.writeBudget >= 0)
        file.setFaults(-1, faults.writeBudget);
    SaveRun run;
    host.services.progress = [&run](int32_t done, int32_t total) { run.progress.emplace_back(done, total); };
    host.services.faults.failAllocateAt = faults.failAllocateAt;
    host.services.faults.allocateFailureCode = faults.allocateFailureCode;
    zq::SequenceSettings settings;
    settings.platform = host.platformWindow;
    settings.observe = [&run](int16_t selector, const FormatParams& params, int16_t result) {
        run.calls.push_back({selector, result, params.areaTop, params.areaBottom, params.pixelData != nullptr,
                             params.lineStride, params.estimateLow});
    };
    run.report = zq::saveImage(ENTRYPOINT1, host.services, host.document, file.handle16(), image,
                               /*runOptions*/ false, settings);
    run.allocateSizes = host.services.allocateSizes;
    run.checkCancelCalls = host.services.checkCancelCalls;
    if (host.state())
        run.rowsPerChunk = host.state()->rowsPerChunk;
    // The faults are lifted before the file is read back.
    file.setFaults(-1, -1);
    run.file = contentsOf(file.handle());
    ::testing::AssertionResult clean = host.clean();
    if (!clean)
        run.problem = clean.message();
    return run;
}

}  // namespace zqtest
