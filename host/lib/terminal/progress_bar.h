// The progress bar on standard error: one line, redrawn in place while rows
// move, cleared when the work ends. Drawn only when enabled (standard error
// is a terminal and the user did not ask for quiet).
#ifndef HOST_LIB_PROGRESS_BAR_H
#define HOST_LIB_PROGRESS_BAR_H

#include <cstdint>
#include <string>

namespace zq {

class ProgressBar {
public:
    explicit ProgressBar(bool enabled);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    bool enabled() const { return enabled_; }
    // Starts a phase ("reading in.bmp"); the bar restarts from 0.
    void begin(std::string label);
    void update(int32_t rowsDone, int32_t rowsTotal);
    // Clears the line.
    void finish();

    // The line for a state, at most columns - 1 characters wide.
    static std::string render(const std::string& label, int32_t rowsDone, int32_t rowsTotal, int columns);

private:
    bool enabled_;
    std::string label_;
    int lastPermille_ = -1;
    int columns_ = 80;
};

}  // namespace zq

#endif  // HOST_LIB_PROGRESS_BAR_H
