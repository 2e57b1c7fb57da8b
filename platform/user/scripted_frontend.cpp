// The scripted front end: scripts of input events handed to dialogs in
// turn, the record of every run, and the text form of scripts.
#include "platform/scripted_frontend.h"

#include <cstdlib>
#include <sstream>

namespace platform {
namespace {

struct KeyName {
    const char* name;
    int key;
};

// Order matters to describeEvent, which takes the first entry with a matching key: "escape" stands
// before "esc", so both can be read but only "key:escape" is written.
const KeyName KEY_NAMES[] = {
    {"enter", KEY_ENTER_PRESS}, {"escape", KEY_ESCAPE_PRESS}, {"esc", KEY_ESCAPE_PRESS},
    {"tab", KEY_TAB_PRESS},     {"shift-tab", KEY_SHIFT_TAB_PRESS}, {"space", KEY_SPACE_PRESS},
    {"up", KEY_UP_PRESS},       {"down", KEY_DOWN_PRESS},   {"left", KEY_LEFT_PRESS},
    {"right", KEY_RIGHT_PRESS},
};

bool readNumber(const std::string& text, int* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    // The whole word must be digits with an optional sign, so "12x" fails. The range takes a
    // 16-bit id in signed or unsigned form, -1 as well as 65535; a number too big for long is
    // clamped by strtol and fails here too. *value is then left alone.
    if (*end != '\0' || number < -32768 || number > 65535)
        return false;
    *value = (int)number;
    return true;
}

// Tries a bare number first, so "7" and "click:7" give the same click. *event is written only when
// the word can be read.
bool readWord(const std::string& word, InputEvent* event)
{
    int number = 0;
    if (readNumber(word, &number)) {
        *event = clickOn(number);
        return true;
    }
    if (word.rfind("click:", 0) == 0 && readNumber(word.substr(6), &number)) {
        *event = clickOn(number);
        return true;
    }
    if (word.rfind("at:", 0) == 0) {
        std::string rest = word.substr(3);
        // Splits at the first colon: "at:10:-5" gives x 10 and y -5, while "at:1:2:3" leaves "2:3"
        // for y, which readNumber rejects.
        size_t colon = rest.find(':');
        int x = 0;
        int y = 0;
        if (colon == std::string::npos || !readNumber(rest.substr(0, colon), &x) ||
            !readNumber(rest.substr(colon + 1), &y))
            return false;
        *event = clickAt(x, y);
        return true;
    }
    if (word.rfind("key:", 0) == 0) {
        std::string name = word.substr(4);
        for (const KeyName& known : KEY_NAMES) {
            if (name == known.name) {
                *event = keyPress(known.key);
                return true;
            }
        }
        // A single printable character stands for itself, so "key:5" presses the 5 key where "5"
        // alone clicks control 5. A blank cannot be part of a word and needs "key:space".
        if (name.size() == 1 && (unsigned char)name[0] > ' ' && (unsigned char)name[0] < 0x7F) {
            *event = keyPress((unsigned char)name[0]);
            return true;
        }
    }
    return false;
}

}  // namespace

// NoEffect is not a refusal, so it neither stops a script nor shows up in firstRefusal.
bool isRefusal(InputOutcome outcome)
{
    return outcome == InputOutcome::Disabled || outcome == InputOutcome::Hidden ||
           outcome == InputOutcome::NoSuchControl || outcome == InputOutcome::OutsideDialog;
}

const char* outcomeName(InputOutcome outcome)
{
    switch (outcome) {
    case InputOutcome::Command:
        return "command";
    case InputOutcome::MouseDown:
        return "mouse down";
    case InputOutcome::FocusMoved:
        return "focus moved";
    case InputOutcome::NoEffect:
        return "no effect";
    case InputOutcome::Disabled:
        return "disabled";
    case InputOutcome::Hidden:
        return "hidden";
    case InputOutcome::NoSuchControl:
        return "no such control";
    case InputOutcome::OutsideDialog:
        return "outside the dialog";
    }
    return "?";
}

// Writes the form readWord reads, except for the last fallback: "key:#300" is neither a known name
// nor one character, so it serves for messages only.
std::string describeEvent(const InputEvent& event)
{
    switch (event.kind) {
    case InputKind::ClickControl:
        return "click:" + std::to_string(event.controlId);
    case InputKind::ClickPoint:
        return "at:" + std::to_string(event.point.x) + ":" + std::to_string(event.point.y);
    case InputKind::Key:
        break;
    }
    for (const KeyName& known : KEY_NAMES) {
        if (known.key == event.key)
            return std::string("key:") + known.name;
    }
    if (event.key > ' ' && event.key < 0x7F)
        return std::string("key:") + (char)event.key;
    return "key:#" + std::to_string(event.key);
}

// Words gather in a local list and are appended only when all were read, so a bad word leaves
// *events unchanged. Text without words succeeds and adds nothing.
bool parseScript(const std::string& text, std::vector<InputEvent>* events, std::string* error)
{
    std::istringstream words(text);
    std::string word;
    std::vector<InputEvent> read;
    while (words >> word) {
        InputEvent event;
        if (!readWord(word, &event)) {
            *error = "cannot read the script word \"" + word +
                     "\" (expected an id, click:ID, at:X:Y or key:NAME)";
            return false;
        }
        read.push_back(event);
    }
    events->insert(events->end(), read.begin(), read.end());
    return true;
}

void ScriptedFrontEnd::addScript(std::vector<InputEvent> events)
{
    scripts_.push_back(std::move(events));
}

// Searches runs in the order their dialogs opened, so an outer dialog's refusal is found before
// one in a dialog nested in it, even if it came later. The pointer leads into runs_; use it before
// more is recorded.
const ScriptStep* ScriptedFrontEnd::firstRefusal() const
{
    for (const ScriptedRun& run : runs_) {
        for (const ScriptStep& step : run.steps) {
            if (isRefusal(step.result.outcome))
                return &step;
        }
    }
    return nullptr;
}

void ScriptedFrontEnd::opened(const DialogView& view)
{
    Active active;
    // The index the new run gets when it is pushed below: with two runs recorded it is 2. An index
    // stays good when runs_ grows.
    active.run = runs_.size();
    // Scripts go out in the order they were added, one per dialog opened. With none left the
    // dialog gets no events, and its first nextEvent marks the run as ranOut.
    if (!scripts_.empty()) {
        active.events = std::move(scripts_.front());
        scripts_.pop_front();
    }
    active_.push_back(std::move(active));
    ScriptedRun run;
    run.opened = view;
    run.last = view;
    runs_.push_back(std::move(run));
}

bool ScriptedFrontEnd::nextEvent(const DialogView& view, InputEvent* event)
{
    (void)view;
    if (active_.empty())
        return false;
    // The last entry is the innermost open dialog. When it closes, the dialog around it goes on
    // with its own script where it left off.
    Active& active = active_.back();
    if (active.stopped || active.next >= active.events.size()) {
        // Also set after a stop at a refusal; stoppedAtRefusal tells the two cases apart.
        runs_[active.run].ranOut = true;
        return false;
    }
    *event = active.events[active.next++];
    return true;
}

void ScriptedFrontEnd::handled(const DialogView& view, const InputEvent& event, const InputResult& result)
{
    if (active_.empty())
        return;
    Active& active = active_.back();
    ScriptedRun& run = runs_[active.run];
    run.steps.push_back(ScriptStep{event, result, view});
    run.last = view;
    // The refused step is already recorded above. Only this dialog's script stops; those of outer
    // and later dialogs still run.
    if (stopAtRefusal_ && isRefusal(result.outcome)) {
        active.stopped = true;
        run.stoppedAtRefusal = true;
    }
}

// Closes the innermost run, so dialogs must close in the reverse of the order they opened. The
// record stays in runs_; only the active entry goes, after its index was used.
void ScriptedFrontEnd::closed(const DialogView& view)
{
    if (active_.empty())
        return;
    ScriptedRun& run = runs_[active_.back().run];
    run.last = view;
    run.closed = true;
    active_.pop_back();
}

}  // namespace platform
