// The headless events log: one line per beep, tone and child program, in
// order ("beep", "tone F MS", "exec ARGV...", "exit N"). Without a file the
// log only counts, so tests can still look at the lines.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace planix {

class EventLog {
 public:
  EventLog() = default;
  explicit EventLog(const std::string& path);  // truncates; empty path: memory only
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void Add(std::string_view line);
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::FILE* file_ = nullptr;
  std::vector<std::string> lines_;
};

}  // namespace planix
