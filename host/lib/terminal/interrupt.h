// Ctrl-C. The first interrupt asks the work in progress to stop: the
// module's checkCancel answers non-zero from then on, the module ends at
// its next row with RESULT_CANCELED, and the program cleans up and exits
// with status 3. A second interrupt stops at once: it removes the pending
// temporary file, restores the terminal line and exits with status 3.
#ifndef HOST_LIB_INTERRUPT_H
#define HOST_LIB_INTERRUPT_H

namespace zq {

constexpr int EXIT_CANCELLED = 3;

void installInterruptHandler();
bool stopRequested() noexcept;
void requestStop() noexcept;
void clearStopRequest() noexcept;

// Restores what the program changed on the terminal; must be safe in a
// signal handler (write(2) only). Null for none.
using TerminalRestorer = void (*)() noexcept;
void setTerminalRestorer(TerminalRestorer restorer) noexcept;
// Runs the restorer set, if any (the orderly exit path uses it as well).
void restoreTerminal() noexcept;

}  // namespace zq

#endif  // HOST_LIB_INTERRUPT_H
