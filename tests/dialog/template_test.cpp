// Dialog templates as the manager reads them: both compiled forms, dialog
// units converted from the font's base units, control kinds and styles,
// class names, texts, and templates that end early.
#include <gtest/gtest.h>

#include "dialog/dialog_fixture.h"

namespace zqtest {
namespace {

using platform::ControlKind;
using platform::ControlView;
using platform::DialogView;
using platform::ScriptedFrontEnd;

// Opens the template with no input and returns what the front end saw.
DialogView openedView(const std::vector<uint8_t>& bytes, HWND parent = nullptr)
{
    RecordingProc proc;
    ScriptedFrontEnd frontEnd;
    EXPECT_EQ(runScripted(bytes, {}, frontEnd, parent), -1) << lastDialogFailure();
    EXPECT_EQ(frontEnd.runs().size(), 1u);
    return frontEnd.runs().empty() ? DialogView{} : frontEnd.runs()[0].opened;
}

bool sameRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom)
{
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

class BothForms : public ::testing::TestWithParam<bool> {};

TEST_P(BothForms, EveryFieldOfTheTemplateReachesTheView)
{
    TemplateBuilder dialog = sampleDialog();
    dialog.label("Centred", 4, 70, 40, 8, SS_CENTER).extended(GetParam());
    DialogView view = openedView(dialog.bytes());

    EXPECT_EQ(view.caption, "Sample");
    EXPECT_TRUE(view.hasCaption);
    // 8-point font: 6 by 13 pixels per 4 by 8 dialog units.
    EXPECT_EQ(view.baseUnitX, 6);
    EXPECT_EQ(view.baseUnitY, 13);
    // 100 by 80 units are 150 by 130 pixels of client area, inside a 4-pixel
    // modal frame and an 18-pixel caption; the template places the client
    // area at 0, 0 of the screen, as it has no owner.
    EXPECT_TRUE(sameRect(view.clientRect, 0, 0, 150, 130));
    EXPECT_TRUE(sameRect(view.windowRect, -4, -22, 154, 134));

    ASSERT_EQ(view.controls.size(), 9u);
    const ControlView& groupBox = view.controls[0];
    EXPECT_EQ(groupBox.kind, ControlKind::GroupBox);
    EXPECT_EQ(groupBox.id, -1);
    EXPECT_EQ(groupBox.text, "&Kind");
    EXPECT_TRUE(groupBox.group);
    EXPECT_FALSE(groupBox.tabStop);

    const ControlView* beta = controlIn(view, 11);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->kind, ControlKind::RadioButton);
    EXPECT_TRUE(sameRect(beta->units, 8, 22, 48, 32));
    // y 22 units are 35.75 pixels, rounded to 36; height 10 units 16.25, to 16.
    EXPECT_TRUE(sameRect(beta->pixels, 12, 36, 72, 52));
    EXPECT_FALSE(beta->group);
    EXPECT_TRUE(beta->visible);
    EXPECT_TRUE(beta->enabled);
    EXPECT_FALSE(beta->checked);

    EXPECT_EQ(controlIn(view, 10)->tabStop, true);
    EXPECT_EQ(controlIn(view, 13)->kind, ControlKind::CheckBox);
    EXPECT_EQ(controlIn(view, 1)->kind, ControlKind::DefaultPushButton);
    EXPECT_EQ(controlIn(view, 2)->kind, ControlKind::PushButton);
    EXPECT_EQ(view.controls[5].kind, ControlKind::StaticText);
    EXPECT_FALSE(view.controls[5].centered);
    EXPECT_TRUE(view.controls[8].centered);
    EXPECT_TRUE(controlIn(view, 10)->focused) << "WM_INITDIALOG answered 1";
}

INSTANTIATE_TEST_SUITE_P(Template, BothForms, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Extended") : std::string("Plain");
                         });

TEST(Template, BaseUnitsFollowTheFontSize)
{
    struct Case {
        const char* what;
        TemplateBuilder dialog;
        int unitX, unitY;
    };
    const Case cases[] = {
        {"8 points", TemplateBuilder().font(8, "Helv"), 6, 13},
        {"12 points", TemplateBuilder().font(12, "Helv"), 9, 20},
        {"no font: the system font", TemplateBuilder().noFont(), 8, 16},
    };
    for (const Case& c : cases) {
        DialogView view = openedView(c.dialog.bytes());
        EXPECT_EQ(view.baseUnitX, c.unitX) << c.what;
        EXPECT_EQ(view.baseUnitY, c.unitY) << c.what;
    }
}

TEST(Template, PlacesTheClientAreaRelativeToTheOwnersClientArea)
{
    RECT outer{100, 100, 500, 400};
    RECT client{104, 130, 496, 396};
    HWND owner = createHostWindow(&outer, &client);
    ASSERT_NE(owner, nullptr);
    // 10 units across are 15 pixels; 20 down are 32.5, rounded away from 0.
    DialogView view = openedView(TemplateBuilder().at(10, 20).bytes(), owner);
    EXPECT_EQ(view.clientRect.left, 104 + 15);
    EXPECT_EQ(view.clientRect.top, 130 + 33);
    EXPECT_TRUE(destroyHostWindow(owner));
}

TEST(Template, ClassesNamedByStringInAnyCase)
{
    TemplateBuilder dialog;
    ItemSpec button;
    button.classAtom = 0;
    button.className = "BUTTON";
    button.style = CHILD | VISIBLE | AUTOCHECKBOX;
    button.id = 5;
    dialog.add(button);
    ItemSpec text;
    text.classAtom = 0;
    text.className = "Static";
    text.text = "words";
    dialog.add(text);
    DialogView view = openedView(dialog.bytes());
    ASSERT_EQ(view.controls.size(), 2u);
    EXPECT_EQ(view.controls[0].kind, ControlKind::CheckBox);
    EXPECT_EQ(view.controls[1].kind, ControlKind::StaticText);
}

TEST(Template, TextsAreReadAsUtf16)
{
    TemplateBuilder dialog("Größe \xF0\x9F\x99\x82");  // a letter outside the first plane
    dialog.label("Öl", 0, 0, 10, 10);
    DialogView view = openedView(dialog.bytes());
    EXPECT_EQ(view.caption, "Größe \xF0\x9F\x99\x82");
    ASSERT_EQ(view.controls.size(), 1u);
    EXPECT_EQ(view.controls[0].text, "Öl");
}

TEST(Template, InvisibleAndDisabledStyles)
{
    TemplateBuilder dialog;
    dialog.add(ItemSpec{BUTTON_ATOM, "", CHILD | PUSHBUTTON, 7, "hidden", 0, 0, 10, 10});
    dialog.button(PUSHBUTTON, 8, "off", 0, 20, 10, 10, DISABLED);
    DialogView view = openedView(dialog.bytes());
    EXPECT_FALSE(controlIn(view, 7)->visible);
    EXPECT_FALSE(controlIn(view, 8)->enabled);
}

TEST(Template, RefusesWhatTheStandInDoesNotHave)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reasonPart;
    };
    TemplateBuilder edit;
    ItemSpec field;
    field.classAtom = 0;
    field.className = "EDIT";
    edit.add(field);
    std::vector<uint8_t> withMenu = TemplateBuilder().bytes();
    // The menu field follows the 18-byte fixed part: 0xFFFF, then menu 5.
    withMenu[18] = 0xFF;
    withMenu[19] = 0xFF;
    withMenu.insert(withMenu.begin() + 20, {0x05, 0x00});
    const Case cases[] = {
        {"a control class it does not have", edit.bytes(), "EDIT"},
        {"a menu", withMenu, "menu"},
    };
    for (const Case& c : cases) {
        RecordingProc proc;
        ScriptedFrontEnd frontEnd;
        int windowsBefore = windowCount();
        EXPECT_EQ(runScripted(c.bytes, {}, frontEnd), -1) << c.what;
        EXPECT_NE(std::string(lastDialogFailure()).find(c.reasonPart), std::string::npos)
            << c.what << ": " << lastDialogFailure();
        EXPECT_TRUE(proc.messages.empty()) << c.what << ": the procedure never runs";
        EXPECT_EQ(windowCount(), windowsBefore) << c.what;
    }
}

// Every prefix of a good template is refused without a read past its end
// (the sanitizer build would catch one).
TEST(Template, EveryTruncationIsRefused)
{
    for (bool extended : {false, true}) {
        std::vector<uint8_t> full = sampleDialog().extended(extended).bytes();
        for (size_t length = 0; length < full.size(); ++length) {
            std::vector<uint8_t> cut(full.begin(), full.begin() + (std::ptrdiff_t)length);
            RecordingProc proc;
            ScriptedFrontEnd frontEnd;
            ASSERT_EQ(runScripted(cut, {}, frontEnd), -1) << "length " << length;
            ASSERT_STRNE(lastDialogFailure(), "") << "length " << length;
            ASSERT_TRUE(proc.messages.empty()) << "length " << length;
        }
    }
}

}  // namespace
}  // namespace zqtest
