// Front ends of the stand-in's dialog manager: the scripted one, fed with
// clicks planned from the dialog as it opens, and the terminal one; and a
// host window made through the stand-in's window controls.
#include "dialogs/dialog_front_ends.h"

#include <platform/scripted_frontend.h>
#include <platform/terminal_frontend.h>
#include <platform/window_control.h>

#include "dialogs/options_clicks.h"

namespace zq {
namespace {

// The host's main window, as the screen of the stand-in holds it.
struct HostPlatform {
    HWND window = nullptr;
};

HostPlatform hostPlatform;

class FrontEndRun : public DialogRun {
public:
    explicit FrontEndRun(platform::DialogFrontEnd* frontEnd) { platform::setDialogFrontEnd(frontEnd); }
    ~FrontEndRun() override { platform::setDialogFrontEnd(nullptr); }
};

// The scripted front end, given its script only once the dialog has opened,
// so the clicks can depend on what the dialog shows.
class OptionsClicker final : public platform::ScriptedFrontEnd {
public:
    explicit OptionsClicker(SaveRequest request) : request_(std::move(request)) { setStopAtRefusal(true); }
    void opened(const platform::DialogView& view) override
    {
        addScript(optionsClicks(view, request_));
        ScriptedFrontEnd::opened(view);
    }
    const SaveRequest& request() const { return request_; }

private:
    SaveRequest request_;
};

class OptionsRun final : public FrontEndRun {
public:
    explicit OptionsRun(std::unique_ptr<OptionsClicker> clicker) : FrontEndRun(clicker.get()), clicker_(std::move(clicker)) {}

    std::optional<std::string> refusal(int16_t mode) const override
    {
        const auto& runs = clicker_->runs();
        if (runs.empty())
            return "the options dialog did not open" + failureSuffix();
        if (const platform::ScriptStep* refused = clicker_->firstRefusal())
            return refusedClickReason(*refused, mode);
        const platform::ScriptedRun& run = runs.front();
        if (!run.closed || run.ranOut)
            return std::string("the options dialog did not take OK");
        return closedDialogMismatch(run.last, clicker_->request());
    }

private:
    static std::string failureSuffix()
    {
        std::string failure = lastDialogFailureReason();
        return failure.empty() ? std::string() : ": " + failure;
    }
    std::unique_ptr<OptionsClicker> clicker_;
};

class AboutRun final : public FrontEndRun {
public:
    explicit AboutRun(std::unique_ptr<platform::ScriptedFrontEnd> script)
        : FrontEndRun(script.get()), script_(std::move(script))
    {
    }

    std::vector<std::string> shownTexts() const override
    {
        std::vector<std::string> texts;
        if (script_->runs().empty())
            return texts;
        for (const platform::ControlView& control : script_->runs().front().opened.controls) {
            if (control.kind != platform::ControlKind::StaticText || !control.visible)
                continue;
            std::string text;
            // '&' marks a mnemonic; "&&" stands for itself.
            for (size_t i = 0; i < control.text.size(); ++i) {
                if (control.text[i] == '&' && i + 1 < control.text.size())
                    ++i;
                text += control.text[i];
            }
            texts.push_back(text);
        }
        return texts;
    }

private:
    std::unique_ptr<platform::ScriptedFrontEnd> script_;
};

class TerminalRun final : public FrontEndRun {
public:
    explicit TerminalRun(std::unique_ptr<platform::DialogFrontEnd> terminal)
        : FrontEndRun(terminal.get()), terminal_(std::move(terminal))
    {
    }

private:
    std::unique_ptr<platform::DialogFrontEnd> terminal_;
};

}  // namespace

void* hostPlatformData()
{
    if (!hostPlatform.window) {
        // A main window filling the stand-in's screen, with a frame and a
        // caption bar, as a host application's window would have.
        RECT outer{0, 0, PLATFORM_DEFAULT_SCREEN_WIDTH, PLATFORM_DEFAULT_SCREEN_HEIGHT};
        RECT client{4, 23, PLATFORM_DEFAULT_SCREEN_WIDTH - 4, PLATFORM_DEFAULT_SCREEN_HEIGHT - 4};
        hostPlatform.window = createHostWindow(&outer, &client);
    }
    return &hostPlatform;
}

std::unique_ptr<DialogRun> clickThroughOptions(const SaveRequest& request)
{
    return std::make_unique<OptionsRun>(std::make_unique<OptionsClicker>(request));
}

std::unique_ptr<DialogRun> confirmAboutBox()
{
    auto script = std::make_unique<platform::ScriptedFrontEnd>(
        std::vector<platform::InputEvent>{platform::keyPress(platform::KEY_ENTER_PRESS)});
    return std::make_unique<AboutRun>(std::move(script));
}

std::unique_ptr<DialogRun> showOnTerminal(std::string* whyNot)
{
    std::unique_ptr<platform::DialogFrontEnd> terminal = platform::makeTerminalFrontEnd(whyNot);
    if (!terminal)
        return nullptr;
    return std::make_unique<TerminalRun>(std::move(terminal));
}

std::string lastDialogFailureReason()
{
    const char* failure = lastDialogFailure();
    return failure ? failure : "";
}

}  // namespace zq
