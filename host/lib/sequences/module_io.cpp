// The read, describe and save paths of the program through a module.
#include "sequences/module_io.h"

#include <cstdio>
#include <cstdlib>

#include "terminal/interrupt.h"
#include "sequences/result_words.h"
#include "files/safe_save.h"

namespace zq {
namespace {

// Runs one read, one description or one save through a format module and turns a bad outcome into
// an exception. Each path sets up the sequence settings, calls into the sequence functions,
// reports misuse of the host services and then inspects the result code; reading and saving also
// look at Ctrl-C before that code. A save goes through options, estimate and write in this order,
// and the output file is opened only after the first two have passed. The document's records link
// these steps, because the module keeps there what an earlier sequence decided.
SequenceSettings settingsForDialogs()
{
    SequenceSettings settings;
    settings.platform = hostPlatformData();
    return settings;
}

// Call it only with a failing code: it throws on both paths, and callers rely on that by having no
// return after it.
[[noreturn]] void failWith(const std::string& path, int16_t result, Step step, const FormatModule& module)
{
    // A cancel gets its own exception type, so it never reaches the user as a file error.
    if (result == RESULT_CANCELED)
        throw Cancelled{};
    throw FileError(path, resultWords(result, step, module.info().formatName), result);
}

bool servicesChecked()
{
#ifndef NDEBUG
    return true;
#else
    // With NDEBUG the check is off unless the variable is set. Only the first character counts:
    // unset, empty or "0" leaves it off, "1" turns it on.
    const char* wanted = std::getenv("ZQHOST_CHECK_SERVICES");
    return wanted && *wanted && *wanted != '0';
#endif
}

}  // namespace

ModuleHost::ModuleHost(ProgressBar& bar) : progress(bar)
{
    services.keepRecords = false;
    services.cancelAnswer = []() -> int16_t { return stopRequested() ? 1 : 0; };
    // The callback captures this, so a ModuleHost must stay where it was built: a copy would still
    // draw through the first object. The bar is held by reference and must outlive the host.
    services.progress = [this](int32_t rowsDone, int32_t rowsTotal) { progress.update(rowsDone, rowsTotal); };
}

void ModuleHost::checkServices(const std::string& after)
{
    if (!servicesChecked())
        return;
    for (const std::string& problem : serviceProblems(services))
        std::fprintf(stderr, "zqhost: internal: after %s: %s\n", after.c_str(), problem.c_str());
    // Drops what was just reported, so that the next check does not blame a later step for it.
    services.clearViolations();
}

Image readThroughModule(ModuleHost& host, const FormatModule& module, OwnedDocument& document,
                        const std::string& path)
{
    HostFile file = HostFile::openForReading(path);
    Image image;
    host.progress.begin("reading " + path);
    ReadReport report =
        readImage(module.entry(), host.services, document.records(), file.handle16(), image, settingsForDialogs());
    // Erase the bar first: checkServices prints to standard error too, and its text would
    // otherwise land on the progress line.
    host.progress.finish();
    host.checkServices("reading " + path);
    // Tested before the result, so a Ctrl-C counts as a cancel whatever code the module returned,
    // even RESULT_OK; the image read so far is then dropped.
    if (stopRequested())
        throw Cancelled{};
    if (report.result != RESULT_OK)
        failWith(path, report.result, Step::Reading, module);
    return image;
}

FileDescription describeThroughModule(ModuleHost& host, const FormatModule& module, OwnedDocument& document,
                                      const std::string& path)
{
    HostFile file = HostFile::openForReading(path);
    SequenceSettings settings = settingsForDialogs();
    ReadDescription description = describeFile(module.entry(), host.services, document.records(), file.handle16(),
                                               settings);
    host.checkServices("reading " + path);
    if (description.result != RESULT_OK)
        failWith(path, description.result, Step::Reading, module);
    const FormatParams& params = description.params;
    FileDescription out;
    // bmpDetails can come back empty; size and mode are then taken from the block, and the depth
    // follows from the mode: 1 bit for a bitmap, 24 for RGB, 8 for the rest.
    if (auto details = bmpDetails(module.info().formatName, params.colorMode, document.records().formatInfo)) {
        out.details = *details;
    } else {
        out.details.width = params.imageCols;
        out.details.height = params.imageRows;
        out.details.mode = params.colorMode;
        out.details.bitCount = params.colorMode == MODE_BITMAP ? 1 : params.colorMode == MODE_RGB ? 24 : 8;
    }
    out.resolutionH = params.resolutionH;
    out.resolutionV = params.resolutionV;
    return out;
}

SaveOutcome saveThroughModule(ModuleHost& host, const FormatModule& module, OwnedDocument& document,
                              const Image& image, const std::string& path, const SaveRequest& request,
                              DialogMode dialogs)
{
    const PluginInfo& info = module.info();
    // Checked before any call to the module. An image exactly at the maximum passes.
    // describeForSave later narrows both sizes to int16_t, so oversized images have to be stopped
    // by now.
    if (image.width > info.maxWidth || image.height > info.maxHeight)
        throw FileError(path, "the image is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                  " pixels; the module saves at most " + std::to_string(info.maxWidth) + " x " +
                                  std::to_string(info.maxHeight));
    SequenceSettings settings = settingsForDialogs();

    // Options: the module's dialog, clicked through or shown to the user.
    std::unique_ptr<DialogRun> run;
    if (dialogs == DialogMode::Terminal) {
        std::string whyNot;
        run = showOnTerminal(&whyNot);
        if (!run)
            throw OptionsRefused(path, "--interactive needs a terminal: " + whyNot);
    } else {
        run = clickThroughOptions(request);
    }
    SaveReport options = runSaveOptions(module.entry(), host.services, document.records(), image, settings);
    // Ask for the refusal while run still exists, since the reset below destroys it. Only
    // click-through compares the dialog with the request; at the terminal the user's own answers
    // stand.
    std::optional<std::string> refused = dialogs == DialogMode::Clicks ? run->refusal(image.mode) : std::nullopt;
    run.reset();
    host.checkServices("the options of " + path);
    if (stopRequested())
        throw Cancelled{};
    // Goes before the result code, because the refusal text says more than the general words for a
    // code.
    if (refused)
        throw OptionsRefused(path, *refused);
    if (options.result != RESULT_OK)
        failWith(path, options.result, Step::Saving, module);

    // Estimate: where the module plans the layout it will write.
    host.progress.begin("preparing " + path);
    SaveReport estimate = runSaveEstimate(module.entry(), host.services, document.records(), image, settings);
    host.progress.finish();
    host.checkServices("the estimate of " + path);
    if (stopRequested())
        throw Cancelled{};
    if (estimate.result != RESULT_OK)
        failWith(path, estimate.result, Step::Saving, module);
    // This has to follow the estimate, which settles the layout in formatInfo, and precede
    // SafeSave, so that a refused layout leaves the target untouched.
    if (dialogs == DialogMode::Clicks) {
        if (auto planned = bmpDetails(info.formatName, image.mode, document.records().formatInfo))
            if (auto refusal = plannedLayoutRefusal(request, *planned, image.mode))
                throw OptionsRefused(path, *refusal);
    }

    // Write, into a temporary file that replaces the target only at the end.
    SafeSave save(path);
    host.progress.begin("writing " + path);
    SaveReport write =
        runSaveWrite(module.entry(), host.services, document.records(), save.file().handle16(), image, settings);
    host.progress.finish();
    host.checkServices("writing " + path);
    if (stopRequested())
        throw Cancelled{};
    if (write.result != RESULT_OK)
        failWith(path, write.result, Step::Saving, module);
    SaveOutcome outcome;
    // The number comes from the estimate report; the one from the write sequence still holds -1
    // here.
    outcome.estimate = estimate.estimate;
    // Reached only when the write succeeded and no stop was requested. The throws above leave save
    // uncommitted.
    outcome.written = save.commit();
    return outcome;
}

}  // namespace zq
