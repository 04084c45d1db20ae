/*
 * Scans the text once from front to back, keeping the names of the open elements on a stack, and
 * returns at the first problem. The visitor runs during the scan, so it may already have seen
 * elements of a text that later turns out bad; callers have to look at the returned string too.
 */
#pragma once
// A small well-formedness check of XML for the tests: one root element, every start
// tag closed in order, attribute values quoted, no duplicate attribute, only the five
// predefined entities or character references, no markup characters in text. Returns
// "" when the text is well-formed, else what is wrong and where. The elements and
// their attributes are handed to a visitor in document order.
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testfx {

using XmlVisit = std::function<void(const std::string& name, const std::map<std::string, std::string>& attributes)>;

inline std::string XmlProblem(const std::string& s, const XmlVisit& visit = nullptr) {
    std::vector<std::string> open;
    std::size_t at = 0;
    int roots = 0;
    auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.'; };
    // Takes the position of an '&' in s, not in a substring, and tests what lies between it and
    // the next ';'.
    auto entityOk = [&](std::size_t amp) {
        const std::size_t semi = s.find(';', amp);
        if (semi == std::string::npos) return false;
        const std::string e = s.substr(amp + 1, semi - amp - 1);
        return e == "amp" || e == "lt" || e == "gt" || e == "quot" || e == "apos" || (e.size() > 1 && e[0] == '#');
    };
    if (s.compare(0, 5, "<?xml") == 0) {
        at = s.find("?>");
        if (at == std::string::npos) return "unterminated declaration";
        at += 2;
    }
    // Each round takes one character of text, one end tag or one start tag, and leaves at just
    // behind it.
    while (at < s.size()) {
        if (s[at] != '<') {
            if (s[at] == '&' && !entityOk(at)) return "bad entity at " + std::to_string(at);
            if (s[at] == '>') return "'>' in text at " + std::to_string(at);
            if (open.empty() && !std::isspace(static_cast<unsigned char>(s[at]))) return "text outside the root";
            ++at;
            continue;
        }
        if (s.compare(at, 2, "</") == 0) {
            const std::size_t end = s.find('>', at);
            if (end == std::string::npos) return "unterminated end tag";
            const std::string name = s.substr(at + 2, end - at - 2);
            // Comparing with the top of the stack enforces the nesting: in <a><b></a> the end tag
            // meets b and is refused.
            if (open.empty() || open.back() != name) return "end tag </" + name + "> does not close its element";
            open.pop_back();
            at = end + 1;
            continue;
        }
        std::size_t p = at + 1;
        std::string name;
        while (p < s.size() && nameChar(s[p])) name += s[p++];
        if (name.empty()) return "bad tag at " + std::to_string(at);
        std::map<std::string, std::string> attributes;
        for (;;) {
            while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
            if (p >= s.size()) return "unterminated tag " + name;
            if (s[p] == '>' || s.compare(p, 2, "/>") == 0) break;
            std::string key;
            while (p < s.size() && nameChar(s[p])) key += s[p++];
            // The length test comes first so that s[p + 1] is inside the text. The value must
            // follow the '=' directly, in double quotes.
            if (key.empty() || p + 1 >= s.size() || s[p] != '=' || s[p + 1] != '"') return "bad attribute in " + name;
            const std::size_t close = s.find('"', p + 2);
            if (close == std::string::npos) return "unterminated attribute in " + name;
            const std::string value = s.substr(p + 2, close - p - 2);
            if (value.find('<') != std::string::npos) return "'<' in an attribute of " + name;
            // The value starts at p + 2 in s, hence the shift: in x="a&lt;b" the '&' is at 1 in
            // the value and at p + 3 in s.
            for (std::size_t a = value.find('&'); a != std::string::npos; a = value.find('&', a + 1))
                if (!entityOk(p + 2 + a)) return "bad entity in an attribute of " + name;
            if (!attributes.emplace(key, value).second) return "attribute " + key + " twice in " + name;
            p = close + 1;
        }
        // An empty stack at a start tag means a new root. The test stands before the visit, so a
        // second root is not handed on.
        if (open.empty() && ++roots > 1) return "a second root element";
        // Called at the start tag, hence before the element's children. Entities in the values are
        // not decoded.
        if (visit) visit(name, attributes);
        if (s[p] == '>') {
            open.push_back(name);
            at = p + 1;
        } else {
            // A self-closing element never goes on the stack, since no end tag will follow.
            at = p + 2;
        }
    }
    if (!open.empty()) return "element " + open.back() + " not closed";
    return roots == 1 ? "" : "no root element";
}

}  // namespace testfx
