// The selector sequences a host drives: read a file into an Image, and save
// an Image through the options, estimate and write sequences.
//
// Each sequence is prepare, start, continue until pixelData is null, then
// finish; finish runs after every failure or cancel as well, so the module
// always gets its buffers back.
#ifndef HOST_LIB_SEQUENCES_H
#define HOST_LIB_SEQUENCES_H

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <zqi/plugin.h>

#include "sequences/host_services.h"
#include "images/image.h"

namespace zq {

// What a host keeps per document between sequences: the module's instance
// record and its FormatInfo record.
struct Document {
    HostHandle instance = nullptr;
    HostHandle formatInfo = nullptr;
};

// Accepts every colour mode.
constexpr uint16_t ACCEPT_ALL_MODES = (1u << MODE_BITMAP) | (1u << MODE_GRAY) | (1u << MODE_INDEXED) |
                                      (1u << MODE_RGB);

struct SequenceSettings {
    uint16_t acceptedModes = ACCEPT_ALL_MODES;
    void* platform = nullptr;  // first word: the parent window of dialogs
    // Called after each call, with the block as the module left it.
    std::function<void(int16_t selector, const FormatParams& params, int16_t result)> observe;
};

struct ReadReport {
    int16_t result = RESULT_OK;       // the first failure, or RESULT_OK
    int16_t failedSelector = -1;      // the selector that reported it
    int32_t deliveringCalls = 0;      // continue calls that delivered rows
    int32_t continueCalls = 0;        // all continue calls
    std::vector<std::pair<int16_t, int16_t>> areas;  // areaTop, areaBottom of each delivery
    int16_t lineStride = 0;
};

ReadReport readImage(EntryPointProc entry, HostServices& services, Document& document, int16_t file,
                     Image& image, const SequenceSettings& settings = {});

// Read prepare, start and finish without rows: what the module reports
// about the file, in the block as read start left it.
struct ReadDescription {
    int16_t result = RESULT_OK;
    int16_t failedSelector = -1;
    FormatParams params{};
};
ReadDescription describeFile(EntryPointProc entry, HostServices& services, Document& document, int16_t file,
                             const SequenceSettings& settings = {});

struct SaveReport {
    int16_t result = RESULT_OK;   // the first failure or cancel, or RESULT_OK
    int16_t failedSelector = -1;
    int32_t estimate = -1;        // estimateLow after estimate finish, -1 when not reached
    int32_t estimateRowsAsked = 0;
    int32_t writeRowsAsked = 0;
};

// runOptions false skips the options sequence: the document must then hold
// a FormatInfo record already (from a read or an earlier save).
SaveReport saveImage(EntryPointProc entry, HostServices& services, Document& document, int16_t file,
                     const Image& image, bool runOptions, const SequenceSettings& settings = {});

// The three sequences of a save one at a time, for a host that opens the
// file only once the user confirmed the options and the size is known.
// Each fills the report's result and failedSelector (estimate also
// estimate and estimateRowsAsked, write writeRowsAsked).
SaveReport runSaveOptions(EntryPointProc entry, HostServices& services, Document& document, const Image& image,
                          const SequenceSettings& settings = {});
SaveReport runSaveEstimate(EntryPointProc entry, HostServices& services, Document& document, const Image& image,
                           const SequenceSettings& settings = {});
SaveReport runSaveWrite(EntryPointProc entry, HostServices& services, Document& document, int16_t file,
                        const Image& image, const SequenceSettings& settings = {});

// The block a host starts every call of a sequence from.
FormatParams describeForSave(const Image& image);

}  // namespace zq

#endif  // HOST_LIB_SEQUENCES_H
