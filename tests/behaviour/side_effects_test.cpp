// SPDX-License-Identifier: MIT
// Given real files, descriptors and arrays, the library still does nothing:
// it creates, changes and writes nothing (dumps to paths in a fresh folder,
// to an existing file and down a pipe), a returned string is the caller's to
// change, and many threads at once, calling all nine on shared arrays and one
// shared frame, see the same neutral results.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/lorimet.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
namespace lorimet = quorvel::lorimet;
using lorimet::detail::dump;
using lorimet::detail::this_thread_frames;

// A fresh, empty folder of the test's own, removed afterwards.
class temp_folder : public ::testing::Test {
 protected:
  void SetUp() override {
    // create_directory returns false when the path already exists, so passing this assertion means
    // the folder is new and empty. The tests that count its entries or expect none depend on that.
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("quorvel_lorimet_test_" + std::to_string(random()));
    ASSERT_TRUE(fs::create_directory(dir_));
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
  // A mix of real data addresses and a null: the array itself, a member, nothing, and the last
  // element's own address.
  const void* entries_[4] = {&entries_, &dir_, nullptr, &entries_[3]};
};

TEST_F(temp_folder, dump_to_a_path_creates_nothing) {
  // A file that could be created, one whose parent folder does not exist, and a path that is
  // itself a folder.
  const fs::path paths[] = {dir_ / "trace.txt", dir_ / "sub" / "trace.txt", dir_};
  for (const auto& p : paths) {
    EXPECT_EQ(dump(p.string().c_str(), entries_, 4), 0u) << p;
    // The array has four entries, so a dump that trusted this count would read far past its end.
    EXPECT_EQ(dump(p.string().c_str(), entries_, SIZE_MAX), 0u) << p;
  }
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(temp_folder, dump_to_an_existing_file_leaves_it_as_it_was) {
  const fs::path p = dir_ / "existing.txt";
  // The explicit length, 11 + 27 = 38, covers the whole literal. With no final newline, even a
  // single appended line end would show in the comparison.
  const std::string content("first line\nsecond line, no end of line", 38);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before its write time is read.
  std::ofstream(p, std::ios::binary) << content;
  const auto written_at = fs::last_write_time(p);

  EXPECT_EQ(dump(p.string().c_str(), entries_, 4), 0u);

  EXPECT_EQ(read_all(p), content);
  // Catches a rewrite with the same bytes, which the content check alone would miss.
  EXPECT_EQ(fs::last_write_time(p), written_at);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

#if defined(_WIN32)
TEST_F(temp_folder, dump_to_a_file_handle_writes_nothing) {
  const fs::path p = dir_ / "handle.txt";
  HANDLE file = CreateFileW(p.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(dump(static_cast<void*>(file), entries_, 4), 0u);
  EXPECT_EQ(dump(static_cast<void*>(file), entries_, SIZE_MAX), 0u);
  // The same handle passed by address, in case a dump takes its argument as a pointer to a handle.
  EXPECT_EQ(dump(static_cast<void*>(&file), entries_, 4), 0u);

  LARGE_INTEGER size;
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 0);
  LARGE_INTEGER zero = {}, position;
  // Moving by zero from the current position only reports where it is.
  ASSERT_TRUE(SetFilePointerEx(file, zero, &position, FILE_CURRENT));
  EXPECT_EQ(position.QuadPart, 0) << "the file position moved";
  CloseHandle(file);
}

TEST(dump_to_a_handle, writes_nothing_down_a_pipe) {
  HANDLE read_end, write_end;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  const void* entries[2] = {&read_end, &entries};
  EXPECT_EQ(dump(static_cast<void*>(write_end), entries, 2), 0u);
  EXPECT_EQ(dump(static_cast<void*>(write_end), entries, SIZE_MAX), 0u);
  // Starts non-zero so that the 0 expected below has to come from PeekNamedPipe, which returns at
  // once even when the pipe is empty.
  DWORD available = 1;
  ASSERT_TRUE(PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr));
  EXPECT_EQ(available, 0u) << "something was written";
  CloseHandle(read_end);
  CloseHandle(write_end);
}
#else
TEST(dump_to_a_descriptor, writes_nothing_down_a_pipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // With the write end still open, a blocking read of an empty pipe would wait forever;
  // non-blocking, it fails with EAGAIN.
  ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
  const void* entries[2] = {&ends, &entries};
  int write_end = ends[1];

  // The descriptor as the handle itself, and a pointer to it.
  void* const handles[] = {reinterpret_cast<void*>(static_cast<std::intptr_t>(write_end)),
                           &write_end};
  for (void* h : handles) {
    EXPECT_EQ(dump(h, entries, 2), 0u);
    EXPECT_EQ(dump(h, entries, SIZE_MAX), 0u);
  }

  char byte;
  // The write end must stay open until after this read: once it is closed, an empty pipe reads as
  // end of file and returns 0, not -1.
  EXPECT_EQ(read(ends[0], &byte, 1), -1) << "something was written";
  EXPECT_EQ(errno, EAGAIN);
  close(ends[0]);
  close(ends[1]);
}
#endif

TEST(collect, leaves_every_entry_as_it_was) {
  std::vector<const void*> buffer(256);
  // Each slot holds its own address, so the values are all distinct and non-null, and a cleared,
  // overwritten or moved entry differs from the copy.
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = &buffer[i];
  const std::vector<const void*> before = buffer;
  // Nothing, one, one short of the buffer, all of it, and the largest value, with which a sum of
  // skip and depth would wrap. Every pair is tried, 25 in all.
  const std::size_t counts[] = {0, 1, 255, 256, SIZE_MAX};
  for (std::size_t skip : counts) {
    for (std::size_t depth : counts) {
      EXPECT_EQ(this_thread_frames::collect(buffer.data(), skip, depth), 0u);
    }
  }
  EXPECT_EQ(buffer, before);
}

// Many threads call all nine at once on the same arrays and the same frame.
TEST(concurrency, all_threads_see_the_neutral_results) {
  const void* entries[32] = {};
  const lorimet::frame shared(&entries);
  const lorimet::frame frames[2] = {shared, shared};
  // Holds the threads back until all have been started, so that their loops overlap.
  std::atomic<bool> go(false);
  std::atomic<long> wrong(0);
  std::atomic<long> calls(0);

  auto hammer = [&] {
    while (!go.load()) std::this_thread::yield();
    for (int i = 0; i < 20000; ++i) {
      // The chain stops at the first result that is not neutral, so wrong counts failed rounds,
      // not failed calls. The entries array is passed to collect as a writable buffer by every
      // thread, and the last loop of the test checks that it is still all null.
      const bool ok =
          shared.name().empty() && shared.source_file().empty() && shared.source_line() == 0 &&
          lorimet::to_string(shared).empty() && lorimet::detail::to_string(frames, 2).empty() &&
          this_thread_frames::collect(entries, 0, 32) == 0 &&
          dump(static_cast<void*>(entries), entries, 32) == 0 &&
          dump("trace.txt", entries, 32) == 0 && quorvel_lorimet_impl_return_nullptr() == nullptr;
      if (!ok) wrong.fetch_add(1);
      calls.fetch_add(1, std::memory_order_relaxed);
    }
  };
  // hardware_concurrency may return 0 when the number is not known; the result is then 8 threads.
  // With 8 reported it is 16, making 320000 rounds.
  const unsigned n = std::max(8u, std::thread::hardware_concurrency() * 2);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(hammer);
  go.store(true);
  // The joins come before the counters are read, which is why relaxed increments are enough for an
  // exact total.
  for (auto& t : threads) t.join();

  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(calls.load(), static_cast<long>(n) * 20000);
  for (const void* e : entries) EXPECT_EQ(e, nullptr);
}

}  // namespace
