// The module's dialogs on the real dialog manager. The host's main window
// is a real window; without --interactive the host drives the dialog the
// way a person would, by clicks on its controls (BM_CLICK, which the
// buttons turn into the same WM_COMMAND a mouse click gives) and by the
// Enter key; with --interactive the dialog is simply shown and the user
// decides.
//
// The clicks start once the dialog has been set up and its modal loop
// runs: a hook sees WM_INITDIALOG return, and a thread timer, dispatched by
// the dialog's own loop, does the work.
#include <windows.h>

#include <array>

#include "dialogs/dialog_front_ends.h"
#include "dialogs/option_words.h"
#include "dialogs/options_ids.h"

namespace zq {
namespace {

// Controls of the module's options dialog.
constexpr std::array<int, 4> DEPTHS = {1, 4, 8, 24};

// A dialog that has not closed this long after its last click never will.
constexpr UINT CLOSE_GRACE_MS = 5000;
// How often the host looks whether the dialog is on the screen yet.
constexpr UINT START_POLL_MS = 10;

// The host's main window, the parent of the module's dialogs: first field
// of the platform data.
struct HostPlatform {
    HWND window = nullptr;
};
HostPlatform hostPlatform;

HWND createHostWindow()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ZqHostWindow";
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    RegisterClassA(&windowClass);
    // In the middle of the screen, as a main window would be; not shown,
    // since the command line has nothing to show in it.
    int width = 640;
    int height = 480;
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return CreateWindowExA(0, windowClass.lpszClassName, "zqhost", WS_OVERLAPPEDWINDOW, x < 0 ? 0 : x,
                           y < 0 ? 0 : y, width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
}

bool isChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

int selectedDepth(HWND dialog)
{
    for (int depth : DEPTHS)
        if (isChecked(dialog, depthButtonFor(depth)))
            return depth;
    return 0;
}

bool isOptionsDialog(HWND dialog)
{
    const int ids[] = {ID_WINDOWS, ID_OS2, ID_DEPTH1, ID_DEPTH4, ID_DEPTH8, ID_DEPTH24, ID_COMPRESS};
    for (int id : ids)
        if (!GetDlgItem(dialog, id))
            return false;
    return true;
}

// The texts of a window without its mnemonic marks ("&&" stands for "&").
std::string plainText(HWND window)
{
    char text[512] = "";
    int length = GetWindowTextA(window, text, sizeof text);
    std::string plain;
    for (int i = 0; i < length; ++i) {
        if (text[i] == '&' && i + 1 < length)
            ++i;
        plain += text[i];
    }
    return plain;
}

// One run of a dialog driven by the host. Only one dialog is open at a
// time on the host's thread, so the hook and the timer find the run here.
class DrivenRun;
DrivenRun* activeRun = nullptr;

class DrivenRun : public DialogRun {
public:
    DrivenRun()
    {
        activeRun = this;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, onCallReturn, nullptr, GetCurrentThreadId());
    }
    ~DrivenRun() override
    {
        if (hook_)
            UnhookWindowsHookEx(hook_);
        if (timer_)
            KillTimer(nullptr, timer_);
        activeRun = nullptr;
    }

protected:
    // Called from the dialog's own loop once it runs.
    virtual void drive(HWND dialog) = 0;

    // Ends a dialog that was refused a step, as a dialog whose input ran
    // out: with -1, which no module takes for OK.
    static void abandon(HWND dialog) { EndDialog(dialog, -1); }

    // After the last step: a dialog still open then did not take it.
    void watchForClose(HWND dialog)
    {
        watched_ = dialog;
        timer_ = SetTimer(nullptr, 0, CLOSE_GRACE_MS, onGraceOver);
    }
    bool stuckOpen_ = false;
    bool opened_ = false;

private:
    static LRESULT CALLBACK onCallReturn(int code, WPARAM wordParam, LPARAM longParam)
    {
        if (code == HC_ACTION && activeRun) {
            const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(longParam);
            if (call->message == WM_INITDIALOG && !activeRun->opened_) {
                activeRun->opened_ = true;
                activeRun->dialog_ = call->hwnd;
                activeRun->timer_ = SetTimer(nullptr, 0, START_POLL_MS, onStart);
            }
        }
        return CallNextHookEx(nullptr, code, wordParam, longParam);
    }
    // The dialog manager shows the dialog only once its loop first finds
    // no message waiting, and a due timer can come before that: until the
    // dialog is on the screen, no person could click it, so wait.
    static void CALLBACK onStart(HWND, UINT, UINT_PTR timer, DWORD)
    {
        if (!activeRun) {
            KillTimer(nullptr, timer);
            return;
        }
        HWND dialog = activeRun->dialog_;
        if (IsWindow(dialog) && !IsWindowVisible(dialog))
            return;
        KillTimer(nullptr, timer);
        activeRun->timer_ = 0;
        if (IsWindow(dialog))
            activeRun->drive(dialog);
    }
    static void CALLBACK onGraceOver(HWND, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(nullptr, timer);
        if (!activeRun)
            return;
        activeRun->timer_ = 0;
        if (IsWindow(activeRun->watched_)) {
            activeRun->stuckOpen_ = true;
            abandon(activeRun->watched_);
        }
    }

    HHOOK hook_ = nullptr;
    UINT_PTR timer_ = 0;
    HWND dialog_ = nullptr;
    HWND watched_ = nullptr;
};

// The options dialog: clicks on every control whose state must change, in
// the order header, depth, compression, then OK. The check box is clicked
// only when its tick must change by then.
class OptionsRun final : public DrivenRun {
public:
    explicit OptionsRun(SaveRequest request) : request_(std::move(request)) {}

    std::optional<std::string> refusal(int16_t mode) const override
    {
        if (!opened_)
            return std::string("the options dialog did not open");
        if (refusedId_ != 0)
            return refusedClickReason(refusedId_, refusedWithOs2_, mode);
        if (!mismatch_.empty())
            return mismatch_;
        if (stuckOpen_)
            return std::string("the options dialog did not take OK");
        return std::nullopt;
    }

protected:
    void drive(HWND dialog) override
    {
        if (isOptionsDialog(dialog)) {
            if (request_.os2 && *request_.os2 != isChecked(dialog, ID_OS2) &&
                !click(dialog, *request_.os2 ? ID_OS2 : ID_WINDOWS))
                return;
            if (request_.depth && *request_.depth != selectedDepth(dialog) &&
                !click(dialog, depthButtonFor(*request_.depth)))
                return;
            // The tick as the dialog shows it by now (a click on OS/2, 1 bit
            // or 24 bits clears it) decides whether it must change.
            if (request_.rle && *request_.rle != isChecked(dialog, ID_COMPRESS) && !click(dialog, ID_COMPRESS))
                return;
            mismatch_ = mismatchWith(dialog);
            if (!mismatch_.empty()) {
                abandon(dialog);
                return;
            }
        }
        if (click(dialog, IDOK))
            watchForClose(dialog);
    }

private:
    // A click as the mouse gives it; a hidden or disabled control gets
    // nothing, and the dialog is then given up.
    bool click(HWND dialog, int id)
    {
        HWND control = GetDlgItem(dialog, id);
        if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control)) {
            refusedId_ = id;
            refusedWithOs2_ = isChecked(dialog, ID_OS2);
            abandon(dialog);
            return false;
        }
        SendMessageA(control, BM_CLICK, 0, 0);
        return true;
    }

    std::string mismatchWith(HWND dialog) const
    {
        if (request_.os2 && *request_.os2 != isChecked(dialog, ID_OS2))
            return std::string("the dialog did not take the ") + (*request_.os2 ? "OS/2" : "Windows") + " header";
        if (request_.depth && *request_.depth != selectedDepth(dialog))
            return "the dialog did not take a depth of " + depthWords(*request_.depth);
        if (request_.rle && *request_.rle != isChecked(dialog, ID_COMPRESS))
            return std::string("the dialog did not take compression ") + (*request_.rle ? "on" : "off");
        return "";
    }

    static std::string refusedClickReason(int id, bool os2, int16_t mode)
    {
        std::string reason = refusedOptionReason(id, os2, mode);
        return reason.empty() ? "the dialog refused a click on control " + std::to_string(id) : reason;
    }

    SaveRequest request_;
    int refusedId_ = 0;
    bool refusedWithOs2_ = false;
    std::string mismatch_;
};

// The about box: its texts are read, then Enter closes it.
class AboutRun final : public DrivenRun {
public:
    std::vector<std::string> shownTexts() const override { return texts_; }

protected:
    void drive(HWND dialog) override
    {
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char className[32] = "";
            GetClassNameA(child, className, sizeof className);
            if (lstrcmpiA(className, "Static") == 0 && IsWindowVisible(child))
                texts_.push_back(plainText(child));
        }
        // The key itself, through the dialog's loop: the dialog manager makes
        // it the command of the default button.
        PostMessageA(dialog, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageA(dialog, WM_KEYUP, VK_RETURN, 0);
        watchForClose(dialog);
    }

private:
    std::vector<std::string> texts_;
};

// The dialog on the screen, for the user.
class ShownRun final : public DialogRun {};

}  // namespace

void* hostPlatformData()
{
    if (!hostPlatform.window)
        hostPlatform.window = createHostWindow();
    return &hostPlatform;
}

std::unique_ptr<DialogRun> clickThroughOptions(const SaveRequest& request)
{
    return std::make_unique<OptionsRun>(request);
}

std::unique_ptr<DialogRun> confirmAboutBox()
{
    return std::make_unique<AboutRun>();
}

// On Windows the dialogs are real windows: "interactive" shows them as
// they are, on the desktop rather than on the terminal.
std::unique_ptr<DialogRun> showOnTerminal(std::string* whyNot)
{
    (void)whyNot;
    return std::make_unique<ShownRun>();
}

// The real dialog manager keeps no reason for a dialog that did not open.
std::string lastDialogFailureReason()
{
    return "";
}

}  // namespace zq
