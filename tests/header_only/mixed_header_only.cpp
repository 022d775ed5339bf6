// SPDX-License-Identifier: MIT
// The header-only form's unit of the mixed program (mixed.hpp), compiled with
// QUORVEL_LORIMET_HEADER_ONLY into a shared object of its own. With
// ACROSS_FORMS it also calls the linked unit's frames_in(), which must not
// link.
#include "mixed.hpp"

#include "quorvel/lorimet.hpp"

form_answers header_only_form() {
  const quorvel::lorimet::trace t = quorvel::lorimet::trace::current();
  std::size_t frames = frames_here();
#if defined(ACROSS_FORMS)
  frames += frames_in(t);
#endif
  return {frames, to_string(t).size(), dump(t, "mixed-trace.txt"),
          quorvel_lorimet_impl_return_nullptr() == nullptr};
}
