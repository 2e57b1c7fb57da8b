// `zqhost convert INPUT OUTPUT`: read through a module or the host's own
// kinds, save through a module (its options dialog, estimate and write)
// or the host's own kinds.
#include <cstdio>

#include "commands.h"
#include "files/file_kinds.h"
#include "terminal/interrupt.h"
#include "sequences/module_io.h"
#include "terminal/terminal.h"

namespace zqcli {
namespace {

void printWarnings(const std::vector<std::string>& warnings)
{
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "zqhost: warning: %s\n", warning.c_str());
}

}  // namespace

int runConvert(const CommandLine& line)
{
    const std::string& input = line.files[0];
    const std::string& output = line.files[1];
    Modules modules(line.moduleDir);
    std::optional<zq::FileKind> inputKind = zq::hostKindOf(input);
    std::optional<zq::FileKind> outputKind = zq::hostKindOf(output);
    const zq::FormatModule* inputModule = inputKind ? nullptr : &modules.forFile(input);
    const zq::FormatModule* outputModule = outputKind ? nullptr : &modules.forFile(output);
    if (!outputModule && (!line.request.empty() || line.interactive))
        throw UsageError(output + ": --header, --depth, --rle, --no-rle and --interactive concern files saved "
                                  "through a module, not " + std::string(zq::kindName(*outputKind)) + " files");

    zq::ProgressBar bar(!line.quiet && zq::standardErrorIsTerminal());
    zq::ModuleHost host(bar);
    zq::CodecHooks hooks;
    hooks.progress = [&bar](int32_t done, int32_t total) { bar.update(done, total); };
    hooks.stop = [] { return zq::stopRequested(); };

    // The document keeps the module's records from the read to the save.
    zq::OwnedDocument document(host.services);
    zq::Image image;
    if (inputModule) {
        image = zq::readThroughModule(host, *inputModule, document, input);
    } else {
        bar.begin("reading " + input);
        zq::LoadedImage loaded = zq::loadHostImage(*inputKind, input, hooks);
        bar.finish();
        printWarnings(loaded.warnings);
        image = std::move(loaded.image);
    }
    if (zq::stopRequested())
        throw zq::Cancelled{};

    // The size report goes where it cannot mix with an image on standard output.
    FILE* report = output == "-" ? stderr : stdout;
    if (outputModule) {
        // A document read another way starts its save without a record.
        zq::OwnedDocument fresh(host.services);
        zq::OwnedDocument& saved = inputModule == outputModule ? document : fresh;
        zq::SaveOutcome outcome =
            zq::saveThroughModule(host, *outputModule, saved, image, output, line.request,
                                  line.interactive ? zq::DialogMode::Terminal : zq::DialogMode::Clicks);
        if (line.verbose)
            std::fprintf(report, "%s: estimate %ld bytes, written %lld bytes\n", output.c_str(),
                         (long)outcome.estimate, (long long)outcome.written);
    } else {
        bar.begin("writing " + output);
        int64_t written = zq::saveHostImage(*outputKind, output, image, hooks);
        bar.finish();
        if (line.verbose && written >= 0)
            std::fprintf(report, "%s: written %lld bytes\n", output.c_str(), (long long)written);
    }
    return 0;
}

}  // namespace zqcli
