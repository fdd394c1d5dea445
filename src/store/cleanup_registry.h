// Files to remove if the program dies on a fatal signal (the swap file).
//
// The owner of the signal handler (the shell) keeps one registry and hands it
// to the units that create such files. From inside the handler it calls
// RemoveAllFromSignal(), which only reads fixed buffers and lock-free atomics
// and calls unlink(2): nothing there allocates, locks or touches C++ objects
// that might be half-updated, so it is async-signal-safe.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

namespace planix {

class CleanupRegistry {
 public:
  static constexpr int kSlots = 4;
  static constexpr size_t kMaxPath = 4096;  // including the terminating NUL

  CleanupRegistry();
  CleanupRegistry(const CleanupRegistry&) = delete;
  CleanupRegistry& operator=(const CleanupRegistry&) = delete;

  // Arms a slot with a host path; returns the slot, or -1 when the path is
  // too long or every slot is taken.
  int Add(std::string_view host_path);
  // Disarms a slot (the file was removed normally). -1 is ignored.
  void Remove(int slot);
  // Unlinks every armed path. Async-signal-safe; may run more than once.
  void RemoveAllFromSignal() noexcept;

 private:
  char paths_[kSlots][kMaxPath];
  std::atomic<int> armed_[kSlots];
};

}  // namespace planix
