// Figures are medians of the repetitions; ratios are the module's time over
// the peer's, so below 1 the module is faster. "MB/s" counts the pixels at
// the file's depth (rows of padded row bytes), whatever the file's size.
#include "summary.h"

#include <algorithm>
#include <string>

namespace zqbench {
namespace {

// A median already stored wins over the samples; with neither, the result is -1, which find
// rejects along with 0.
double medianOf(const Measurement& m)
{
    if (m.medianSeconds >= 0)
        return m.medianSeconds;
    if (m.seconds.empty())
        return -1;
    // Sorts a copy, so the measurement keeps its samples in the order they were stored.
    std::vector<double> sorted = m.seconds;
    std::sort(sorted.begin(), sorted.end());
    size_t middle = sorted.size() / 2;
    // An even count has no middle sample, so the two around the middle are averaged: 1, 2, 4 and 9
    // give 3.
    return sorted.size() % 2 != 0 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Returns the first usable match. Failed runs and medians of 0 or less are passed over, so callers
// may divide by the median of whatever comes back. Reads and writes are numbered separately, which
// is why isWrite is part of the key. The pointer leads into the vector and holds only while that
// is not resized.
const Measurement* find(const std::vector<Measurement>& measurements, bool isWrite, size_t index, Method method)
{
    for (const Measurement& m : measurements)
        if (m.isWrite == isWrite && m.caseIndex == index && m.method == method && !m.failed && medianOf(m) > 0)
            return &m;
    return nullptr;
}

std::string milliseconds(const Measurement* m)
{
    if (!m)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", medianOf(*m) * 1000);
    return text;
}

// Our 0.030 s against their 0.020 s gives "1.50"; a dash means that either side has no usable
// measurement.
std::string ratio(const Measurement* ours, const Measurement* theirs)
{
    if (!ours || !theirs)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", medianOf(*ours) / medianOf(*theirs));
    return text;
}

// Allows one call per row, one for each full 16,384 bytes of file, and 16 more. For 1,000 rows and
// 3,000,000 bytes that is 1000 + 183 + 16 = 1199. The tables and the targets both take the bound
// from here, so they cannot disagree.
int64_t callBound(int32_t rows, size_t fileBytes)
{
    return rows + (int64_t)(fileBytes / 16384) + 16;
}

void verdict(FILE* out, bool met, const std::string& what)
{
    // "met" is padded to the length of "MISSED" so that the texts after the brackets line up.
    std::fprintf(out, "  [%s] %s\n", met ? "met   " : "MISSED", what.c_str());
}

}  // namespace

const char* methodName(Method method)
{
    switch (method) {
    case Method::MODULE_READ: return "module";
    case Method::STREAMED_READ: return "read()";
    case Method::STB_IMAGE: return "stb_image";
    case Method::GDK_PIXBUF: return "gdk-pixbuf";
    case Method::MODULE_SAVE: return "module-save";
    case Method::PLAIN_WRITE: return "write()";
    }
    // Reached only by a value outside the cases above. With no default in the switch, compilers
    // can warn when a new Method lacks a name.
    return "?";
}

void printSummary(const Corpus& corpus, std::vector<Measurement>& measurements, FILE* out)
{
    // File sizes and speeds are in decimal millions, memory in binary MiB; the two must not be
    // mixed in one column.
    const double MEGA = 1e6, MIB = 1024.0 * 1024.0;
    std::fprintf(out, "\nReads into a fresh image (ms: median; ratios: module time / peer time)\n");
    std::fprintf(out, "%-36s %7s %8s %8s %7s | %8s %6s | %8s %6s | %8s %6s | %7s %7s | %8s %8s\n", "file", "file MB",
                 "module", "MB/s", "Mpx/s", "read()", "ratio", "stb", "ratio", "gdk", "ratio", "calls", "bound",
                 "peak MiB", "-image");
    // The position in the corpus is the caseIndex the measurements were stored under, so the
    // corpus must keep its order between the runs and this report.
    for (size_t i = 0; i < corpus.reads().size(); ++i) {
        const ReadCase& read = corpus.reads()[i];
        const Measurement* ours = find(measurements, false, i, Method::MODULE_READ);
        const Measurement* limit = find(measurements, false, i, Method::STREAMED_READ);
        const Measurement* stb = find(measurements, false, i, Method::STB_IMAGE);
        const Measurement* gdk = find(measurements, false, i, Method::GDK_PIXBUF);
        // -1 marks a missing module time; the speed columns then print 0 instead of dividing by
        // it.
        double seconds = ours ? medianOf(*ours) : -1;
        double pixels = (double)read.width * read.height;
        // Speed is taken from depthBytes, not the file size: 24,000,000 bytes in 0.030 s print as
        // 800 MB/s. The last column is the peak less the host's own image, so it can be negative.
        // Without a module measurement, times and ratios print as dashes and the calls as -1.
        std::fprintf(out, "%-36s %7.1f %8s %8.0f %7.0f | %8s %6s | %8s %6s | %8s %6s | %7lld %7lld | %8.1f %8.2f\n",
                     read.name.c_str(), read.fileBytes / MEGA, milliseconds(ours).c_str(),
                     seconds > 0 ? read.depthBytes / MEGA / seconds : 0.0, seconds > 0 ? pixels / MEGA / seconds : 0.0,
                     milliseconds(limit).c_str(), ratio(ours, limit).c_str(), milliseconds(stb).c_str(),
                     ratio(ours, stb).c_str(), milliseconds(gdk).c_str(), ratio(ours, gdk).c_str(),
                     ours ? (long long)ours->systemCalls : -1LL, (long long)callBound(read.height, read.fileBytes),
                     ours ? ours->peakBytes / MIB : 0.0,
                     ours ? (ours->peakBytes - (double)read.hostImageBytes) / MIB : 0.0);
    }

    std::fprintf(out, "\nSaves from memory, estimate included (ms: median; ratio: module time / write() time)\n");
    std::fprintf(out, "%-36s %7s %8s %8s %7s | %8s %6s | %7s %7s\n", "file", "file MB", "module", "MB/s", "Mpx/s",
                 "write()", "ratio", "calls", "bound");
    for (size_t i = 0; i < corpus.writes().size(); ++i) {
        const WriteCase& write = corpus.writes()[i];
        const Measurement* ours = find(measurements, true, i, Method::MODULE_SAVE);
        const Measurement* limit = find(measurements, true, i, Method::PLAIN_WRITE);
        double seconds = ours ? medianOf(*ours) : -1;
        double pixels = (double)write.image->width * write.image->height;
        // A write case holds the file's content itself, so its size comes from the vector, where a
        // read case carries a number.
        std::fprintf(out, "%-36s %7.1f %8s %8.0f %7.0f | %8s %6s | %7lld %7lld\n", write.name.c_str(),
                     write.fileBytes.size() / MEGA, milliseconds(ours).c_str(),
                     seconds > 0 ? write.depthBytes / MEGA / seconds : 0.0,
                     seconds > 0 ? pixels / MEGA / seconds : 0.0, milliseconds(limit).c_str(),
                     ratio(ours, limit).c_str(), ours ? (long long)ours->systemCalls : -1LL,
                     (long long)callBound(write.image->height, write.fileBytes.size()));
    }

    std::fprintf(out, "\nTargets\n");
    for (size_t i = 0; i < corpus.reads().size(); ++i) {
        const ReadCase& read = corpus.reads()[i];
        const Measurement* ours = find(measurements, false, i, Method::MODULE_READ);
        // With no usable module time, the file gets no target lines.
        if (!ours)
            continue;
        double seconds = medianOf(*ours);
        // Gives -1 for a peer without a usable time. The tests for > 0 below rely on it: without
        // them, -1 would pass as a very small ratio.
        auto against = [&](Method method) -> double {
            const Measurement* peer = find(measurements, false, i, method);
            return peer ? seconds / medianOf(*peer) : -1;
        };
        char text[200];
        // Uncompressed files are held to read(), stb_image and gdk-pixbuf, compressed ones to
        // gdk-pixbuf alone.
        if (!read.compressed) {
            double toLimit = against(Method::STREAMED_READ), toStb = against(Method::STB_IMAGE),
                   toGdk = against(Method::GDK_PIXBUF);
            std::snprintf(text, sizeof text, "%s: read within 1.3x of read(): %.2fx", read.name.c_str(), toLimit);
            verdict(out, toLimit > 0 && toLimit <= 1.3, text);
            std::snprintf(text, sizeof text, "%s: faster than stb_image (%.2fx) and gdk-pixbuf (%.2fx)",
                          read.name.c_str(), toStb, toGdk);
            verdict(out, toStb > 0 && toStb < 1 && toGdk > 0 && toGdk < 1, text);
        } else {
            double toGdk = against(Method::GDK_PIXBUF);
            std::snprintf(text, sizeof text, "%s: at most half of gdk-pixbuf's time: %.2fx", read.name.c_str(), toGdk);
            verdict(out, toGdk > 0 && toGdk <= 0.5, text);
            // The corpus name selects this target, so renaming the case there silently drops the
            // line.
            if (read.name.find("encoded runs") != std::string::npos) {
                // Pixels, not bytes: 4000 x 3000 in 0.08 s is 150 Mpx/s, which meets the target.
                double rate = (double)read.width * read.height / MEGA / seconds;
                std::snprintf(text, sizeof text, "%s: at least 120 Mpx/s: %.0f", read.name.c_str(), rate);
                verdict(out, rate >= 120, text);
            }
        }
        int64_t bound = callBound(read.height, read.fileBytes);
        std::snprintf(text, sizeof text, "%s: read costs at most %lld system calls: %lld", read.name.c_str(),
                      (long long)bound, (long long)ours->systemCalls);
        verdict(out, ours->systemCalls <= bound, text);
        double over = (ours->peakBytes - (double)read.hostImageBytes) / MIB;
        std::snprintf(text, sizeof text, "%s: peak memory within the image + 4 MiB: image + %.2f MiB",
                      read.name.c_str(), over);
        // A negative peak is a miss in its own right; by the difference alone it would count as
        // within the limit.
        verdict(out, ours->peakBytes >= 0 && over <= 4, text);
    }
    for (size_t i = 0; i < corpus.writes().size(); ++i) {
        const WriteCase& write = corpus.writes()[i];
        const Measurement* ours = find(measurements, true, i, Method::MODULE_SAVE);
        const Measurement* limit = find(measurements, true, i, Method::PLAIN_WRITE);
        if (!ours)
            continue;
        char text[200];
        // Here a missing write() time leaves the line out, whereas a missing peer of a read counts
        // as missed.
        if (!write.choice.compress && limit) {
            double toLimit = medianOf(*ours) / medianOf(*limit);
            std::snprintf(text, sizeof text, "%s: save within 1.5x of write(): %.2fx", write.name.c_str(), toLimit);
            verdict(out, toLimit <= 1.5, text);
        }
        // Again chosen by name: only compressed saves with "photo" in theirs have a speed target.
        if (write.choice.compress && write.name.find("photo") != std::string::npos) {
            double rate = (double)write.image->width * write.image->height / MEGA / medianOf(*ours);
            std::snprintf(text, sizeof text, "%s: whole save at least 150 Mpx/s: %.0f", write.name.c_str(), rate);
            verdict(out, rate >= 150, text);
        }
        int64_t bound = callBound(write.image->height, write.fileBytes.size());
        std::snprintf(text, sizeof text, "%s: save costs at most %lld system calls: %lld", write.name.c_str(),
                      (long long)bound, (long long)ours->systemCalls);
        verdict(out, ours->systemCalls <= bound, text);
    }
}

}  // namespace zqbench
