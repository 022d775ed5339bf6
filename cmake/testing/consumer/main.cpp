// SPDX-License-Identifier: MIT
// A program built against the installed library: every operation gives its
// neutral result, and the installed version.hpp names the version that the
// package was found as (EXPECTED_*, from the project).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <quorvel/lorimet.hpp>
#include <quorvel/lorimet/version.hpp>

#if QUORVEL_LORIMET_VERSION_MAJOR != EXPECTED_MAJOR || QUORVEL_LORIMET_VERSION_MINOR != EXPECTED_MINOR || \
    QUORVEL_LORIMET_VERSION_PATCH != EXPECTED_PATCH
#error "version.hpp's numbers are not the version the package was found as"
#endif
#if QUORVEL_LORIMET_VERSION != EXPECTED_MAJOR * 10000 + EXPECTED_MINOR * 100 + EXPECTED_PATCH
#error "QUORVEL_LORIMET_VERSION is not MAJOR * 10000 + MINOR * 100 + PATCH"
#endif

int main() {
  namespace lorimet = quorvel::lorimet;
  const void* entries[8] = {};
  const lorimet::frame f(&entries);
  // With n as max_depth or count, 8 fits entries exactly, while SIZE_MAX reaches far past its end:
  // the calls stay valid only because the operations never use the count.
  const std::size_t counts[] = {0, 8, SIZE_MAX};
  int failures = 0;
  // The preprocessor can compare the version numbers but not strings, so the string form is
  // compared here at run time.
  if (std::strcmp(QUORVEL_LORIMET_VERSION_STRING, EXPECTED_VERSION) != 0) {
    std::printf("version.hpp says %s, the package %s\n", QUORVEL_LORIMET_VERSION_STRING, EXPECTED_VERSION);
    ++failures;
  }
  for (std::size_t n : counts) {
    // The chain stops at the first result that is not neutral, so the message gives the count but
    // not the operation. The cast on nullptr picks the handle overload of dump; a bare nullptr
    // would be ambiguous with the path one.
    const bool ok = f.name().empty() && f.source_file().empty() && f.source_line() == 0 &&
                    lorimet::to_string(f).empty() && lorimet::detail::to_string(&f, n).empty() &&
                    lorimet::detail::to_string(nullptr, n).empty() &&
                    lorimet::detail::this_thread_frames::collect(entries, 0, n) == 0 &&
                    lorimet::detail::this_thread_frames::collect(nullptr, n, n) == 0 &&
                    lorimet::detail::dump(static_cast<void*>(nullptr), entries, n) == 0 &&
                    lorimet::detail::dump("consumer-trace.txt", entries, n) == 0 &&
                    quorvel_lorimet_impl_return_nullptr() == nullptr;
    if (!ok) {
      std::printf("not the neutral result with count %zu\n", n);
      ++failures;
    }
  }
  // Mode "rb" never creates the file, so a successful open means it exists in the working
  // directory. One left there before the run also counts as a failure.
  std::FILE* written = std::fopen("consumer-trace.txt", "rb");
  if (written) {
    std::fclose(written);
    std::printf("a file was written\n");
    ++failures;
  }
  std::printf("%s\n", failures ? "FAILED" : "all neutral");
  return failures ? 1 : 0;
}
