// `zqhost info [--json] FILE`: what the module reports after read start
// (or what the host's own reader found), as text or one JSON object.
#include <cstdio>
#include <string>

#include "commands.h"
#include "files/file_kinds.h"
#include "images/image_convert.h"
#include "sequences/module_io.h"
#include "images/resolution.h"

namespace zqcli {
namespace {

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        unsigned char u = (unsigned char)c;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonOptional(const std::optional<std::string>& text)
{
    return text ? jsonString(*text) : "null";
}

std::string json(const zq::FormatDetails& details)
{
    return "{\"width\": " + std::to_string(details.width) + ", \"height\": " + std::to_string(details.height) +
           ", \"mode\": " + jsonString(zq::modeName(details.mode)) +
           ", \"bitCount\": " + std::to_string(details.bitCount) +
           ", \"compression\": " + jsonOptional(details.compression) +
           ", \"header\": " + jsonOptional(details.header) +
           ", \"colorsUsed\": " + std::to_string(details.colorsUsed) +
           ", \"xPixelsPerMeter\": " + std::to_string(details.xPixelsPerMeter) +
           ", \"yPixelsPerMeter\": " + std::to_string(details.yPixelsPerMeter) + "}";
}

// Dots per inch with as many decimals as it needs, at most two.
std::string dotsPerInch(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    return out;
}

void printText(const std::string& path, const zq::FormatDetails& details, double dpiX, double dpiY)
{
    std::printf("%s\n", path.c_str());
    std::printf("  size:            %d x %d pixels\n", (int)details.width, (int)details.height);
    std::printf("  colour mode:     %s\n", zq::modeName(details.mode));
    std::printf("  bits per pixel:  %d\n", (int)details.bitCount);
    std::printf("  compression:     %s\n", details.compression ? details.compression->c_str() : "-");
    std::printf("  header:          %s\n", details.header ? details.header->c_str() : "-");
    std::printf("  colour table:    %lld entries\n", (long long)details.colorsUsed);
    if (details.xPixelsPerMeter == 0 && details.yPixelsPerMeter == 0)
        std::printf("  resolution:      not given\n");
    else
        std::printf("  resolution:      %d x %d pixels per metre (%s x %s dpi)\n", (int)details.xPixelsPerMeter,
                    (int)details.yPixelsPerMeter, dotsPerInch(dpiX).c_str(), dotsPerInch(dpiY).c_str());
}

}  // namespace

int runInfo(const CommandLine& line)
{
    const std::string& path = line.files[0];
    zq::FormatDetails details;
    double dpiX = 0;
    double dpiY = 0;
    if (std::optional<zq::FileKind> kind = zq::hostKindOf(path)) {
        zq::LoadedImage loaded = zq::loadHostImage(*kind, path, {});
        details = zq::imageDetails(loaded.image, loaded.gaveResolution);
        dpiX = zq::dotsPerInchFromPixelsPerMetre(details.xPixelsPerMeter);
        dpiY = zq::dotsPerInchFromPixelsPerMetre(details.yPixelsPerMeter);
    } else {
        Modules modules(line.moduleDir);
        const zq::FormatModule& module = modules.forFile(path);
        zq::ProgressBar noBar(false);
        zq::ModuleHost host(noBar);
        zq::OwnedDocument document(host.services);
        zq::FileDescription description = zq::describeThroughModule(host, module, document, path);
        details = description.details;
        // The module's own conversion, as the host receives it.
        dpiX = description.resolutionH / 65536.0;
        dpiY = description.resolutionV / 65536.0;
    }
    if (line.json)
        std::printf("%s\n", json(details).c_str());
    else
        printText(path, details, dpiX, dpiY);
    return 0;
}

}  // namespace zqcli
