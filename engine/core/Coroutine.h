#pragma once

// The C++20 coroutine support under std::, also where the standard library still offers it
// only as <experimental/coroutine> (the libc++ of the WebAssembly toolchain).
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using experimental::coroutine_handle;
using experimental::suspend_always;
using experimental::suspend_never;
}  // namespace std
#endif
