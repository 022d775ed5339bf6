// SPDX-License-Identifier: MIT
// <windows.h>, included without NOMINMAX, defines min and max as function-like
// macros. MSVC's standard library is written to survive them, and so must the
// public headers be: here the standard headers come first (this compiler's
// own are not written for the macros), then the macros, then the headers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#define min(a, b) (((a) < (b)) ? (a) : (b))
#define max(a, b) (((a) > (b)) ? (a) : (b))

#include "quorvel/lorimet.hpp"
#include "quorvel/lorimet/io.hpp"
