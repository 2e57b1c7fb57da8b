// Read and save sequences over any module of the interface.
#include "sequences/sequences.h"

#include <algorithm>
#include <cstring>

namespace zq {
namespace {

// Drives a format module through its selector calls and moves rows between the module's buffer and
// an Image. Each sequence starts from a new FormatParams block, passes it to the module through
// Caller and stops at once if prepare fails; after a good prepare, finish is called whatever
// happened in between. In reading, a continue call delivers rows that are then copied out; in
// saving, the block names the rows wanted and they are filled in before the next continue. The
// Document's records carry the module's state from one sequence to the next, and a report keeps
// the first failure.
class Caller {
public:
    Caller(EntryPointProc entry, HostServices& services, Document& document, const SequenceSettings& settings,
           FormatParams& params)
        : entry_(entry), services_(services), document_(document), settings_(settings), params_(params)
    {
    }

    int16_t call(int16_t selector)
    {
        // The block is new for each sequence, so the record is put in before the call and taken
        // back after it. Without both copies, a record made in the options sequence would not
        // reach estimate or write.
        params_.formatInfo = document_.formatInfo;
        int16_t result = callModule(entry_, services_, selector, &params_, &document_.instance);
        // The module may have created the record: the document keeps it.
        document_.formatInfo = params_.formatInfo;
        // Runs after the record is stored, and sees failing calls as well as good ones.
        if (settings_.observe)
            settings_.observe(selector, params_, result);
        return result;
    }

private:
    EntryPointProc entry_;
    HostServices& services_;
    Document& document_;
    const SequenceSettings& settings_;
    // A reference, because the sequence code reads pixelData and the area from this same block
    // between calls; a copy would hide the module's changes.
    FormatParams& params_;
};

// Keeps the first failure and ignores later ones. If start returns RESULT_CANCELED and finish then
// returns ERR_WRITE, the report still says RESULT_CANCELED with the start selector.
void recordFailure(int16_t result, int16_t selector, int16_t& firstResult, int16_t& failedSelector)
{
    if (result != RESULT_OK && firstResult == RESULT_OK) {
        firstResult = result;
        failedSelector = selector;
    }
}

// Runs a prepare call; false when it failed, which ends the sequence.
bool prepared(Caller& caller, int16_t selector, int16_t& firstResult, int16_t& failedSelector)
{
    int16_t result = caller.call(selector);
    recordFailure(result, selector, firstResult, failedSelector);
    return result == RESULT_OK;
}

// Rows areaTop .. areaBottom-1 of the image into the chunk buffer, with the
// bytes after the last pixel of every row cleared.
bool fillChunk(const FormatParams& params, const Image& image)
{
    int32_t top = params.areaTop;
    int32_t bottom = params.areaBottom;
    int32_t stride = params.lineStride;
    // The module chooses these values, so they are checked before they steer a copy. An empty
    // area, top equal to bottom, passes and copies nothing.
    if (top < 0 || bottom > image.height || top > bottom || stride <= 0)
        return false;
    auto* buffer = static_cast<uint8_t*>(params.pixelData);
    int32_t rows = bottom - top;
    if (stride == image.stride) {
        std::memcpy(buffer, image.row(top), (size_t)rows * (size_t)stride);
    } else {
        // The smaller stride bounds the copy on both sides. With an image stride of 100 and a
        // module stride of 104, 100 bytes are copied and the last 4 of each row are zeroed; with
        // 96, only 96 are copied.
        size_t bytes = (size_t)std::min(stride, image.stride);
        for (int32_t i = 0; i < rows; ++i) {
            std::memcpy(buffer + (size_t)i * stride, image.row(top + i), bytes);
            if ((size_t)stride > bytes)
                std::memset(buffer + (size_t)i * stride + bytes, 0, (size_t)stride - bytes);
        }
    }
    // Needed even after the plain copy, since the image's own rows may carry padding behind the
    // last pixel.
    clearRowTails(buffer, stride, rows, image.mode, image.width);
    return true;
}

// Drives one estimate or write sequence after its prepare call.
void runRowSequence(Caller& caller, FormatParams& params, const Image& image, int16_t startSelector,
                    int16_t continueSelector, int16_t finishSelector, SaveReport& report, int32_t& rowsAsked)
{
    int16_t result = caller.call(startSelector);
    recordFailure(result, startSelector, report.result, report.failedSelector);
    // A continue sequence can never need more calls than the image has rows.
    int32_t callsLeft = image.height + 1;
    // Start, and then each continue, leaves in the block the area wanted next; a null pixelData
    // says that no more rows are wanted. A failed start skips the loop.
    while (result == RESULT_OK && params.pixelData != nullptr && callsLeft-- > 0) {
        if (!fillChunk(params, image)) {
            // The break leaves only the loop, so the module still gets its finish call. The
            // failure is filed under the continue selector although that call was not made.
            recordFailure(ERR_BAD_PARAMS, continueSelector, report.result, report.failedSelector);
            break;
        }
        // Counted before the call, so the total includes rows whose continue call then fails.
        rowsAsked += params.areaBottom - params.areaTop;
        result = caller.call(continueSelector);
        recordFailure(result, continueSelector, report.result, report.failedSelector);
    }
    // Runs after a failed start or continue too. Its own code reaches the report only if nothing
    // failed earlier.
    recordFailure(caller.call(finishSelector), finishSelector, report.result, report.failedSelector);
}

}  // namespace

ReadReport readImage(EntryPointProc entry, HostServices& services, Document& document, int16_t file, Image& image,
                     const SequenceSettings& settings)
{
    ReadReport report;
    FormatParams params{};
    services.attach(params);
    params.fileHandle = file;
    params.acceptedModes = settings.acceptedModes;
    params.platform = settings.platform;
    // Starting values from the caller's image; after a good start the block's values are copied
    // back into the image.
    params.resolutionH = image.resolutionH;
    params.resolutionV = image.resolutionV;
    Caller caller(entry, services, document, settings, params);

    // A prepare call fails only when the module's record cannot be made;
    // nothing was started, so there is nothing to finish.
    if (!prepared(caller, SEL_READ_PREPARE, report.result, report.failedSelector))
        return report;
    int16_t result = caller.call(SEL_READ_START);
    recordFailure(result, SEL_READ_START, report.result, report.failedSelector);
    if (result == RESULT_OK) {
        // The caller's image is replaced only once start has succeeded, because mode and size are
        // known only then. A failure before this point leaves it as it was.
        image = makeImage(params.colorMode, params.imageCols, params.imageRows);
        std::memcpy(image.red.data(), params.paletteRed, 256);
        std::memcpy(image.green.data(), params.paletteGreen, 256);
        std::memcpy(image.blue.data(), params.paletteBlue, 256);
        image.resolutionH = params.resolutionH;
        image.resolutionV = params.resolutionV;
        report.lineStride = (int16_t)params.lineStride;
        // One row per call needs one call for each row plus a last one that returns null
        // pixelData, and one more is allowed. For a height of 3 that means 4 calls in the slowest
        // regular case and 5 at most.
        int32_t callsLeft = image.height + 2;
        while (callsLeft-- > 0) {
            result = caller.call(SEL_READ_CONTINUE);
            ++report.continueCalls;
            recordFailure(result, SEL_READ_CONTINUE, report.result, report.failedSelector);
            // The result is tested first, so the area of a failed call is not used. Null pixelData
            // with RESULT_OK is the normal end.
            if (result != RESULT_OK || params.pixelData == nullptr)
                break;
            int32_t top = params.areaTop, bottom = params.areaBottom, stride = params.lineStride;
            // The area and stride come from the module and decide where the copy lands in the
            // image, so a range outside the image ends the read with ERR_BAD_PARAMS.
            if (top < 0 || bottom > image.height || top > bottom || stride <= 0) {
                recordFailure(ERR_BAD_PARAMS, SEL_READ_CONTINUE, report.result, report.failedSelector);
                break;
            }
            ++report.deliveringCalls;
            report.areas.emplace_back(params.areaTop, params.areaBottom);
            const auto* buffer = static_cast<const uint8_t*>(params.pixelData);
            int32_t rows = bottom - top;
            if (stride == image.stride) {
                std::memcpy(image.row(top), buffer, (size_t)rows * (size_t)stride);
            } else {
                // Copies no more than the shorter of the two rows, so neither the module's row nor
                // the image's row is overrun.
                size_t bytes = (size_t)std::min(stride, image.stride);
                for (int32_t i = 0; i < rows; ++i)
                    std::memcpy(image.row(top + i), buffer + (size_t)i * stride, bytes);
            }
        }
        // Only running out of calls brings the counter to -1. A break on the last permitted call
        // leaves it at 0, so a read that ends just in time is not marked as failed.
        if (callsLeft < 0)
            recordFailure(ERR_BAD_PARAMS, SEL_READ_CONTINUE, report.result, report.failedSelector);
        // Runs after a partial read as well, and covers the whole image rather than just the
        // delivered rows.
        clearRowTails(image.pixels.data(), image.stride, image.height, image.mode, image.width);
    }
    // Also reached when start failed, as the module has been prepared by then.
    caller.call(SEL_READ_FINISH);
    return report;
}

ReadDescription describeFile(EntryPointProc entry, HostServices& services, Document& document, int16_t file,
                             const SequenceSettings& settings)
{
    ReadDescription description;
    FormatParams& params = description.params;
    services.attach(params);
    params.fileHandle = file;
    params.acceptedModes = settings.acceptedModes;
    params.platform = settings.platform;
    Caller caller(entry, services, document, settings, params);
    if (!prepared(caller, SEL_READ_PREPARE, description.result, description.failedSelector))
        return description;
    int16_t result = caller.call(SEL_READ_START);
    recordFailure(result, SEL_READ_START, description.result, description.failedSelector);
    // Taken before finish changes the block. Use only the plain values of this copy: its pixelData
    // may point to a buffer that finish gives back.
    FormatParams afterStart = params;
    caller.call(SEL_READ_FINISH);
    // Finish clears pixelData; the description is the block as start left it.
    description.params = afterStart;
    return description;
}

FormatParams describeForSave(const Image& image)
{
    FormatParams params{};
    params.colorMode = image.mode;
    // The block holds sizes as int16_t, so the image has to fit that range before this is called;
    // saveThroughModule compares it with the module's limits first.
    params.imageRows = (int16_t)image.height;
    params.imageCols = (int16_t)image.width;
    params.resolutionH = image.resolutionH;
    params.resolutionV = image.resolutionV;
    std::memcpy(params.paletteRed, image.red.data(), 256);
    std::memcpy(params.paletteGreen, image.green.data(), 256);
    std::memcpy(params.paletteBlue, image.blue.data(), 256);
    return params;
}

namespace {

// Ties a save block to the Caller that uses it. params must be declared before caller, since
// members are built in that order and caller refers to params. Don't copy or move a SaveCall: the
// new caller would still point at the old block.
struct SaveCall {
    FormatParams params;
    Caller caller;
    SaveCall(EntryPointProc entry, HostServices& services, Document& document, int16_t file, const Image& image,
             const SequenceSettings& settings)
        : params(describeForSave(image)), caller(entry, services, document, settings, params)
    {
        // Set after caller was built, which works because caller refers to params and reads it
        // only when a call is made.
        services.attach(params);
        params.fileHandle = file;
        params.platform = settings.platform;
    }
};

}  // namespace

SaveReport runSaveOptions(EntryPointProc entry, HostServices& services, Document& document, const Image& image,
                          const SequenceSettings& settings)
{
    SaveReport report;
    // The file argument is 0 here and in the estimate, because both run before an output file is
    // needed.
    SaveCall save(entry, services, document, 0, image, settings);
    if (!prepared(save.caller, SEL_OPTIONS_PREPARE, report.result, report.failedSelector))
        return report;
    int16_t result = save.caller.call(SEL_OPTIONS_START);
    recordFailure(result, SEL_OPTIONS_START, report.result, report.failedSelector);
    // Continue and finish run after a cancel as well: the sequence is always
    // complete, whatever start answered.
    recordFailure(save.caller.call(SEL_OPTIONS_CONTINUE), SEL_OPTIONS_CONTINUE, report.result, report.failedSelector);
    // After a cancel in start, the codes of continue and finish no longer change the report, so
    // the caller still sees the cancel.
    recordFailure(save.caller.call(SEL_OPTIONS_FINISH), SEL_OPTIONS_FINISH, report.result, report.failedSelector);
    return report;
}

SaveReport runSaveEstimate(EntryPointProc entry, HostServices& services, Document& document, const Image& image,
                           const SequenceSettings& settings)
{
    SaveReport report;
    SaveCall save(entry, services, document, 0, image, settings);
    if (!prepared(save.caller, SEL_ESTIMATE_PREPARE, report.result, report.failedSelector))
        return report;
    runRowSequence(save.caller, save.params, image, SEL_ESTIMATE_START, SEL_ESTIMATE_CONTINUE, SEL_ESTIMATE_FINISH,
                   report, report.estimateRowsAsked);
    // Read after finish, and only if the whole sequence succeeded; otherwise the estimate stays
    // -1.
    if (report.result == RESULT_OK)
        report.estimate = save.params.estimateLow;
    return report;
}

SaveReport runSaveWrite(EntryPointProc entry, HostServices& services, Document& document, int16_t file,
                        const Image& image, const SequenceSettings& settings)
{
    SaveReport report;
    SaveCall save(entry, services, document, file, image, settings);
    if (!prepared(save.caller, SEL_WRITE_PREPARE, report.result, report.failedSelector))
        return report;
    runRowSequence(save.caller, save.params, image, SEL_WRITE_START, SEL_WRITE_CONTINUE, SEL_WRITE_FINISH, report,
                   report.writeRowsAsked);
    return report;
}

SaveReport saveImage(EntryPointProc entry, HostServices& services, Document& document, int16_t file,
                     const Image& image, bool runOptions, const SequenceSettings& settings)
{
    if (runOptions) {
        SaveReport options = runSaveOptions(entry, services, document, image, settings);
        // A cancelled dialog ends the save here too, before estimate or write has run.
        if (options.result != RESULT_OK)
            return options;
    }
    SaveReport report = runSaveEstimate(entry, services, document, image, settings);
    if (report.result != RESULT_OK)
        return report;
    SaveReport write = runSaveWrite(entry, services, document, file, image, settings);
    // The estimate report is the base, so its estimate and row count survive, and the outcome of
    // the write is laid over it. Returning write instead would give an estimate of -1.
    report.result = write.result;
    report.failedSelector = write.failedSelector;
    report.writeRowsAsked = write.writeRowsAsked;
    return report;
}

}  // namespace zq
