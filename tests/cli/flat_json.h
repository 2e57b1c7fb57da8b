// A reader for the one-level JSON objects zqhost info prints: string,
// number and null values, no nesting. Anything else is a parse failure.
#ifndef TESTS_CLI_FLAT_JSON_H
#define TESTS_CLI_FLAT_JSON_H

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace clitest {

using JsonValue = std::variant<std::nullptr_t, long long, std::string>;
using JsonObject = std::map<std::string, JsonValue>;

// Null when the text is not exactly one such object (whitespace around it
// allowed); duplicate keys fail too.
std::optional<JsonObject> parseFlatJson(const std::string& text);

}  // namespace clitest

#endif  // TESTS_CLI_FLAT_JSON_H
