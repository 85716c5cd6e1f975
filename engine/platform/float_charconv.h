#pragma once
// std::to_chars and std::from_chars for float and double where the standard library lacks them
// (libc++ 13, emscripten's): shortest round-trip texts chosen as the standard says (fixed or
// scientific, whichever is shorter, fixed on a tie), and reading in the general format without
// blanks or a "+" sign. The web build includes this header in every C++ file; other libraries
// have their own.

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace motoflip_charconv {

template <typename T>
T Read(const char* text, char** end) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, end);
    } else {
        return std::strtod(text, end);
    }
}

template <typename T>
to_chars_result Write(char* first, char* last, T value) {
    std::string out;
    if (std::signbit(value) && !std::isnan(value)) {
        out = "-";
    }
    if (std::isnan(value)) {
        out = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        out += "inf";
    } else if (value == 0) {
        out += "0";
    } else {
        // The fewest significant digits that read back as the same value.
        char buffer[64];
        constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, std::fabs(value));
            if (Read<T>(buffer, nullptr) == std::fabs(value)) {
                break;
            }
        }
        std::string mantissa;
        const char* e = std::strchr(buffer, 'e');
        for (const char* c = buffer; c < e; ++c) {
            if (*c != '.') {
                mantissa += *c;
            }
        }
        while (mantissa.size() > 1 && mantissa.back() == '0') {
            mantissa.pop_back();
        }
        const int exponent = std::atoi(e + 1);
        std::string scientific = mantissa.substr(0, 1);
        if (mantissa.size() > 1) {
            scientific += "." + mantissa.substr(1);
        }
        char exp[8];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        scientific += exp;
        std::string fixed;
        const int n = static_cast<int>(mantissa.size());
        if (exponent < 0) {
            fixed = "0." + std::string(-exponent - 1, '0') + mantissa;
        } else if (exponent + 1 >= n) {
            fixed = mantissa + std::string(exponent + 1 - n, '0');
        } else {
            fixed = mantissa.substr(0, exponent + 1) + "." + mantissa.substr(exponent + 1);
        }
        out += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (out.size() > static_cast<std::size_t>(last - first)) {
        return {last, errc::value_too_large};
    }
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), errc()};
}

template <typename T>
from_chars_result Parse(const char* first, const char* last, T& value) {
    std::string text(first, last);
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= digits || std::isspace(static_cast<unsigned char>(text[digits])) ||
        text[digits] == '+') {
        return {first, errc::invalid_argument};
    }
    if (text.compare(digits, 2, "0x") == 0 || text.compare(digits, 2, "0X") == 0) {
        text.resize(digits + 1);  // no hexadecimal in the general format: "0" ends at the x
    }
    char* end = nullptr;
    errno = 0;
    const T read = Read<T>(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, errc::result_out_of_range};
    }
    value = read;
    return {stop, errc()};
}

}  // namespace motoflip_charconv

inline to_chars_result to_chars(char* first, char* last, float value) {
    return motoflip_charconv::Write(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return motoflip_charconv::Write(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return motoflip_charconv::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return motoflip_charconv::Parse(first, last, value);
}

}  // namespace std

#endif
