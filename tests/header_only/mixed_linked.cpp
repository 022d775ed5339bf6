// SPDX-License-Identifier: MIT
// The linked form's unit of the mixed program (mixed.hpp).
#include "mixed.hpp"

#include "quorvel/lorimet.hpp"

form_answers linked_form() {
  const quorvel::lorimet::trace t = quorvel::lorimet::trace::current();
  return {frames_here(), to_string(t).size(), dump(t, "mixed-trace.txt"),
          quorvel_lorimet_impl_return_nullptr() == nullptr};
}

std::size_t frames_in(const quorvel::lorimet::trace& t) { return t.size(); }
