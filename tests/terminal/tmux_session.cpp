/*
 * Runs a program inside a detached tmux session and reads back what it shows. The session methods
 * go through runProgram, which starts the tmux client as a child process and collects its output,
 * and the socket path ties those calls to one server. Screen contents pass from capture-pane
 * through parseCapture into rows of cells with attributes. The program's end, exit status and
 * terminal modes come another way, from marker lines that a wrapper shell prints into the pane and
 * readReport picks out. The waiting methods repeat these reads until a deadline.
 */
#include "terminal/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/terminal_frontend.h"

extern char** environ;

namespace terminaltest {
namespace {

// Runs a program found on PATH; its standard output, and its exit status
// in *status (-1 when it could not run).
std::string runProgram(const std::vector<std::string>& arguments, int* status)
{
    // The pointers borrow the strings in arguments, which outlive the spawn; the closing null
    // marks the end of the list for exec.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int output[2];
    // Both ends close on exec. The copy made on descriptor 1 does not inherit that flag, so the
    // child keeps the write end only as its standard output.
    if (pipe2(output, O_CLOEXEC) != 0) {
        if (status)
            *status = -1;
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end before reading, or the loop below would never see
    // the end of the output.
    close(output[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t got;
        // Reads to the end before waiting for the child: a child with more output than the pipe
        // holds would block while the parent waited for it.
        while ((got = read(output[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, (size_t)got);
    }
    close(output[0]);
    int result = -1;
    // A child ended by a signal gives -1, the same as one that never started.
    if (spawned == 0 && waitpid(child, &result, 0) == child && WIFEXITED(result))
        result = WEXITSTATUS(result);
    else
        result = -1;
    if (status)
        *status = result;
    return text;
}

std::string shellQuoted(const std::string& word)
{
    // Inside single quotes a shell takes every character literally, so a quote has to close the
    // string, add an escaped quote and reopen it: it's becomes 'it'\''s'. An empty word becomes ''
    // and still counts as an argument.
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Applies the codes of one SGR sequence from left to right to the attributes in force: bold
// followed by "0;4" leaves only underline.
uint8_t applySgr(uint8_t attributes, const std::string& parameters)
{
    using namespace platform;
    if (parameters.empty())
        return 0;
    size_t start = 0;
    // The comparison includes the end, so an empty field after a last semicolon is read too. "1;"
    // gives code 1, then an empty field that atoi turns into 0, a reset.
    while (start <= parameters.size()) {
        size_t end = parameters.find(';', start);
        if (end == std::string::npos)
            end = parameters.size();
        int code = std::atoi(parameters.substr(start, end - start).c_str());
        switch (code) {
        case 0: attributes = 0; break;
        case 1: attributes |= TERMINAL_BOLD; break;
        case 2: attributes |= TERMINAL_DIM; break;
        case 4: attributes |= TERMINAL_UNDERLINE; break;
        case 7: attributes |= TERMINAL_REVERSE; break;
        case 22: attributes &= (uint8_t)~(TERMINAL_BOLD | TERMINAL_DIM); break;
        case 24: attributes &= (uint8_t)~TERMINAL_UNDERLINE; break;
        case 27: attributes &= (uint8_t)~TERMINAL_REVERSE; break;
        default: break;  // colours and the rest
        }
        start = end + 1;
    }
    return attributes;
}

}  // namespace

Screen parseCapture(const std::string& captured)
{
    Screen screen;
    ScreenRow row;
    // Kept across newlines: an attribute set in one row holds in the next until a sequence changes
    // it.
    uint8_t attributes = 0;
    for (size_t i = 0; i < captured.size(); ++i) {
        unsigned char byte = (unsigned char)captured[i];
        if (byte == '\n') {
            // Empty rows are stored as well, so an index into rows is the line's number on the
            // screen.
            screen.rows.push_back(row);
            row = ScreenRow{};
            continue;
        }
        // Skips to the sequence's final byte, 0x40 to 0x7E, and acts only on m. The loop's own
        // increment then steps past that byte; an unfinished sequence ends the parse.
        if (byte == 0x1B && i + 1 < captured.size() && captured[i + 1] == '[') {
            size_t end = i + 2;
            while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7E))
                ++end;
            if (end < captured.size() && captured[end] == 'm')
                attributes = applySgr(attributes, captured.substr(i + 2, end - i - 2));
            i = end;
            continue;
        }
        if (byte == 0x1B) {
            ++i;  // a two-byte escape (character set choice)
            continue;
        }
        if ((byte & 0xC0) == 0x80)
            continue;  // the rest of a character already counted
        // One byte is stored per character, so text and attributes stay the same length. The two
        // UTF-8 bytes C3 A9 give a single '#'.
        row.text.push_back(byte < 0x80 ? (char)byte : '#');
        row.attributes.push_back(attributes);
    }
    if (!row.text.empty())
        screen.rows.push_back(row);
    return screen;
}

std::string Screen::plain() const
{
    std::string text;
    for (const ScreenRow& row : rows)
        text += row.text + "\n";
    return text;
}

std::optional<Screen::Place> Screen::find(const std::string& text) const
{
    // Searches row by row from the top, so text that wraps onto a second row is not found.
    for (size_t r = 0; r < rows.size(); ++r) {
        size_t at = rows[r].text.find(text);
        if (at != std::string::npos)
            return Place{(int)at, (int)r};
    }
    return std::nullopt;
}

std::optional<uint8_t> Screen::attributesAt(const std::string& text, size_t offset) const
{
    std::optional<Place> place = find(text);
    if (!place)
        return std::nullopt;
    const ScreenRow& row = rows[(size_t)place->row];
    // The offset may reach past the text itself, up to the last captured cell of its row.
    size_t column = (size_t)place->column + offset;
    if (column >= row.attributes.size())
        return std::nullopt;
    return row.attributes[column];
}

bool tmuxAvailable()
{
    int status = -1;
    runProgram({"tmux", "-V"}, &status);
    return status == 0;
}

TmuxSession::TmuxSession(int columns, int rows, const std::vector<std::string>& command)
{
    socket_ = (folder_.path() / "tmux.socket").string();
    std::string configuration = (folder_.path() / "tmux.conf").string();
    {
        // The pane stays after the program ends, so its last words and its
        // exit status can be read; the terminal type is one every curses has.
        std::ofstream file(configuration);
        file << "set -g remain-on-exit on\n"
                "set -g default-terminal screen\n"
                "set -g status off\n"
                "set -g history-limit 200\n";
    }
    // A shell around the program notes the terminal's modes before and
    // after it and its exit status. Its trap keeps it alive through a
    // Ctrl-C meant for the program, which gets the default disposition.
    std::string line = shellQuoted(
        "trap : INT; echo \"[modes $(stty -g)]\"; \"$@\"; echo \"[exit $?]\"; echo \"[modes $(stty -g)]\"") + " sh";
    // The word sh after the script becomes $0 and these words become "$@". Quoting them one by one
    // keeps spaces and shell characters within their argument.
    for (const std::string& word : command)
        line += " " + shellQuoted(word);
    int status = -1;
    runProgram({"tmux", "-S", socket_, "-f", configuration, "new-session", "-d", "-s", "dialog", "-x",
                std::to_string(columns), "-y", std::to_string(rows), "sh -c " + line},
               &status);
    // Tells only that tmux made the session. A program the shell cannot find shows up later as
    // exit status 127.
    started_ = status == 0;
}

TmuxSession::~TmuxSession()
{
    // Runs before the members are destroyed, so the socket's folder still exists when tmux looks
    // for it.
    runProgram({"tmux", "-S", socket_, "kill-server"}, nullptr);
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments, int* status) const
{
    std::vector<std::string> all = {"tmux", "-S", socket_};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runProgram(all, status);
}

Screen TmuxSession::screen(bool withHistory) const
{
    std::vector<std::string> arguments = {"capture-pane", "-p", "-e", "-t", "dialog"};
    // A start line of "-" means the beginning of the history, which the configuration limits to
    // 200 lines.
    if (withHistory) {
        arguments.push_back("-S");
        arguments.push_back("-");
    }
    return parseCapture(tmux(arguments));
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) const
{
    std::vector<std::string> arguments = {"send-keys", "-t", "dialog"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    tmux(arguments);
}

void TmuxSession::resize(int columns, int rows) const
{
    tmux({"resize-window", "-t", "dialog", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::sendBytes(const std::string& bytes) const
{
    std::vector<std::string> arguments = {"send-keys", "-t", "dialog", "-H"};
    char hex[3];
    // The unsigned type keeps bytes from 0x80 up at two digits; escape is sent as 1b.
    for (unsigned char byte : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        arguments.push_back(hex);
    }
    tmux(arguments);
}

namespace {

// The wrapper's report: "[modes M]", the program's output, "[exit N]",
// "[modes M]".
struct Report {
    bool ended = false;
    int status = -1;
    std::string modesBefore;
    std::string modesAfter;
};

std::string modesAt(const std::string& text, size_t at)
{
    size_t start = at + 7;
    size_t end = text.find(']', start);
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

Report readReport(const std::string& text)
{
    Report report;
    // The second modes marker is searched for after the exit marker, so the first one cannot be
    // taken for it. The closing bracket is required because a poll may catch the report half
    // printed.
    size_t exit = text.find("[exit ");
    size_t before = text.find("[modes ");
    size_t after = exit == std::string::npos ? std::string::npos : text.find("[modes ", exit);
    if (exit == std::string::npos || before == std::string::npos || after == std::string::npos ||
        text.find(']', after) == std::string::npos)
        return report;
    report.ended = true;
    report.status = std::atoi(text.c_str() + exit + 6);
    report.modesBefore = modesAt(text, before);
    report.modesAfter = modesAt(text, after);
    return report;
}

}  // namespace

std::string TmuxSession::printed() const
{
    // The string from stty -g can be wider than the pane; joining wrapped lines keeps a line break
    // out of the markers.
    return tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "dialog"});
}

bool TmuxSession::ended() const
{
    return readReport(printed()).ended;
}

int TmuxSession::exitStatus() const
{
    return readReport(printed()).status;
}

bool TmuxSession::modesKept() const
{
    Report report = readReport(printed());
    // Two failed stty calls would give equal empty strings, so an empty one does not count as
    // kept.
    return report.ended && !report.modesBefore.empty() && report.modesBefore == report.modesAfter;
}

bool TmuxSession::waitFor(const std::function<bool(const Screen&)>& condition,
                          std::chrono::milliseconds timeout) const
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tried at least once, even with a zero timeout.
    do {
        if (condition(screen()))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool TmuxSession::waitForText(const std::string& text, std::chrono::milliseconds timeout) const
{
    return waitFor([&](const Screen& screen) { return screen.contains(text); }, timeout);
}

bool TmuxSession::waitForEnd(std::chrono::milliseconds timeout) const
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        // Polls the joined text with its history, where waitFor would offer only the visible
        // screen.
        if (ended())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace terminaltest
