// SPDX-License-Identifier: MIT
// quorvel/lorimet/export.hpp: the export switch, and nothing else.
//
// QUORVEL_LORIMET_API marks each function that the shared library exports.
// It is applied per function, never to a whole class, so the export set is
// exactly the list of marked functions.
//
//   building the library (CMake defines QUORVEL_LORIMET_BUILDING)
//                       Windows: dllexport   elsewhere: default visibility
//   using the library   Windows: dllimport   elsewhere: default visibility
//   static build (QUORVEL_LORIMET_STATIC, set by CMake for its users too)
//                       empty
#ifndef QUORVEL_LORIMET_EXPORT_HPP
#define QUORVEL_LORIMET_EXPORT_HPP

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

#endif  // QUORVEL_LORIMET_EXPORT_HPP
