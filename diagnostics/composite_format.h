#pragma once
// Composite formatting for log texts: "{index[,alignment][:format]}" placeholders, "{{" and "}}"
// for literal braces. A positive alignment pads on the left, a negative one on the right (widths
// count characters of UTF-8 text). Format parts apply to numbers: D<n> (at least n digits),
// X<n> / x<n> (hexadecimal), F<n> (n decimals, 2 when n is left out); texts ignore them.
// A malformed format or a placeholder without argument throws std::invalid_argument.

#include <array>
#include <cstdint>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Utility {

template <typename T>
concept Streamable = requires(std::ostream& out, const T& value) {
    out << value;
};

/// The text form of a value: texts as they are, true / false, numbers in their shortest form,
/// enumerations as their number, anything else through its operator<<. A null C string is a
/// caller error (std::invalid_argument).
template <typename T>
std::string TextForm(const T& value);

/// One argument of a composite format. Numbers keep their value so that format parts apply.
class FormatArg {
public:
    template <typename T>
    FormatArg(const T& value);  // NOLINT: implicit, so that any value can be an argument

    /// The argument's text under the format part of its placeholder (may be empty).
    std::string Render(std::string_view formatPart) const;

private:
    std::variant<std::int64_t, std::uint64_t, double, std::string> value_;
};

/// Replaces each placeholder of `format` with the text of its argument.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatComposite(format, list);
}

// ---- implementation ----

namespace detail {
std::string ShortestNumber(double value);
}  // namespace detail

template <typename T>
std::string TextForm(const T& value) {
    if constexpr (std::is_null_pointer_v<T>) {
        throw std::invalid_argument("a text to log is missing (null pointer)");
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, const char*>) {
        if (value == nullptr) {
            throw std::invalid_argument("a text to log is missing (null pointer)");
        }
        return std::string(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return detail::ShortestNumber(static_cast<double>(value));
    } else {
        static_assert(Streamable<T>, "a logged value needs an operator<< for its text form");
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

template <typename T>
FormatArg::FormatArg(const T& value) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) {
        if constexpr (std::is_signed_v<T>) {
            value_ = static_cast<std::int64_t>(value);
        } else {
            value_ = static_cast<std::uint64_t>(value);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        value_ = static_cast<double>(value);
    } else {
        value_ = TextForm(value);
    }
}

}  // namespace Utility
