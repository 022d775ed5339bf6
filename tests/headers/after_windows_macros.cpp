// SPDX-License-Identifier: MIT
// <windows.h>, included without NOMINMAX, defines min and max as function-like
// macros. MSVC's standard library is written to survive them, and so must the
// public headers be: here the standard headers come first (this compiler's
// own are not written for the macros), then the macros, then the headers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#if __cplusplus >= 201703L && defined(__has_include)
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
#if __has_include(<format>)
#include <format>
#include <string_view>
#endif
#endif

#define min(a, b) (((a) < (b)) ? (a) : (b))
#define max(a, b) (((a) > (b)) ? (a) : (b))

#include "quorvel/lorimet.hpp"
#include "quorvel/lorimet/io.hpp"
#include "quorvel/lorimet/stacktrace.hpp"
