/*
 * Feeds rows to the RLE encoders and records what each row did to an in-memory file. runEncoder
 * makes a writing pass, reads the whole stream back and cuts it at the positions noted after each
 * row. A counting pass with new state and a file of its own follows. Both go through encodeAll,
 * which keeps one EncoderState for all rows, so the encoder's cursor carries over from row to row.
 */
#include "support/encoder_runs.h"

#include <cstring>

#include "bmp/file_io.h"
#include "support/temp_files.h"
#include "write/rle_encode.h"

namespace zqtest {
namespace {

// inst points at the params beside it, so a copy would still point into the original; pass it by
// reference.
struct EncoderState {
    FormatParams params{};
    InstanceState inst{};

    explicit EncoderState(int16_t file)
    {
        params.fileHandle = file;
        inst.params = &params;
    }
};

// Encodes every row as write continue or estimate continue would; returns
// the counts and fills the lines as the encoder left them.
std::vector<uint16_t> encodeAll(EncoderState& state, int bits, int32_t width, const std::vector<PixelRow>& rows,
                                uint8_t write, std::vector<PixelRow>* rowsAfter, std::vector<int32_t>* positions,
                                std::vector<int64_t>* writeCalls)
{
    // Rounds up to a multiple of 4: width 5 gives 8.
    int32_t lineBytes = (width + 3) & ~3;
    std::vector<uint16_t> counts;
    for (const PixelRow& row : rows) {
        FileStats before{};
        fileGetStats((HFILE)state.params.fileHandle, &before);
        std::vector<uint8_t> line((size_t)lineBytes, 0);
        // A row shorter than the line leaves zeros after it, and a longer one is cut.
        std::memcpy(line.data(), row.data(), std::min(row.size(), line.size()));
        uint16_t count = bits == 8 ? encodeRle8Row(&state.inst, line.data(), width, write)
                                   : encodeRle4Row(&state.inst, line.data(), width, write);
        counts.push_back(count);
        if (rowsAfter)
            rowsAfter->push_back(line);
        if (writeCalls) {
            FileStats after{};
            fileGetStats((HFILE)state.params.fileHandle, &after);
            writeCalls->push_back(after.writeCalls - before.writeCalls);
        }
        if (positions) {
            int32_t at = 0;
            tellPos(state.params.fileHandle, &at);
            positions->push_back(at);
        }
        // Moving to the next row is the caller's part; encRow and encX are left as the encoder set
        // them.
        state.inst.rleRow += 1;
        state.inst.rleX = 0;
    }
    return counts;
}

}  // namespace

EncoderRun runEncoder(int bits, int32_t width, const std::vector<PixelRow>& rows)
{
    EncoderRun run;
    OpenFile file = OpenFile::inMemory({});
    // Every write reaches the platform, so each row's calls can be counted.
    fileSetCacheSize(file.handle(), 0);
    EncoderState writing(file.handle16());
    std::vector<int32_t> positions;
    run.counts = encodeAll(writing, bits, width, rows, 1, &run.rowsAfter, &positions, &run.writeCalls);
    run.encRow = writing.inst.encRow;
    run.encX = writing.inst.encX;
    run.result = writing.inst.result;

    // Seeking to the end gives the length. A negative result, a failed seek, becomes an empty
    // stream.
    LONG length = _llseek(file.handle(), 0, 2);
    run.stream.assign((size_t)(length > 0 ? length : 0), 0);
    _llseek(file.handle(), 0, 0);
    size_t done = 0;
    // A short read just goes round again; an error or an early end leaves zeros in the rest of the
    // stream.
    while (done < run.stream.size()) {
        UINT got = _lread(file.handle(), run.stream.data() + done,
                          (UINT)std::min<size_t>(run.stream.size() - done, 32768));
        if (got == 0 || got == (UINT)HFILE_ERROR)
            break;
        done += got;
    }
    int32_t from = 0;
    // Positions 6 and 10 give the first row bytes 0 to 5 and the second 6 to 9.
    for (int32_t to : positions) {
        run.bytes.emplace_back(run.stream.begin() + from, run.stream.begin() + to);
        from = to;
    }

    OpenFile unused = OpenFile::inMemory({});
    EncoderState counting(unused.handle16());
    run.countsOnly = encodeAll(counting, bits, width, rows, 0, nullptr, nullptr, nullptr);
    run.countingWrote = _llseek(unused.handle(), 0, 2);
    return run;
}

}  // namespace zqtest
