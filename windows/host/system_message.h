// The platform's words for a system error code, for messages that name a
// file and the reason.
#ifndef WINDOWS_HOST_SYSTEM_MESSAGE_H
#define WINDOWS_HOST_SYSTEM_MESSAGE_H

#include <windows.h>

#include <string>

namespace zq {

inline std::string systemMessage(DWORD error)
{
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 && text ? std::string(text, length) : std::string();
    if (text)
        LocalFree(text);
    // The platform ends its messages with a full stop and a line break.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                                message.back() == '.'))
        message.pop_back();
    if (message.empty())
        message = "system error " + std::to_string(error);
    for (char& c : message)
        c = (char)(c == '\r' || c == '\n' ? ' ' : c);
    if (!message.empty() && message[0] >= 'A' && message[0] <= 'Z')
        message[0] = (char)(message[0] - 'A' + 'a');
    return message;
}

}  // namespace zq

#endif  // WINDOWS_HOST_SYSTEM_MESSAGE_H
