// The module's result codes in words, for messages.
#ifndef HOST_LIB_RESULT_WORDS_H
#define HOST_LIB_RESULT_WORDS_H

#include <cstdint>
#include <string>

namespace zq {

enum class Step { Reading, Saving };

// formatName names the module's format ("BMP") where the words need it.
std::string resultWords(int16_t result, Step step, const std::string& formatName);

}  // namespace zq

#endif  // HOST_LIB_RESULT_WORDS_H
