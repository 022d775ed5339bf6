// SPDX-License-Identifier: MIT
// A program whose translation units use the two null forms: mixed_linked.cpp
// the library, mixed_header_only.cpp the headers alone (mix_forms.cmake).
#ifndef QUORVEL_LORIMET_TESTS_MIXED_HPP
#define QUORVEL_LORIMET_TESTS_MIXED_HPP

#include <cstddef>

#include "quorvel/lorimet/trace.hpp"

// What one form answered: every count 0 and every text empty.
struct form_answers {
  std::size_t frames, text, dumped;
  bool null_pointer;
};
form_answers linked_form();
form_answers header_only_form();

// An interface between the two, in terms of the library's type: defined in
// the linked unit, it does not link when the header-only unit calls it.
std::size_t frames_in(const quorvel::lorimet::trace& t);

#endif
