// Reads and saves through the module, driven as a host drives it, with the
// host's services as a host that only drives the module sets them up.
#include "module_paths.h"

#include <cstring>

#include <platform/file_control.h>

#include "bmp/format_info.h"
#include "entry/exports.h"
#include "sequences/host_services.h"
#include "sequences/sequences.h"

namespace zqbench {
namespace {

// As zqhost sets them up: no junk in new buffers, and nothing recorded
// that grows with the image.
void quietServices(zq::HostServices& services)
{
    services.poisonMemory = false;
    services.keepRecords = false;
}

int64_t callsOn(HFILE file)
{
    FileStats stats{};
    fileGetStats(file, &stats);
    return stats.readCalls + stats.writeCalls + stats.seekCalls + stats.otherCalls;
}

}  // namespace

ModuleRun readThroughModule(const std::string& path, zq::Image* keep)
{
    ModuleRun run;
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return run;
    zq::HostServices services;
    quietServices(services);
    zq::Document document;
    zq::Image image;
    zq::ReadReport report = zq::readImage(ENTRYPOINT1, services, document, (int16_t)file, image);
    run.systemCalls = callsOn(file);
    run.ok = _lclose(file) == 0 && report.result == RESULT_OK;
    run.result = report.result;
    run.width = image.width;
    run.height = image.height;
    if (keep)
        *keep = std::move(image);
    return run;
}

ModuleRun saveThroughModule(const std::string& path, const zq::Image& image, SaveChoice choice)
{
    ModuleRun run;
    HFILE file = _lcreat(path.c_str(), 0);
    if (file == HFILE_ERROR)
        return run;
    zq::HostServices services;
    quietServices(services);
    zq::Document document;
    {
        // The record a read or the options dialog leaves with the document.
        zq::ActiveServices scope(services);
        document.formatInfo = services.newHandle((int32_t)sizeof(FormatInfo));
        auto* info = static_cast<FormatInfo*>(*document.formatInfo);
        std::memset(info, 0, sizeof(FormatInfo));
        info->bitCount = choice.bitCount;
        info->compression = choice.compress ? 1 : 0;
    }
    zq::SaveReport report = zq::saveImage(ENTRYPOINT1, services, document, (int16_t)file, image, false);
    run.systemCalls = callsOn(file);
    run.ok = _lclose(file) == 0 && report.result == RESULT_OK;
    run.result = report.result;
    run.width = image.width;
    run.height = image.height;
    return run;
}

}  // namespace zqbench
