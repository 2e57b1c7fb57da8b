// dialog_probe MODULE DIALOG_ID: checks the dialog that another program has
// open on the screen against its template in MODULE's resources. Every
// control of the template must be there, in template order, with its
// window class, its text and its rectangle: the template's dialog units in
// pixels of the dialog's own base units, exactly as the platform's dialog
// manager converts them. The dialog itself must have the template's caption
// and size and sit in the middle of the screen (its host window is centred
// there). Prints what it compared; exit status 0 when all agrees.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Item {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    std::string className;  // "Button", "Static", or the name the template gives
    std::string text;
};

struct Template {
    DWORD style = 0;
    short cx = 0, cy = 0;
    std::string caption;
    std::vector<Item> items;
};

class Reader {
public:
    Reader(const BYTE* bytes, DWORD size) : bytes_(bytes), size_(size) {}
    WORD word()
    {
        if (at_ + 2 > size_)
            fail("the template ends early");
        WORD value = (WORD)(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return value;
    }
    DWORD dword()
    {
        DWORD low = word();
        return low | (DWORD)word() << 16;
    }
    // A string of 16-bit characters (ASCII is all the templates hold), or an
    // ordinal after 0xFFFF, returned as "#n".
    std::string nameOrOrdinal()
    {
        WORD first = word();
        if (first == 0xFFFF)
            return "#" + std::to_string(word());
        std::string text;
        for (WORD c = first; c != 0; c = word())
            text += (char)c;
        return text;
    }
    void alignTo4() { at_ = (at_ + 3) & ~(DWORD)3; }
    void skip(DWORD count) { at_ += count; }
    [[noreturn]] static void fail(const char* why)
    {
        std::fprintf(stderr, "dialog_probe: %s\n", why);
        std::exit(2);
    }

private:
    const BYTE* bytes_;
    DWORD size_;
    DWORD at_ = 0;
};

Template readTemplate(const char* modulePath, int id)
{
    HMODULE module = LoadLibraryExA(modulePath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        Reader::fail("cannot open the module file");
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const BYTE* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        Reader::fail("the module has no such dialog template");
    Reader in(bytes, SizeofResource(module, resource));
    Template dialog;
    dialog.style = in.dword();
    in.dword();  // extended style
    WORD count = in.word();
    in.word();  // x and y: the procedure places the dialog
    in.word();
    dialog.cx = (short)in.word();
    dialog.cy = (short)in.word();
    in.nameOrOrdinal();  // menu
    in.nameOrOrdinal();  // class
    dialog.caption = in.nameOrOrdinal();
    if (dialog.style & DS_SETFONT) {
        in.word();
        in.nameOrOrdinal();
    }
    for (WORD i = 0; i < count; ++i) {
        in.alignTo4();
        Item item;
        item.style = in.dword();
        in.dword();
        item.x = (short)in.word();
        item.y = (short)in.word();
        item.cx = (short)in.word();
        item.cy = (short)in.word();
        item.id = (short)in.word();
        item.className = in.nameOrOrdinal();
        if (item.className == "#128")
            item.className = "Button";
        else if (item.className == "#130")
            item.className = "Static";
        item.text = in.nameOrOrdinal();
        in.skip(in.word());  // creation data
        dialog.items.push_back(item);
    }
    return dialog;
}

// The visible dialog of another process.
HWND findOpenDialog()
{
    for (HWND window = FindWindowExA(nullptr, nullptr, "#32770", nullptr); window;
         window = FindWindowExA(nullptr, window, "#32770", nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != GetCurrentProcessId() && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

// The base unit that turns units into pixels as the platform does
// (MulDiv(units, base, scale)); 0 when none does.
int baseUnitFor(int units, int pixels, int scale)
{
    for (int base = 1; base < 64; ++base)
        if (MulDiv(units, base, scale) == pixels)
            return base;
    return 0;
}

std::string rectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dialog_probe MODULE DIALOG_ID\n");
        return 2;
    }
    Template expected = readTemplate(argv[1], std::atoi(argv[2]));
    HWND dialog = findOpenDialog();
    if (!dialog)
        Reader::fail("no dialog is open");

    int problems = 0;
    auto report = [&](const std::string& what, bool same) {
        std::printf("%s %s\n", same ? "ok  " : "FAIL", what.c_str());
        if (!same)
            ++problems;
    };

    char caption[256] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    report("caption \"" + std::string(caption) + "\", template \"" + expected.caption + "\"",
           expected.caption == caption);
    bool hasCaption = (GetWindowLongA(dialog, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    report(std::string("title bar ") + (hasCaption ? "shown" : "absent"),
           hasCaption == ((expected.style & WS_CAPTION) == WS_CAPTION));

    RECT client{};
    GetClientRect(dialog, &client);
    int baseX = baseUnitFor(expected.cx, client.right, 4);
    int baseY = baseUnitFor(expected.cy, client.bottom, 8);
    report("client area " + std::to_string(client.right) + "x" + std::to_string(client.bottom) + " for " +
               std::to_string(expected.cx) + "x" + std::to_string(expected.cy) + " units (base units " +
               std::to_string(baseX) + ", " + std::to_string(baseY) + ")",
           baseX > 0 && baseY > 0);

    RECT outer{};
    GetWindowRect(dialog, &outer);
    int offX = (outer.left + outer.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2;
    int offY = (outer.top + outer.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2;
    report("placed at " + rectText(outer) + ", centre " + std::to_string(offX) + "," + std::to_string(offY) +
               " from the screen's",
           offX >= -1 && offX <= 1 && offY >= -1 && offY <= 1);

    HWND child = GetWindow(dialog, GW_CHILD);
    for (const Item& item : expected.items) {
        if (!child) {
            report("control \"" + item.text + "\" is missing", false);
            continue;
        }
        char className[64] = "";
        char text[256] = "";
        GetClassNameA(child, className, sizeof className);
        GetWindowTextA(child, text, sizeof text);
        RECT shown{};
        GetWindowRect(child, &shown);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&shown), 2);
        RECT wanted{MulDiv(item.x, baseX, 4), MulDiv(item.y, baseY, 8), 0, 0};
        wanted.right = wanted.left + MulDiv(item.cx, baseX, 4);
        wanted.bottom = wanted.top + MulDiv(item.cy, baseY, 8);
        int id = (short)GetDlgCtrlID(child);
        bool same = lstrcmpiA(className, item.className.c_str()) == 0 && item.text == text && id == item.id &&
                    EqualRect(&shown, &wanted) && IsWindowVisible(child);
        report("id " + std::to_string(id) + " " + className + " \"" + text + "\" at " + rectText(shown) +
                   (same ? "" : "; template: id " + std::to_string(item.id) + " " + item.className + " \"" +
                                    item.text + "\" at " + rectText(wanted)),
               same);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    if (child)
        report("controls beyond the template's", false);
    std::printf("%d controls compared, %d problems\n", (int)expected.items.size(), problems);
    return problems == 0 ? 0 : 1;
}
