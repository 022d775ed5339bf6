// SPDX-License-Identifier: MIT
// quorvel/lorimet/export.hpp: how the nine operations reach a program, and
// nothing else.
//
// The linked form (the default): the operations are the shared library's.
// QUORVEL_LORIMET_API marks each function that the library exports. It is
// applied per function, never to a whole class, so the export set is exactly
// the list of marked functions.
//
//   building the library (CMake defines QUORVEL_LORIMET_BUILDING)
//                       Windows: dllexport   elsewhere: default visibility
//   using the library   Windows: dllimport   elsewhere: default visibility
//   static build (QUORVEL_LORIMET_STATIC, set by CMake for its users too)
//                       empty
//
// The header-only form (QUORVEL_LORIMET_HEADER_ONLY, set by the CMake target
// quorvel::lorimet_noop_header and by quorvel_lorimet_noop_header.pc): the
// headers define the nine operations inline, with the same results and the
// same contracts; nothing is imported or exported and no library is linked,
// so that a program pays nothing at all for stack traces it switched off.
// Everything of quorvel::lorimet is then declared in the inline namespace
// quorvel::lorimet::header_only, which only this form opens, so that an
// interface that names a type of this library does not link across forms.
//
// One form per program, or per shared object. Units of both forms in one
// link are not supported: an inline function of the program's own that
// captures a trace is one function to the linker, which keeps one unit's
// definition for all of them. Where the toolchain can see a mix, it refuses
// it: MSVC's linker (and lld-link) with "mismatch detected for
// 'quorvel_lorimet_form'". GNU and ELF linkers cannot see it.
#ifndef QUORVEL_LORIMET_EXPORT_HPP
#define QUORVEL_LORIMET_EXPORT_HPP

#if defined(QUORVEL_LORIMET_HEADER_ONLY)
#if defined(QUORVEL_LORIMET_BUILDING)
#error "The library is the linked form: it is not built with QUORVEL_LORIMET_HEADER_ONLY"
#endif
#define QUORVEL_LORIMET_API inline
// The body of an operation: its neutral result, here.
#define QUORVEL_LORIMET_RETURNS(result) \
  { return result; }
#define QUORVEL_LORIMET_FORM_BEGIN inline namespace header_only {
#define QUORVEL_LORIMET_FORM_END }
#if defined(_MSC_VER)
#pragma detect_mismatch("quorvel_lorimet_form", "header_only")
#endif

#else
#if defined(QUORVEL_LORIMET_STATIC)
#define QUORVEL_LORIMET_API
#elif defined(_WIN32) || defined(__CYGWIN__)
#if defined(QUORVEL_LORIMET_BUILDING)
#define QUORVEL_LORIMET_API __declspec(dllexport)
#else
#define QUORVEL_LORIMET_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define QUORVEL_LORIMET_API __attribute__((visibility("default")))
#else
#define QUORVEL_LORIMET_API
#endif
// The body of an operation: in the library, out of line.
#define QUORVEL_LORIMET_RETURNS(result) ;
#define QUORVEL_LORIMET_FORM_BEGIN
#define QUORVEL_LORIMET_FORM_END
#if defined(_MSC_VER)
#pragma detect_mismatch("quorvel_lorimet_form", "linked")
#endif
// MSVC's std::string has two layouts, and there is one DLL for each:
// Release's (_ITERATOR_DEBUG_LEVEL 0), and Debug's (levels 1 and 2, whose
// strings own a block of the debug runtime's heap, /MDd), in the DLL whose
// name carries the ABI tag "gd". A program links the one of its own layout: its
// units say which they need, each import library says which it is (a member
// that the /include below brings into every link, also where the .lib is
// named by hand), and the linker refuses a mismatch with "mismatch detected
// for 'quorvel_lorimet_string'". No DLL serves the Debug layout with the
// release runtime.
#if defined(_MSC_VER) && defined(_WIN32) && !defined(QUORVEL_LORIMET_STATIC)
#if defined(_ITERATOR_DEBUG_LEVEL)
#define QUORVEL_LORIMET_DEBUG_STRING (_ITERATOR_DEBUG_LEVEL != 0)
#elif defined(_DEBUG)
#define QUORVEL_LORIMET_DEBUG_STRING 1
#else
#define QUORVEL_LORIMET_DEBUG_STRING 0
#endif
#if QUORVEL_LORIMET_DEBUG_STRING
#if !defined(_DEBUG)
#error "quorvel lorimet: _ITERATOR_DEBUG_LEVEL is not 0 without the debug runtime (/MDd): no DLL has that std::string"
#endif
#pragma detect_mismatch("quorvel_lorimet_string", "debug")
#else
#pragma detect_mismatch("quorvel_lorimet_string", "release")
#endif
#if !defined(QUORVEL_LORIMET_BUILDING)
#if defined(_M_IX86)
#pragma comment(linker, "/include:_quorvel_lorimet_string_layout")
#else
#pragma comment(linker, "/include:quorvel_lorimet_string_layout")
#endif
// The program need not name the import library: the headers ask the linker
// for the one of the DLL that serves it, by the module name's tags: the
// toolset (vc143, whose DLLs serve every later toolset too, from _MSC_VER
// 1930 on), the architecture (_M_ARM64 or _M_X64), the configuration by the
// rule above (the tag "gd" for the Debug layout) and the version, from
// <quorvel/lorimet/version.hpp>, which the build writes and installs (from
// the source tree alone, without it, nothing is asked). A library named on
// the command line as well is the same file, which the linker reads once.
// QUORVEL_LORIMET_NO_AUTOLINK turns this off; the program then names the
// import library itself. Older toolsets and other architectures have no DLL
// of their own, and ask for none.
#if !defined(QUORVEL_LORIMET_NO_AUTOLINK) && _MSC_VER >= 1930 && (defined(_M_ARM64) || defined(_M_X64)) && \
    defined(__has_include)
#if __has_include(<quorvel/lorimet/version.hpp>)
#include <quorvel/lorimet/version.hpp>
#define QUORVEL_LORIMET_AUTOLINK_NUMBER_(n) #n
#define QUORVEL_LORIMET_AUTOLINK_NUMBER(n) QUORVEL_LORIMET_AUTOLINK_NUMBER_(n)
#if QUORVEL_LORIMET_DEBUG_STRING
#define QUORVEL_LORIMET_AUTOLINK_ABI "-gd"
#else
#define QUORVEL_LORIMET_AUTOLINK_ABI ""
#endif
#if defined(_M_ARM64)
#define QUORVEL_LORIMET_AUTOLINK_ARCH "a64"
#else
#define QUORVEL_LORIMET_AUTOLINK_ARCH "x64"
#endif
#pragma comment(lib, "quorvel_lorimet_noop-vc143-mt" QUORVEL_LORIMET_AUTOLINK_ABI "-" QUORVEL_LORIMET_AUTOLINK_ARCH \
                     "-" QUORVEL_LORIMET_AUTOLINK_NUMBER(QUORVEL_LORIMET_VERSION_MAJOR) \
                     "_" QUORVEL_LORIMET_AUTOLINK_NUMBER(QUORVEL_LORIMET_VERSION_MINOR) ".lib")
#undef QUORVEL_LORIMET_AUTOLINK_NUMBER_
#undef QUORVEL_LORIMET_AUTOLINK_NUMBER
#undef QUORVEL_LORIMET_AUTOLINK_ABI
#undef QUORVEL_LORIMET_AUTOLINK_ARCH
#endif
#endif
#endif
#endif
#endif

#endif  // QUORVEL_LORIMET_EXPORT_HPP
