// SPDX-License-Identifier: MIT
// A program whose shared objects use the two forms: the program itself
// (mixed_linked.cpp) links a back-end that captures (mixed_backend.cpp); a
// shared object of its own (mixed_header_only.cpp) uses the headers alone
// and keeps its inline functions to itself (mix_forms.cmake).
#ifndef QUORVEL_LORIMET_TESTS_MIXED_HPP
#define QUORVEL_LORIMET_TESTS_MIXED_HPP

#include <cstddef>

#include "quorvel/lorimet/trace.hpp"

// What one form answered.
struct form_answers {
  std::size_t frames, text, dumped;
  bool null_pointer;
};
form_answers linked_form();
form_answers header_only_form();

// An inline function of the program's own that captures, used in both: each
// shared object must keep its own, or one form's captures would answer for
// the other's.
// Kept out of line, as any such function may be.
__attribute__((noinline)) inline std::size_t frames_here() {
  return quorvel::lorimet::trace::current().size();
}

// An interface between the two, in terms of the library's type: defined in
// the linked unit, it does not link when the header-only unit calls it.
std::size_t frames_in(const quorvel::lorimet::trace& t);

#endif
