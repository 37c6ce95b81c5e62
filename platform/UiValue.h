#pragma once

// The value that the value and attribute calls of the user-interface library take and return
// (platform/UserInterface.h), and its conversions from and to the caller's variables, which
// the typed calls use.

#include <cstddef>
#include <string>
#include <type_traits>
#include "platform/UiBasics.h"

// The value and attribute calls take and return these; the typed overloads below wrap them.
struct UiValue {
    enum Kind { None, Number, Text, Pointer } kind = None;
    double number = 0;
    std::string text;
    void *pointer = nullptr;
    static UiValue Of(double v)
    {
        UiValue u;
        u.kind = Number;
        u.number = v;
        return u;
    }
    static UiValue Of(std::string s)
    {
        UiValue u;
        u.kind = Text;
        u.text = std::move(s);
        return u;
    }
    static UiValue Ptr(void *p)
    {
        UiValue u;
        u.kind = Pointer;
        u.pointer = p;
        return u;
    }
};

namespace tv_ui_detail {
// A number as a whole number: truncated, held within the 64-bit range, 0 for not-a-number.
inline long long WholeOf(double v)
{
    if (v != v)
        return 0;
    return static_cast<long long>(v < -9.2e18 ? -9.2e18 : v > 9.2e18 ? 9.2e18 : v);
}
template <typename T> inline UiValue ToValue(T v)
{
    if constexpr (std::is_same_v<T, const char *> || std::is_same_v<T, char *>) {
        return UiValue::Of(std::string(v ? v : ""));
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return UiValue::Ptr(nullptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return UiValue::Of(v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return UiValue::Of(static_cast<double>(v));
    } else if constexpr (std::is_pointer_v<T>) {
        return UiValue::Ptr(reinterpret_cast<void *>(v));
    } else {
        static_assert(sizeof(T) == 0, "unsupported value type");
    }
}
// Stores a value into the caller's variable. Texts go into char buffers, which must be
// large enough (use GetCtrlString for an unbounded copy).
template <typename T> inline int FromValue(const UiValue &v, T *out)
{
    if (!out)
        return UIEBadAttributeValue;
    if constexpr (std::is_same_v<T, std::string>) {
        *out = v.kind == UiValue::Text ? v.text : std::string();
        return v.kind == UiValue::Text ? 0 : UIEWrongType;
    } else if constexpr (std::is_same_v<T, char>) {
        std::string s = v.kind == UiValue::Text ? v.text : std::string();
        s.copy(out, s.size());
        out[s.size()] = '\0';
        return v.kind == UiValue::Text ? 0 : UIEWrongType;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (v.kind != UiValue::Number)
            return UIEWrongType;
        if constexpr (std::is_integral_v<T>) {
            // Through a 64-bit integer so that unsigned 32-bit values keep their bits.
            *out = static_cast<T>(WholeOf(v.number));
        } else {
            *out = static_cast<T>(v.number);
        }
        return 0;
    } else if constexpr (std::is_pointer_v<T>) {
        if (v.kind != UiValue::Pointer && !(v.kind == UiValue::Number && v.number == 0))
            return UIEWrongType;
        *out = reinterpret_cast<T>(v.kind == UiValue::Pointer ? v.pointer : nullptr);
        return 0;
    } else {
        static_assert(sizeof(T) == 0, "unsupported value type");
    }
}
// The result of a getter: its error, or the value stored into the caller's variable.
template <typename T> inline int Take(int rc, const UiValue &v, T *out)
{
    return rc < 0 ? rc : FromValue(v, out);
}
}  // namespace tv_ui_detail
