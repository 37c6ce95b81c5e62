#pragma once
// A small JSON reader for the tests that read the resource files: strict RFC 8259 input
// (a malformed text throws, naming the line and column), and a tree of values whose
// accessors answer a fallback when a value is missing or of another type, so a test can
// walk the tree without checking every step.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Json {
public:
    enum class Type { Undefined, Null, Bool, Number, String, Array, Object };

    Json() = default;  // undefined: what a missing key or index gives

    // Parses a whole text: one value, nothing but blanks around it. Throws JsonError.
    static Json Parse(std::string_view text);
    // Reads and parses a file. Throws JsonError if it cannot be read or is malformed.
    static Json ReadFile(const std::string &path);

    Type type() const { return type_; }
    bool isUndefined() const { return type_ == Type::Undefined; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool toBool(bool fallback = false) const { return isBool() ? bool_ : fallback; }
    double toDouble(double fallback = 0) const { return isNumber() ? number_ : fallback; }
    // The number if it is a whole number within int, else the fallback.
    int toInt(int fallback = 0) const;
    // The text if a string, else "".
    std::string toString() const { return isString() ? string_ : std::string(); }
    // The elements if an array, else none.
    const std::vector<Json> &toArray() const;

    // Arrays: the element, or undefined past the end or if not an array.
    const Json &operator[](std::size_t index) const;
    // Elements of an array, members of an object, else 0.
    std::size_t size() const;

    // Objects: whether the key is there, and its value (undefined if absent or not an object).
    bool contains(std::string_view key) const;
    const Json &value(std::string_view key) const;

private:
    struct Member;
    class Parser;

    Type type_ = Type::Undefined;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> array_;
    std::vector<Member> object_;  // in the order of the text; keys are unique
};

struct Json::Member {
    std::string key;
    Json value;
};
