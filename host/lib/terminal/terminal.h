// What the program needs to know about its terminal.
#ifndef HOST_LIB_TERMINAL_H
#define HOST_LIB_TERMINAL_H

namespace zq {

bool standardErrorIsTerminal();
bool standardInputIsTerminal();
// Columns of the terminal on standard error; 80 when unknown.
int terminalColumns();
// Writes bytes to standard error straight away, without buffering; safe
// in a signal handler.
void writeToStandardError(const char* bytes, unsigned long count) noexcept;

}  // namespace zq

#endif  // HOST_LIB_TERMINAL_H
