// SPDX-License-Identifier: MIT
// The parent's program, linked to its own library and to this one.
#include <quorvel/lorimet.hpp>

int parent_own();

int main() {
  const quorvel::lorimet::frame f;
  return parent_own() + static_cast<int>(f.name().size() + f.source_line());
}
