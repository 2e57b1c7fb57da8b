/*
 * Parses one flat JSON object into a map and prints single values back as text. parseFlatJson
 * drives a Reader, whose position only moves forward, past each token as it is accepted; there is
 * no backtracking, so the first mismatch ends the parse with an empty optional. Keys and values go
 * into the map one pair at a time, and text left after the closing brace is a failure as well.
 */
#include "cli/flat_json.h"

#include <cctype>

namespace clitest {
namespace {

struct Reader {
    const std::string& text;
    size_t at = 0;

    void skipSpace()
    {
        while (at < text.size() && std::isspace((unsigned char)text[at]))
            ++at;
    }
    // Skips leading whitespace even when the character then differs; the character itself is
    // consumed only on a match.
    bool take(char c)
    {
        skipSpace();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    std::optional<std::string> string()
    {
        if (!take('"'))
            return std::nullopt;
        std::string out;
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c == '\\') {
                if (at >= text.size())
                    return std::nullopt;
                char e = text[at++];
                if (e == 'u') {
                    if (at + 4 > text.size())
                        return std::nullopt;
                    out += (char)std::stoi(text.substr(at, 4), nullptr, 16);
                    at += 4;
                } else {
                    out += e == 'n' ? '\n' : e;
                }
            } else {
                out += c;
            }
        }
        if (!take('"'))
            return std::nullopt;
        return out;
    }
    std::optional<JsonValue> value()
    {
        skipSpace();
        if (text.compare(at, 4, "null") == 0) {
            at += 4;
            return JsonValue(nullptr);
        }
        if (at < text.size() && text[at] == '"') {
            std::optional<std::string> s = string();
            if (!s)
                return std::nullopt;
            return JsonValue(*s);
        }
        size_t start = at;
        if (at < text.size() && text[at] == '-')
            ++at;
        while (at < text.size() && std::isdigit((unsigned char)text[at]))
            ++at;
        // A lone minus is no number. Of 1.5 only the 1 is taken, and the caller then fails on the
        // point, finding neither comma nor brace.
        if (at == start || (at == start + 1 && text[start] == '-'))
            return std::nullopt;
        return JsonValue(std::stoll(text.substr(start, at - start)));
    }
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const JsonValue& value)
{
    switch (value.kind) {
    case JsonValue::Kind::Null:
        return out << "null";
    case JsonValue::Kind::Number:
        return out << value.number;
    default:
        return out << '"' << value.text << '"';
    }
}

std::optional<JsonObject> parseFlatJson(const std::string& text)
{
    Reader reader{text};
    JsonObject object;
    if (!reader.take('{'))
        return std::nullopt;
    if (!reader.take('}')) {
        // After a comma another key must follow, so {"a":1,} fails at the brace.
        do {
            auto key = reader.string();
            if (!key || !reader.take(':'))
                return std::nullopt;
            auto value = reader.value();
            if (!value || object.count(*key))
                return std::nullopt;
            object[*key] = *value;
        } while (reader.take(','));
        if (!reader.take('}'))
            return std::nullopt;
    }
    reader.skipSpace();
    if (reader.at != text.size())
        return std::nullopt;
    return object;
}

}  // namespace clitest
