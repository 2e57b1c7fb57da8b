// The scripted front end of the dialog manager: each dialog that opens
// takes the next script of input events and records what it showed after
// opening and after every event. Tests drive dialogs with it, and hosts
// turn command-line choices into clicks with it.
#ifndef PLATFORM_SCRIPTED_FRONTEND_H
#define PLATFORM_SCRIPTED_FRONTEND_H

#include <deque>
#include <string>
#include <vector>

#include "platform/dialog_frontend.h"

namespace platform {

inline InputEvent clickOn(int controlId)
{
    InputEvent event;
    event.kind = InputKind::ClickControl;
    event.controlId = controlId;
    return event;
}

inline InputEvent clickAt(int x, int y)  // client pixels of the dialog
{
    InputEvent event;
    event.kind = InputKind::ClickPoint;
    event.point = POINT{x, y};
    return event;
}

inline InputEvent keyPress(int key)
{
    InputEvent event;
    event.kind = InputKind::Key;
    event.key = key;
    return event;
}

// One event of a script and what it became.
struct ScriptStep {
    InputEvent event;
    InputResult result;
    DialogView after;  // the dialog once the event was handled
};

// One dialog that ran on the front end.
struct ScriptedRun {
    DialogView opened;              // after WM_INITDIALOG
    std::vector<ScriptStep> steps;  // one per event handed over
    bool ranOut = false;            // the script ended before the dialog did, which so ended with -1
    bool stoppedAtRefusal = false;  // the script was cut short at a refused event
    bool closed = false;            // the dialog has ended
    DialogView last;                // the dialog as it closed
};

// Whether the manager refused the event: it was aimed at a disabled,
// hidden or missing control, or outside the dialog.
PLATFORM_API bool isRefusal(InputOutcome outcome);
PLATFORM_API const char* outcomeName(InputOutcome outcome);
// The event in the words parseScript reads.
PLATFORM_API std::string describeEvent(const InputEvent& event);

// Events from text, one word each, separated by blanks:
//   N or click:N   a click on the control with id N
//   at:X:Y         a click at X, Y in the dialog's client pixels
//   key:NAME       enter, escape, tab, shift-tab, space, up, down, left,
//                  right, or a single character (a mnemonic letter)
// False, with the reason in *error, at the first word it cannot read.
PLATFORM_API bool parseScript(const std::string& text, std::vector<InputEvent>* events, std::string* error);

class PLATFORM_API ScriptedFrontEnd : public DialogFrontEnd {
public:
    ScriptedFrontEnd() = default;
    explicit ScriptedFrontEnd(std::vector<InputEvent> events) { addScript(std::move(events)); }

    // The events of the next dialog that opens; each dialog takes the
    // scripts in the order they were added. A dialog that finds no script
    // left gets no input.
    void addScript(std::vector<InputEvent> events);
    // When set, the first refused event ends its dialog's script, so the
    // dialog ends with -1 instead of going on with the events after it.
    void setStopAtRefusal(bool stop) { stopAtRefusal_ = stop; }

    const std::vector<ScriptedRun>& runs() const { return runs_; }
    // The first refused step of any run, null when none was refused.
    const ScriptStep* firstRefusal() const;

    void opened(const DialogView& view) override;
    bool nextEvent(const DialogView& view, InputEvent* event) override;
    void handled(const DialogView& view, const InputEvent& event, const InputResult& result) override;
    void closed(const DialogView& view) override;

private:
    struct Active {
        size_t run = 0;
        std::vector<InputEvent> events;
        size_t next = 0;
        bool stopped = false;
    };
    std::deque<std::vector<InputEvent>> scripts_;
    std::vector<Active> active_;  // the innermost open dialog last
    std::vector<ScriptedRun> runs_;
    bool stopAtRefusal_ = false;
};

}  // namespace platform

#endif  // PLATFORM_SCRIPTED_FRONTEND_H
