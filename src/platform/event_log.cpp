/*
 * Keeps each line in memory and, when a file is open, writes it there too.
 */
#include "platform/event_log.h"

namespace planix {

EventLog::EventLog(const std::string& path) {
  if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
}

EventLog::~EventLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void EventLog::Add(std::string_view line) {
  lines_.emplace_back(line);
  if (file_ != nullptr) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    // Flushing each line keeps the file current while the run goes on.
    std::fflush(file_);
  }
}

}  // namespace planix
