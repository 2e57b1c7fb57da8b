// The scripted front end: scripts in their text form, one script per
// dialog in turn, the record of each run, and stopping at a refusal.
#include <gtest/gtest.h>

#include "dialog/dialog_fixture.h"

namespace zqtest {
namespace {

using platform::clickAt;
using platform::clickOn;
using platform::InputEvent;
using platform::InputKind;
using platform::InputOutcome;
using platform::keyPress;
using platform::ScriptedFrontEnd;

// Checks the scripted front end in two parts: turning script text into events, and playing queued
// scripts into dialogs. The parsing tests call parseScript directly and compare its events or its
// error. The playing tests open dialogs and read the outcome from runs() and firstRefusal().
// Scripts must be queued and the stop setting made before the dialog opens.
TEST(ScriptedFrontEnd, ReadsScriptsFromText)
{
    struct Case {
        const char* text;
        std::vector<InputEvent> events;
    };
    // A bare number means the same as click: with that number, so "103" equals clickOn(103).
    // key:esc and key:escape give the same event, spaces, tabs and newlines all separate words,
    // and a letter keeps its case, as key:W shows.
    const Case cases[] = {
        {"", {}},
        {"103 click:1", {clickOn(103), clickOn(1)}},
        {"click:-1", {clickOn(-1)}},
        {"at:12:30", {clickAt(12, 30)}},
        {"key:enter key:escape key:esc key:tab key:shift-tab key:space",
         {keyPress(platform::KEY_ENTER_PRESS), keyPress(platform::KEY_ESCAPE_PRESS),
          keyPress(platform::KEY_ESCAPE_PRESS), keyPress(platform::KEY_TAB_PRESS),
          keyPress(platform::KEY_SHIFT_TAB_PRESS), keyPress(platform::KEY_SPACE_PRESS)}},
        {"  key:up\tkey:down\nkey:left key:right  ",
         {keyPress(platform::KEY_UP_PRESS), keyPress(platform::KEY_DOWN_PRESS), keyPress(platform::KEY_LEFT_PRESS),
          keyPress(platform::KEY_RIGHT_PRESS)}},
        {"key:4 key:W", {keyPress('4'), keyPress('W')}},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events;
        std::string error;
        ASSERT_TRUE(platform::parseScript(c.text, &events, &error)) << c.text << ": " << error;
        ASSERT_EQ(events.size(), c.events.size()) << c.text;
        for (size_t i = 0; i < events.size(); ++i) {
            // All fields are compared whatever the kind of event, so the parser and the helper
            // functions must also agree on the fields that a kind does not use.
            EXPECT_EQ(events[i].kind, c.events[i].kind) << c.text;
            EXPECT_EQ(events[i].controlId, c.events[i].controlId) << c.text;
            EXPECT_EQ(events[i].key, c.events[i].key) << c.text;
            EXPECT_EQ(events[i].point.x, c.events[i].point.x) << c.text;
            EXPECT_EQ(events[i].point.y, c.events[i].point.y) << c.text;
            // The words describeEvent gives read back as the same event.
            std::vector<InputEvent> again;
            // The event is compared, not the text, because the spelling can change on the way:
            // key:esc and key:escape lead to equal events.
            ASSERT_TRUE(platform::parseScript(platform::describeEvent(events[i]), &again, &error)) << error;
            EXPECT_EQ(again[0].key, events[i].key);
            EXPECT_EQ(again[0].controlId, events[i].controlId);
        }
    }
}

TEST(ScriptedFrontEnd, RefusesWordsItCannotRead)
{
    // The words fail in different ways: a missing or non-numeric part, an unknown key name, two
    // characters for a key, an unknown kind, and 99999, which does not fit the 16-bit word that
    // carries an id in WM_COMMAND.
    for (const char* text : {"click", "click:x", "at:1", "at:1:y", "key:", "key:return", "key:ab", "99999",
                             "press:1"}) {
        // The vector starts with one event and the script with the good word "1". A parser that
        // added events as it read would leave two here, not one.
        std::vector<InputEvent> events{clickOn(5)};
        std::string error;
        EXPECT_FALSE(platform::parseScript(std::string("1 ") + text, &events, &error)) << text;
        EXPECT_NE(error.find(text), std::string::npos) << text << ": " << error;
        EXPECT_EQ(events.size(), 1u) << text << ": nothing is added from a script with a bad word";
    }
}

TEST(ScriptedFrontEnd, EachDialogTakesTheNextScript)
{
    ScriptedFrontEnd frontEnd;
    frontEnd.addScript({clickOn(13), clickOn(IDOK)});
    frontEnd.addScript({keyPress(platform::KEY_ESCAPE_PRESS)});
    // dialogBoxFromTemplate takes no front end, so this scope is what connects the calls below to
    // frontEnd.
    FrontEndScope scope(frontEnd);
    // Kept in a variable so that data() and size() refer to the same living buffer.
    std::vector<uint8_t> bytes = sampleDialog().bytes();
    RecordingProc proc;
    // No answer is set on the recorder here, and the dialog then closes on OK or Cancel with that
    // id, while the click on 13 leaves it open.
    EXPECT_EQ(dialogBoxFromTemplate(bytes.data(), bytes.size(), nullptr, RecordingProc::proc), IDOK);
    EXPECT_EQ(dialogBoxFromTemplate(bytes.data(), bytes.size(), nullptr, RecordingProc::proc), IDCANCEL);
    EXPECT_EQ(dialogBoxFromTemplate(bytes.data(), bytes.size(), nullptr, RecordingProc::proc), -1)
        << "no script left: no input";

    const auto& runs = frontEnd.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].steps.size(), 2u);
    EXPECT_EQ(runs[0].steps[0].result.outcome, InputOutcome::Command);
    EXPECT_TRUE(controlIn(runs[0].steps[0].after, 13)->focused) << "the view after the click";
    EXPECT_TRUE(controlIn(runs[0].opened, 10)->focused) << "the view after opening";
    EXPECT_FALSE(runs[0].ranOut);
    EXPECT_TRUE(runs[0].closed);
    EXPECT_EQ(runs[1].steps.size(), 1u);
    EXPECT_TRUE(runs[2].ranOut);
    // Running out of input, as the third dialog does, does not count as a refusal.
    EXPECT_EQ(frontEnd.firstRefusal(), nullptr);
}

TEST(ScriptedFrontEnd, StopsAtTheFirstRefusalWhenAsked)
{
    TemplateBuilder dialog = sampleDialog();
    // Added after the sample's own controls, so their order and groups stay as they were.
    dialog.button(PUSHBUTTON, 30, "&Off", 0, 70, 20, 10, GROUP | DISABLED);
    for (bool stop : {false, true}) {
        RecordingProc proc;
        ScriptedFrontEnd frontEnd;
        frontEnd.setStopAtRefusal(stop);
        INT_PTR result = runScripted(dialog.bytes(), {clickOn(13), clickOn(30), clickOn(IDOK)}, frontEnd);
        const auto& run = frontEnd.runs()[0];
        const platform::ScriptStep* refused = frontEnd.firstRefusal();
        // The pointer is null when no event was refused, so this must come before the uses below.
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->result.outcome, InputOutcome::Disabled);
        EXPECT_EQ(refused->result.controlId, 30);
        EXPECT_EQ(platform::describeEvent(refused->event), "click:30");
        if (stop) {
            EXPECT_EQ(result, -1) << "the dialog ends as if the input had run out";
            EXPECT_TRUE(run.stoppedAtRefusal);
            // The click on 13 and the refused click on 30 are both recorded; the click on OK is
            // not delivered.
            EXPECT_EQ(run.steps.size(), 2u);
        } else {
            EXPECT_EQ(result, IDOK) << "the events after the refusal still count";
            EXPECT_FALSE(run.stoppedAtRefusal);
            EXPECT_EQ(run.steps.size(), 3u);
        }
    }
}

}  // namespace
}  // namespace zqtest
