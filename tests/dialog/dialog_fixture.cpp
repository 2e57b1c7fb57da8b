/*
 * Serializes dialog templates into the platform's binary layout and runs them with a procedure
 * that records its messages. TemplateBuilder only collects settings and items; bytes writes them
 * out in one pass, in classic or extended form. runScripted queues the input, installs the front
 * end for the length of the call and opens the dialog with RecordingProc::proc. That static
 * function finds its recorder through a file-wide pointer, so a RecordingProc must be alive before
 * the dialog opens for its messages to be kept.
 */
#include "dialog/dialog_fixture.h"

#include <gtest/gtest.h>

namespace zqtest {
namespace {

// The procedure is a plain function without a context argument, so the live recorder is reached
// through this pointer. The one constructed last receives the messages, and destroying a recorder
// clears the pointer.
RecordingProc* currentProc = nullptr;

// Low byte first, whatever the host's byte order; bits above the sixteenth are dropped. 0x1234
// becomes 34 12.
void putWord(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back((uint8_t)(value & 0xFF));
    out.push_back((uint8_t)((value >> 8) & 0xFF));
}

void putLong(std::vector<uint8_t>& out, uint32_t value)
{
    putWord(out, value & 0xFFFF);
    putWord(out, value >> 16);
}

// UTF-8 in, UTF-16 code units out, zero-terminated.
void putString(std::vector<uint8_t>& out, const std::string& text)
{
    // The lead byte alone decides how many bytes are consumed, so the text must be well-formed
    // UTF-8. For C3 A9, extra is 1, the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
    for (size_t i = 0; i < text.size();) {
        uint32_t c = (uint8_t)text[i];
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        c &= extra == 0 ? 0x7F : extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07;
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | ((uint8_t)text[i + k] & 0x3F);
        i += 1 + extra;
        // Code points beyond sixteen bits become a surrogate pair. U+1F600 leaves 0xF600, whose
        // upper part 0x3D gives D83D and whose lower part 0x200 gives DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            putWord(out, 0xD800 + (c >> 10));
            putWord(out, 0xDC00 + (c & 0x3FF));
        } else {
            putWord(out, c);
        }
    }
    putWord(out, 0);
}

void alignTo4(std::vector<uint8_t>& out)
{
    // Alignment is counted from the start of the buffer, so the template has to begin at offset 0
    // of it.
    while (out.size() % 4 != 0)
        out.push_back(0);
}

}  // namespace

TemplateBuilder::TemplateBuilder(std::string caption, int16_t width, int16_t height)
    : width_(width), height_(height), caption_(std::move(caption))
{
}

TemplateBuilder& TemplateBuilder::extended(bool on)
{
    extended_ = on;
    return *this;
}

TemplateBuilder& TemplateBuilder::style(uint32_t dialogStyle)
{
    style_ = dialogStyle;
    return *this;
}

TemplateBuilder& TemplateBuilder::font(uint16_t points, std::string face)
{
    hasFont_ = true;
    points_ = points;
    face_ = std::move(face);
    return *this;
}

TemplateBuilder& TemplateBuilder::noFont()
{
    hasFont_ = false;
    return *this;
}

TemplateBuilder& TemplateBuilder::at(int16_t x, int16_t y)
{
    x_ = x;
    y_ = y;
    return *this;
}

TemplateBuilder& TemplateBuilder::add(ItemSpec item)
{
    items_.push_back(std::move(item));
    return *this;
}

TemplateBuilder& TemplateBuilder::button(uint32_t kind, int id, std::string text, int16_t x, int16_t y,
                                         int16_t width, int16_t height, uint32_t extraStyle)
{
    ItemSpec item;
    item.classAtom = BUTTON_ATOM;
    item.style = CHILD | VISIBLE | kind | extraStyle;
    item.id = id;
    item.text = std::move(text);
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    return add(std::move(item));
}

TemplateBuilder& TemplateBuilder::label(std::string text, int16_t x, int16_t y, int16_t width, int16_t height,
                                        uint32_t extraStyle)
{
    ItemSpec item;
    item.classAtom = STATIC_ATOM;
    item.style = CHILD | VISIBLE | extraStyle;
    item.text = std::move(text);
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    return add(std::move(item));
}

std::vector<uint8_t> TemplateBuilder::bytes() const
{
    std::vector<uint8_t> out;
    // The flag tells the reader that font fields follow the caption. It is added here under the
    // same condition that writes those fields, whatever order style and font were called in.
    uint32_t style = style_ | (hasFont_ ? SETFONT : 0);
    // The two forms order their leading fields differently: the extended one opens with version
    // and signature and puts the extended style before the style, the classic one starts with the
    // style.
    if (extended_) {
        putWord(out, 1);       // version
        putWord(out, 0xFFFF);  // signature
        putLong(out, 0);       // help id
        putLong(out, 0);       // extended style
        putLong(out, style);
    } else {
        putLong(out, style);
        putLong(out, 0);  // extended style
    }
    putWord(out, (uint32_t)items_.size());
    putWord(out, (uint16_t)x_);
    putWord(out, (uint16_t)y_);
    putWord(out, (uint16_t)width_);
    putWord(out, (uint16_t)height_);
    putWord(out, 0);  // no menu
    putWord(out, 0);  // the predefined dialog class
    putString(out, caption_);
    if (hasFont_) {
        putWord(out, points_);
        if (extended_) {
            putWord(out, 400);  // weight
            out.push_back(0);   // italic
            out.push_back(1);   // character set
        }
        putString(out, face_);
    }
    for (const ItemSpec& item : items_) {
        // The strings before an item have any even length, and each item header must start on a
        // four-byte boundary.
        alignTo4(out);
        if (extended_) {
            putLong(out, 0);  // help id
            putLong(out, 0);  // extended style
            putLong(out, item.style);
        } else {
            putLong(out, item.style);
            putLong(out, 0);
        }
        putWord(out, (uint16_t)item.x);
        putWord(out, (uint16_t)item.y);
        putWord(out, (uint16_t)item.width);
        putWord(out, (uint16_t)item.height);
        // The id is 32 bits wide in the extended form and 16 in the classic one, so -1 is written
        // as FFFFFFFF or FFFF.
        if (extended_)
            putLong(out, (uint32_t)item.id);
        else
            putWord(out, (uint16_t)item.id);
        if (item.classAtom != 0) {
            // The word 0xFFFF in place of a string's first character announces that a class atom
            // follows instead of a name.
            putWord(out, 0xFFFF);
            putWord(out, item.classAtom);
        } else {
            putString(out, item.className);
        }
        putString(out, item.text);
        putWord(out, 0);  // no creation data
    }
    return out;
}

TemplateBuilder sampleDialog()
{
    // The order of the items matters as well as their ids. GROUP on "&Alpha" starts the radio
    // group and GROUP on "&Tick" ends it, so 10, 11 and 12 belong together; only the first radio
    // is a tab stop.
    TemplateBuilder dialog("Sample", 100, 80);
    dialog.button(GROUPBOX, -1, "&Kind", 4, 2, 60, 50, GROUP)
        .button(RADIOBUTTON, 10, "&Alpha", 8, 10, 40, 10, GROUP | TABSTOP)
        .button(RADIOBUTTON, 11, "&Beta", 8, 22, 40, 10)
        .button(RADIOBUTTON, 12, "&Gamma", 8, 34, 40, 10)
        .button(CHECKBOX, 13, "&Tick", 4, 56, 40, 10, GROUP | TABSTOP)
        .label("&Label", 4, 68, 40, 8, GROUP)
        .button(DEFPUSHBUTTON, 1, "OK", 68, 4, 28, 14, GROUP | TABSTOP)
        .button(PUSHBUTTON, 2, "Cancel", 68, 22, 28, 14, GROUP | TABSTOP);
    return dialog;
}

RecordingProc::RecordingProc()
{
    currentProc = this;
}

RecordingProc::~RecordingProc()
{
    currentProc = nullptr;
}

std::vector<int> RecordingProc::commands() const
{
    std::vector<int> ids;
    for (const Message& m : messages) {
        if (m.message == WM_COMMAND)
            ids.push_back((int16_t)LOWORD(m.wordParam));
    }
    return ids;
}

INT_PTR CALLBACK RecordingProc::proc(HWND dialog, UINT message, WPARAM wordParam, LPARAM longParam)
{
    if (currentProc == nullptr)
        return 0;
    currentProc->dialog = dialog;
    // Recorded before it is answered: if the answer opens another dialog, that dialog's messages
    // follow the one that caused them.
    currentProc->messages.push_back(Message{message, wordParam, longParam});
    if (currentProc->answer)
        return currentProc->answer(dialog, message, wordParam, longParam);
    return standardAnswer(dialog, message, wordParam, longParam);
}

INT_PTR RecordingProc::standardAnswer(HWND dialog, UINT message, WPARAM wordParam, LPARAM longParam)
{
    (void)longParam;
    if (message == WM_INITDIALOG)
        return 1;
    if (message == WM_COMMAND && (LOWORD(wordParam) == IDOK || LOWORD(wordParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wordParam));
        return 1;
    }
    return 0;
}

FrontEndScope::FrontEndScope(platform::DialogFrontEnd& frontEnd)
{
    platform::setDialogFrontEnd(&frontEnd);
}

FrontEndScope::~FrontEndScope()
{
    // Clears the front end and does not bring back an earlier one, so scopes are not meant to be
    // nested.
    platform::setDialogFrontEnd(nullptr);
}

INT_PTR runScripted(const std::vector<uint8_t>& bytes, std::vector<platform::InputEvent> events,
                    platform::ScriptedFrontEnd& frontEnd, HWND parent)
{
    // The script must be queued before the dialog opens. The front end belongs to the caller and
    // outlives the call, so its runs can be examined afterwards.
    frontEnd.addScript(std::move(events));
    FrontEndScope scope(frontEnd);
    return dialogBoxFromTemplate(bytes.data(), bytes.size(), parent, RecordingProc::proc);
}

const platform::ControlView* controlIn(const platform::DialogView& view, int id)
{
    // Gives the first match in template order, so for the shared id -1 of the sample that is the
    // group box. The pointer leads into the view and is valid only as long as the view is.
    for (const platform::ControlView& control : view.controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

}  // namespace zqtest
