#pragma once
// The coroutine support library under one name: libstdc++ and newer libc++ have <coroutine>,
// the libc++ of Emscripten's clang 14 only <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace cw::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}
#else
#include <experimental/coroutine>
namespace cw::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}
#endif
