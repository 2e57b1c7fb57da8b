// Drawing of the progress line with carriage return and erase-line.
#include "terminal/progress_bar.h"

#include <algorithm>
#include <atomic>

#include "terminal/interrupt.h"
#include "terminal/terminal.h"

namespace zq {
namespace {

constexpr char ERASE_LINE[] = "\r\033[K";
std::atomic<bool> lineShown{false};

void eraseShownLine() noexcept
{
    if (lineShown.exchange(false))
        writeToStandardError(ERASE_LINE, sizeof ERASE_LINE - 1);
}

}  // namespace

ProgressBar::ProgressBar(bool enabled) : enabled_(enabled)
{
    if (enabled_) {
        columns_ = terminalColumns();
        setTerminalRestorer(eraseShownLine);
    }
}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::begin(std::string label)
{
    label_ = std::move(label);
    lastPermille_ = -1;
}

void ProgressBar::update(int32_t rowsDone, int32_t rowsTotal)
{
    if (!enabled_ || rowsTotal <= 0)
        return;
    int permille = (int)std::clamp<int64_t>((int64_t)rowsDone * 1000 / rowsTotal, 0, 1000);
    // Redrawing on every row would cost more than the rows; a change of a
    // tenth of a percent is the finest step the line shows.
    if (permille == lastPermille_)
        return;
    lastPermille_ = permille;
    std::string line = ERASE_LINE + render(label_, rowsDone, rowsTotal, columns_);
    writeToStandardError(line.data(), line.size());
    lineShown = true;
}

void ProgressBar::finish()
{
    if (enabled_)
        eraseShownLine();
    lastPermille_ = -1;
}

std::string ProgressBar::render(const std::string& label, int32_t rowsDone, int32_t rowsTotal, int columns)
{
    int64_t total = std::max<int64_t>(rowsTotal, 1);
    int64_t done = std::clamp<int64_t>(rowsDone, 0, total);
    int percent = (int)(done * 100 / total);
    std::string tail = " " + std::to_string(percent) + "%";
    int width = std::max(columns - 1, 10);
    // label, two blanks, [bar], percent; the bar gets what is left, at most 40.
    int barCells = std::min<int>(40, width - (int)label.size() - 4 - (int)tail.size());
    std::string text = label;
    if (barCells < 10) {
        barCells = 10;
        int room = width - barCells - 4 - (int)tail.size();
        text = room > 3 ? label.substr(0, (size_t)room) : std::string();
    }
    int filled = (int)(done * barCells / total);
    std::string bar = "[" + std::string((size_t)filled, '#') + std::string((size_t)(barCells - filled), '-') + "]";
    std::string line = text + (text.empty() ? "" : "  ") + bar + tail;
    if ((int)line.size() > width)
        line.resize((size_t)width);
    return line;
}

}  // namespace zq
