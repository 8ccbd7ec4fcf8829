// SPDX-License-Identifier: MIT
#pragma once
// The coroutine library under one name: libc++ before 14 (the browser build's) ships it only as
// <experimental/coroutine>, which clang's C++20 coroutines also accept.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
} // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
} // namespace eng::co
#endif
