/*
 * Formats the number into a stack buffer first, so the key's full length is reserved before either
 * part is appended.
 */
#include "state/IndexedKey.h"

#include <charconv>
#include <system_error>

std::string indexedKey(std::string_view prefix, int n) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    std::string key;
    key.reserve(prefix.size() + static_cast<std::size_t>(end - digits));
    key.append(prefix);
    if (ec == std::errc{}) key.append(digits, end);
    return key;
}
