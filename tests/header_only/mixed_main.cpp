// SPDX-License-Identifier: MIT
// The mixed program (mixed.hpp): both forms answer, each with the neutral
// result, in one program.
#include <cstdio>

#include "mixed.hpp"

int main() {
  const form_answers answers[] = {linked_form(), header_only_form()};
  int failures = 0;
  for (const form_answers& a : answers) {
    if (a.frames != 0 || a.text != 0 || a.dumped != 0 || !a.null_pointer) ++failures;
  }
  std::printf("%s\n", failures ? "not neutral" : "both forms neutral");
  return failures;
}
