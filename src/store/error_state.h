// The program's failure report: an error flag, a separate out-of-memory flag
// and one pending message of at most 80 characters. Callers test it after each
// store or evaluation; the error box shows and clears the message.
#pragma once

#include <string>
#include <string_view>

namespace planix {

class ErrorState {
 public:
  static constexpr size_t kMaxMessage = 80;

  // Raises the error flag; the first message of a command wins until cleared.
  void Fail(std::string_view message) {
    error_ = true;
    if (message_.empty()) message_ = std::string(message.substr(0, kMaxMessage));
  }
  void OutOfMemory() {
    out_of_memory_ = true;
    Fail("Out of Memory");
  }
  // Out of memory with a message of the caller's ("Out of Memory 512").
  void OutOfMemory(std::string_view message) {
    out_of_memory_ = true;
    Fail(message);
  }
  // Only the out-of-memory flag: the caller decides what to report (a pool
  // block that could not be had becomes "Unable to Allocate Cell").
  void MarkOutOfMemory() { out_of_memory_ = true; }
  void Clear() {
    error_ = false;
    out_of_memory_ = false;
    message_.clear();
  }
  void ClearError() { error_ = false; }

  bool error() const { return error_; }
  bool out_of_memory() const { return out_of_memory_; }
  const std::string& message() const { return message_; }

 private:
  bool error_ = false;
  bool out_of_memory_ = false;
  std::string message_;
};

}  // namespace planix
