// A reader for the one-level JSON objects zqhost info prints: string,
// number and null values, no nesting. Anything else is a parse failure.
#ifndef TESTS_CLI_FLAT_JSON_H
#define TESTS_CLI_FLAT_JSON_H

#include <map>
#include <ostream>
#include <optional>
#include <string>

namespace clitest {

struct JsonValue {
    enum class Kind { Null, Number, String } kind = Kind::Null;
    long long number = 0;
    std::string text;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(long long value) : kind(Kind::Number), number(value) {}
    JsonValue(std::string value) : kind(Kind::String), text(std::move(value)) {}
    bool operator==(const JsonValue& other) const
    {
        return kind == other.kind && number == other.number && text == other.text;
    }
};
std::ostream& operator<<(std::ostream& out, const JsonValue& value);

using JsonObject = std::map<std::string, JsonValue>;

// Null when the text is not exactly one such object (whitespace around it
// allowed); duplicate keys fail too.
std::optional<JsonObject> parseFlatJson(const std::string& text);

}  // namespace clitest

#endif  // TESTS_CLI_FLAT_JSON_H
