// SPDX-License-Identifier: MIT
// needs: format
// Written against C++23's <stacktrace>: a logger that adds the caller's trace
// to every error it records, formatted with std::format.
#include <cassert>
#include <format>
#include <iostream>
#include <stacktrace>
#include <string>
#include <string_view>
#include <vector>

enum class level { info, error };

class logger {
 public:
  void log(level lvl, std::string_view message,
           const std::stacktrace& where = std::stacktrace::current(1)) {
    std::string line = std::format("[{}] {}", lvl == level::error ? "error" : "info", message);
    if (lvl == level::error) line += std::format("\n{}", where);
    lines_.push_back(line);
    std::clog << line << '\n';
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

void open_config(logger& log) { log.log(level::error, "config not found"); }

int main() {
  logger log;
  log.log(level::info, "starting");
  open_config(log);
  assert(log.lines().size() == 2);
  assert(log.lines()[1].starts_with("[error] config not found\n"));
  const std::stacktrace st = std::stacktrace::current();
  const std::string text = std::format("{}", st);
  assert(text == std::to_string(st));
  return 0;
}
