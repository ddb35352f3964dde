// dump.h — the headless runner's view of the game: a JSON tree of named fields, and the
// extension points through which each subsystem adds its fields and script commands.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace runner {

// A JSON value: a number, a string, an array or an object (keys kept in insertion order).
struct Value {
    enum class Kind { Number, String, Array, Object } kind = Kind::Number;
    long long number = 0;
    std::string text;
    std::vector<Value> items;     // Array
    struct Member;                // a key and its value
    std::vector<Member> members;  // Object

    static Value num(long long n);
    static Value str(std::string s);
    static Value array(std::vector<Value> items);
    template <typename T>
    static Value arrayOf(const T* data, std::size_t count);
    // Adds or replaces a member of an object.
    Value& set(const std::string& key, Value v);
    // Finds a path such as "placed[0][2]" or "sound.voiceCount"; null when absent.
    const Value* find(const std::string& path) const;
    // Compact JSON text for numbers and arrays; strings without quotes (what `expect` compares).
    std::string plain() const;
    // Pretty JSON text.
    std::string json(int indent = 0) const;
};

// Defined after Value (and not a std::pair) so that clang sees Value complete first.
struct Value::Member {
    Member(std::string key, Value value) : first(std::move(key)), second(std::move(value)) {}
    std::string first;
    Value second;
};

template <typename T>
Value Value::arrayOf(const T* data, std::size_t count) {
    std::vector<Value> v;
    for (std::size_t i = 0; i < count; ++i) v.push_back(num(static_cast<long long>(data[i])));
    return array(std::move(v));
}

// A script command of the runner: its arguments after the name. Returns an empty string on
// success, or the reason it failed.
using Command = std::function<std::string(const std::vector<std::string>& args)>;

// Extension points, filled by each subsystem's file in app/runner/ at start of the runner.
struct Extensions {
    std::vector<std::function<void(Value& root)>> dumpers;  // add fields to the dump
    std::map<std::string, Command> commands;                // extra script commands
    std::vector<std::function<void()>> resets;              // back to program start
};
Extensions& extensions();

// Registration entry points, one per subsystem file (called by the runner once).
void registerShellExtensions(Extensions& ext);
void registerGameExtensions(Extensions& ext);
void registerSoundExtensions(Extensions& ext);

// The whole dump of the current state.
Value dumpAll();

// Parses a whole number argument (decimal, or hex with 0x); false when it is not one.
bool parseNumber(const std::string& text, long long& out);

}  // namespace runner
