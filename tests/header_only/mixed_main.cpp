// SPDX-License-Identifier: MIT
// The mixed program (mixed.hpp): each form answers as its own, the linked
// one with the frames of the back-end it links, the header-only one with
// none, though both capture through the same inline function.
#include <cstdio>

#include "mixed.hpp"

int main() {
  const form_answers linked = linked_form();
  const form_answers header_only = header_only_form();
  std::printf("linked: %zu frames, %zu dumped; header-only: %zu frames, %zu dumped\n",
              linked.frames, linked.dumped, header_only.frames, header_only.dumped);
  const bool own = linked.frames == 3 && linked.dumped == 3 && linked.text == 0 &&
                   linked.null_pointer && header_only.frames == 0 && header_only.dumped == 0 &&
                   header_only.text == 0 && header_only.null_pointer;
  std::printf("%s\n", own ? "each form its own" : "forms mixed up");
  return own ? 0 : 1;
}
