// `zqhost about`: the about box of every module, confirmed by the host and
// printed as text, or shown on the terminal with --interactive.
#include <cstdio>

#include "commands.h"
#include "dialogs/dialog_front_ends.h"
#include "files/host_file.h"

namespace zqcli {

int runAbout(const CommandLine& line)
{
    Modules modules(line.moduleDir);
    bool first = true;
    for (const auto& module : modules.catalog().modules()) {
        std::unique_ptr<zq::DialogRun> run;
        if (line.interactive) {
            std::string whyNot;
            run = zq::showOnTerminal(&whyNot);
            if (!run)
                throw UsageError("--interactive needs a terminal: " + whyNot);
        } else {
            run = zq::confirmAboutBox();
        }
        AboutParams about{};
        about.platform = zq::hostPlatformData();
        // No instance record: the about box needs none.
        HostHandle instance = nullptr;
        int16_t result = RESULT_OK;
        int16_t shown = module->entry()(SEL_ABOUT, &about, &instance, &result);
        std::vector<std::string> texts = run->shownTexts();
        run.reset();
        if (shown == -1) {
            std::string reason = zq::lastDialogFailureReason();
            throw zq::FileError(module->path(), "the about box did not open" + (reason.empty() ? "" : ": " + reason));
        }
        if (!line.interactive) {
            if (!first)
                std::printf("\n");
            for (const std::string& text : texts)
                std::printf("%s\n", text.c_str());
        }
        first = false;
    }
    return 0;
}

}  // namespace zqcli
