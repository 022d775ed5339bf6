// SPDX-License-Identifier: MIT
// A back-end of the facility for testing the header-only trace type: its
// capture hands out the entries of a scripted stack, and its text and dump
// operations record what they were given. Linked into trace_logic_tests in
// place of the null form, so that traces hold frames.
#include "scripted_backend.hpp"

namespace lorimet_tests {

scripted_backend& scripted_backend::get() {
  static scripted_backend backend;
  return backend;
}

}  // namespace lorimet_tests

namespace quorvel {
namespace lorimet {

// What a frame says of itself: made up from its address, also for an
// empty frame; each call counted.
std::string frame::name() const noexcept {
  ++lorimet_tests::scripted_backend::get().frame_calls;
  return "function_" + std::to_string(reinterpret_cast<std::uintptr_t>(address()));
}
std::string frame::source_file() const noexcept {
  ++lorimet_tests::scripted_backend::get().frame_calls;
  return "scripted.cpp";
}
std::size_t frame::source_line() const noexcept {
  ++lorimet_tests::scripted_backend::get().frame_calls;
  return reinterpret_cast<std::uintptr_t>(address()) / 16 + 1;
}

std::string to_string(const frame& f) noexcept {
  ++lorimet_tests::scripted_backend::get().frame_calls;
  return "frame " + std::to_string(reinterpret_cast<std::uintptr_t>(f.address()));
}

namespace detail {

std::size_t this_thread_frames::collect(const void** buffer, std::size_t skip,
                                        std::size_t max_depth) noexcept {
  auto& backend = lorimet_tests::scripted_backend::get();
  backend.collect_calls.push_back({skip, max_depth});
  std::size_t stored = 0;
  for (std::size_t i = skip; i < backend.stack.size() && stored < max_depth; ++i) {
    buffer[stored++] = backend.stack[i];
  }
  return stored == max_depth ? stored + backend.overreport : stored;
}

std::string to_string(const frame* frames, std::size_t count) noexcept {
  auto& backend = lorimet_tests::scripted_backend::get();
  ++backend.to_string_calls;
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += lorimet::to_string(frames[i]) + "\n";
  return text;
}

std::size_t dump(void* handle, const void* const* frames, std::size_t count) noexcept {
  auto& backend = lorimet_tests::scripted_backend::get();
  backend.dumped_to = handle;
  backend.dumped.assign(frames, frames + count);
  return count;
}

std::size_t dump(const char* path, const void* const* frames, std::size_t count) noexcept {
  return dump(static_cast<void*>(const_cast<char*>(path)), frames, count);
}

}  // namespace detail
}  // namespace lorimet
}  // namespace quorvel
