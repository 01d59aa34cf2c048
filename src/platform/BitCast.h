#pragma once
// std::bit_cast where the standard library has it (Emscripten's libc++ of clang 14 does not).
#include <bit>
#include <cstring>
#include <type_traits>

namespace cw {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
To bitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
#endif
}
}  // namespace cw
