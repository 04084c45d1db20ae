/*
 * Reads JSON text by recursive descent into a tree of Json nodes. ParseJson sets a JsonReader on
 * the text; its parse() calls readValue, which picks a branch by the first character and calls
 * itself for members and items. The helpers share one cursor, at_, and a failure in a nested value
 * is passed straight up, so a bad text ends as an empty optional, not as a partial tree.
 * JsonColumn then takes a list of numbers out of a finished tree.
 */
#pragma once
// A small strict JSON reader for the tests: objects, arrays, strings with their
// escapes, numbers, true, false and null. Parse() returns nothing for any text that is
// not exactly one JSON value (trailing garbage, a missing comma, a bare NaN, ...).
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testfx {

// The type tells which of the other fields counts; the rest keep their defaults. A default-made
// node is a null.
struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // An absent key, or a node that is not an object, gives one shared null node, so lookups can
    // be chained as in doc["columns"][name]. An explicit null looks the same as an absent key
    // here; has() tells them apart.
    const Json& operator[](const std::string& key) const {
        static const Json missing;
        auto it = members.find(key);
        return it == members.end() ? missing : it->second;
    }
    bool has(const std::string& key) const { return members.count(key) != 0; }
};

class JsonReader {
public:
    explicit JsonReader(const std::string& text) : s_(text) {}

    // Good for one call per reader, since at_ is not put back to the start.
    std::optional<Json> parse() {
        Json value;
        if (!readValue(value, 0)) return std::nullopt;
        skipSpace();
        if (at_ != s_.size()) return std::nullopt;
        return value;
    }

private:
    void skipSpace() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
    }
    // Moves the cursor only on a match, so that readValue can try one word after another. In
    // "truex" the x is left over, and the caller refuses it.
    bool literal(const char* word) {
        const std::string w(word);
        if (s_.compare(at_, w.size(), w) != 0) return false;
        at_ += w.size();
        return true;
    }
    bool readString(std::string& out) {
        if (at_ >= s_.size() || s_[at_] != '"') return false;
        ++at_;
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"') return true;
            // Without the cast, bytes of 0x80 and above would be negative where char is signed,
            // and UTF-8 text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= s_.size()) return false;
            const char e = s_[at_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    if (at_ + 4 > s_.size()) return false;
                    const unsigned long code = std::strtoul(s_.substr(at_, 4).c_str(), nullptr, 16);
                    at_ += 4;
                    if (code >= 0x80) return false;  // the writer escapes control characters only
                    out += static_cast<char>(code);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }
    bool readNumber(double& out) {
        const std::size_t start = at_;
        if (at_ < s_.size() && s_[at_] == '-') ++at_;
        if (at_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[at_]))) return false;
        // A leading zero must stand alone: "0" and "0.5" pass, "012" does not.
        if (s_[at_] == '0' && at_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_ + 1]))) return false;
        while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
        if (at_ < s_.size() && s_[at_] == '.') {
            ++at_;
            if (at_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[at_]))) return false;
            while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
        }
        if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
            ++at_;
            if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
            if (at_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[at_]))) return false;
            while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
        }
        // strtod alone would also take forms such as "inf" or hexadecimal; the scan above has
        // already kept them out.
        out = std::strtod(s_.substr(start, at_ - start).c_str(), nullptr);
        return true;
    }
    bool readValue(Json& v, int depth) {
        // Bounds the recursion, and with it the stack: the outermost value has depth 0, so values
        // nest 65 deep at most.
        if (depth > 64) return false;
        skipSpace();
        if (at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '{') {
            v.type = Json::Type::Object;
            ++at_;
            skipSpace();
            // The empty object is settled before the loop. Inside it a comma must be followed by
            // another key, which is how {"a":1,} gets refused.
            if (at_ < s_.size() && s_[at_] == '}') return ++at_, true;
            for (;;) {
                skipSpace();
                std::string key;
                if (!readString(key)) return false;
                skipSpace();
                if (at_ >= s_.size() || s_[at_++] != ':') return false;
                Json member;
                // A repeated key is an error; emplace would otherwise keep the first value and
                // drop the second without notice.
                if (!readValue(member, depth + 1) || v.members.count(key)) return false;
                v.members.emplace(key, std::move(member));
                skipSpace();
                if (at_ >= s_.size()) return false;
                if (s_[at_] == '}') return ++at_, true;
                if (s_[at_++] != ',') return false;
            }
        }
        if (c == '[') {
            v.type = Json::Type::Array;
            ++at_;
            skipSpace();
            if (at_ < s_.size() && s_[at_] == ']') return ++at_, true;
            for (;;) {
                Json item;
                if (!readValue(item, depth + 1)) return false;
                v.items.push_back(std::move(item));
                skipSpace();
                if (at_ >= s_.size()) return false;
                if (s_[at_] == ']') return ++at_, true;
                if (s_[at_++] != ',') return false;
            }
        }
        if (c == '"') {
            v.type = Json::Type::String;
            return readString(v.text);
        }
        if (literal("true")) return v.type = Json::Type::Bool, v.boolean = true, true;
        // The boolean is left at its default false, which holds because the callers pass a newly
        // made node.
        if (literal("false")) return v.type = Json::Type::Bool, true;
        if (literal("null")) return v.type = Json::Type::Null, true;
        v.type = Json::Type::Number;
        return readNumber(v.number);
    }

    // Held by reference: the text must outlive the reader.
    const std::string& s_;
    std::size_t at_ = 0;
};

inline std::optional<Json> ParseJson(const std::string& text) { return JsonReader(text).parse(); }

// A column of an export's "columns" object as doubles (null as NaN).
inline std::vector<double> JsonColumn(const Json& doc, const std::string& name) {
    std::vector<double> values;
    // A missing column gives an empty list. Items that are not numbers become NaN instead of being
    // skipped, so indexes still match the rows.
    for (const Json& item : doc["columns"][name].items)
        values.push_back(item.type == Json::Type::Number ? item.number : std::nan(""));
    return values;
}

}  // namespace testfx
