// One place that picks the coroutine header: libstdc++ has <coroutine>, libc++ 13 only the experimental one.
#pragma once

#if __has_include(<coroutine>) && !defined(_LIBCPP_VERSION)
#include <coroutine>
namespace coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace coro
#elif __has_include(<experimental/coroutine>)
// clang 14 warns at every coroutine that the experimental header goes away in LLVM 15; libc++ 13 has
// no other, so the warning says nothing we can act on.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#include <experimental/coroutine>
namespace coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace coro
#else
#include <coroutine>
namespace coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace coro
#endif
