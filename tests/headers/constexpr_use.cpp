// The header-only parts are usable in constant expressions from C++11 on.
#include "quorvel/lorimet.hpp"

namespace {

// Compiling is the whole test: a default frame and one holding an address are checked by static
// assertions.
constexpr quorvel::lorimet::frame empty_frame;
// The address is a constant expression because empty_frame has static storage.
constexpr quorvel::lorimet::frame some_frame(&empty_frame);

static_assert(empty_frame.empty(), "");
static_assert(!some_frame.empty(), "");
static_assert(some_frame.address() == &empty_frame, "");
static_assert(empty_frame != some_frame && !(empty_frame == some_frame), "");
static_assert(noexcept(empty_frame.name()) && noexcept(empty_frame.source_line()), "");
// noexcept does not evaluate its operand, so the null buffer is never used.
static_assert(noexcept(quorvel::lorimet::detail::this_thread_frames::collect(nullptr, 0, 0)), "");
static_assert(noexcept(quorvel_lorimet_impl_return_nullptr()), "");

}  // namespace
