// SPDX-License-Identifier: MIT
// A unit of a link (check_mixed_forms.cmake), built in either form, with a
// function named by UNIT.
#include "quorvel/lorimet/capture.hpp"

void* UNIT() { return quorvel_lorimet_impl_return_nullptr(); }
