// dump.cpp — the JSON tree of the dump and the registry of subsystem extensions.
#include "app/runner/dump.h"

#include <cstdlib>

namespace runner {

Value Value::num(long long n) {
    Value v;
    v.kind = Kind::Number;
    v.number = n;
    return v;
}
Value Value::str(std::string s) {
    Value v;
    v.kind = Kind::String;
    v.text = std::move(s);
    return v;
}
Value Value::array(std::vector<Value> items) {
    Value v;
    v.kind = Kind::Array;
    v.items = std::move(items);
    return v;
}

// Whatever the value held, it becomes an object. An existing key keeps its place and takes the new
// value, so keys stay unique and in insertion order. The returned reference is only good until
// another member is added.
Value& Value::set(const std::string& key, Value v) {
    kind = Kind::Object;
    for (auto& m : members) {
        if (m.first == key) {
            m.second = std::move(v);
            return m.second;
        }
    }
    members.emplace_back(key, std::move(v));
    return members.back().second;
}

// Walks the path from left to right. A [N] step needs an array and an index in range; a name step
// needs an object. For example, "placed[0][2]" takes member placed, then items[0], then items[2].
// Any mismatch gives null, and an empty path gives this value.
const Value* Value::find(const std::string& path) const {
    const Value* cur = this;
    std::size_t i = 0;
    while (i < path.size() && cur != nullptr) {
        if (path[i] == '[') {
            const std::size_t close = path.find(']', i);
            if (close == std::string::npos || cur->kind != Kind::Array) return nullptr;
            long long index = 0;
            if (!parseNumber(path.substr(i + 1, close - i - 1), index)) return nullptr;
            if (index < 0 || static_cast<std::size_t>(index) >= cur->items.size()) return nullptr;
            cur = &cur->items[static_cast<std::size_t>(index)];
            i = close + 1;
        } else {
            // A dot only separates names, and a name runs to the next dot or bracket.
            if (path[i] == '.') ++i;
            std::size_t end = i;
            while (end < path.size() && path[end] != '.' && path[end] != '[') ++end;
            const std::string key = path.substr(i, end - i);
            if (cur->kind != Kind::Object) return nullptr;
            const Value* next = nullptr;
            for (const auto& m : cur->members) {
                if (m.first == key) next = &m.second;
            }
            cur = next;
            i = end;
        }
    }
    return cur;
}

namespace {
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
}  // namespace

// Strings come back without quotes, so `expect typedName ABC` compares the bare text. Arrays and
// objects use compact JSON, such as [1,2,3].
std::string Value::plain() const {
    switch (kind) {
        case Kind::Number:
            return std::to_string(number);
        case Kind::String:
            return text;
        case Kind::Array:
        case Kind::Object: {
            std::string s = json(-1);
            return s;
        }
    }
    return {};
}

std::string Value::json(int indent) const {
    // A negative indent makes everything below it compact.
    const bool compact = indent < 0;
    const std::string pad = compact ? "" : std::string(static_cast<std::size_t>(indent + 2), ' ');
    const std::string padEnd = compact ? "" : std::string(static_cast<std::size_t>(indent), ' ');
    switch (kind) {
        case Kind::Number:
            return std::to_string(number);
        case Kind::String:
            return quote(text);
        case Kind::Array: {
            // Arrays of numbers stay on one line.
            std::string s = "[";
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i) s += ",";
                // Inside an array only objects keep the pretty layout, so [[0,1],[2,3]] stays on
                // one line.
                s += items[i].json(compact ? -1 : (items[i].kind == Kind::Object ? indent + 2 : -1));
            }
            return s + "]";
        }
        case Kind::Object: {
            if (members.empty()) return "{}";
            std::string s = compact ? "{" : "{\n";
            for (std::size_t i = 0; i < members.size(); ++i) {
                s += pad + quote(members[i].first) + (compact ? ":" : ": ") +
                     members[i].second.json(compact ? -1 : indent + 2);
                if (i + 1 < members.size()) s += ",";
                if (!compact) s += "\n";
            }
            return s + padEnd + "}";
        }
    }
    return {};
}

Extensions& extensions() {
    // One registry for the whole process, made on first use.
    static Extensions ext;
    return ext;
}

Value dumpAll() {
    Value root;
    root.kind = Value::Kind::Object;
    // Dumpers run in registration order; a later one that sets the same key replaces the value in
    // place.
    for (auto& d : extensions().dumpers) d(root);
    return root;
}

bool parseNumber(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // Base 0 reads decimal, 0x hex and leading-zero octal ("010" is 8). Trailing characters, as in
    // "12a", fail the parse. Text out of range comes back clamped to the long long limits.
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (end == nullptr || *end != '\0') return false;
    out = v;
    return true;
}

}  // namespace runner
