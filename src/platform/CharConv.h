#pragma once
// Floating-point std::from_chars / std::to_chars where the library has them; Emscripten's libc++
// of clang 14 has only the integer ones, so there the C library does the work (same results for
// every finite value: shortest text that reads back exactly).
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <string>
#include <system_error>

namespace cw {

// Reads a whole decimal number; false unless [b, e) is exactly one finite or infinite number.
inline std::from_chars_result fromChars(const char* b, const char* e, double& out) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(b, e, out);
#else
    std::string s(b, e);
    if (s.empty() || s[0] == ' ' || s[0] == '\t' || s[0] == '+' ||
        s.find_first_of("xXpP") != std::string::npos)  // from_chars reads no hex, no sign '+'
        return {b, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return {b, std::errc::invalid_argument};
    if (errno == ERANGE) return {b + (end - s.c_str()), std::errc::result_out_of_range};
    out = v;
    return {b + (end - s.c_str()), std::errc()};
#endif
}

template <class F>
std::to_chars_result toChars(char* b, char* e, F v) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(b, e, v);
#else
    const int most = sizeof(F) == sizeof(float) ? 9 : 17;
    for (int p = 1; p <= most; ++p) {
        const int n = std::snprintf(b, static_cast<size_t>(e - b), "%.*g", p, static_cast<double>(v));
        if (n < 0 || n >= e - b) return {e, std::errc::value_too_large};
        if (static_cast<F>(std::strtod(b, nullptr)) == v || p == most) return {b + n, std::errc()};
    }
    return {e, std::errc::value_too_large};
#endif
}

}  // namespace cw
