/*
 * Keeps host paths in fixed slots, each with an atomic flag that decides whether the signal path
 * unlinks it, so disarming a slot leaves its text in place.
 */
#include "store/cleanup_registry.h"

#include <unistd.h>

#include <cstring>

namespace planix {

CleanupRegistry::CleanupRegistry() {
  for (int i = 0; i < kSlots; ++i) {
    paths_[i][0] = '\0';
    armed_[i].store(0);
  }
}

int CleanupRegistry::Add(std::string_view host_path) {
  // The longest path accepted has 4095 bytes, because the NUL needs the last one.
  if (host_path.empty() || host_path.size() >= kMaxPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (armed_[i].load() == 0) {
      std::memcpy(paths_[i], host_path.data(), host_path.size());
      paths_[i][host_path.size()] = '\0';
      armed_[i].store(1);  // published only once the path is complete
      return i;
    }
  }
  return -1;
}

void CleanupRegistry::Remove(int slot) {
  if (slot >= 0 && slot < kSlots) armed_[slot].store(0);
}

void CleanupRegistry::RemoveAllFromSignal() noexcept {
  for (int i = 0; i < kSlots; ++i) {
    if (armed_[i].load() != 0) unlink(paths_[i]);
  }
}

}  // namespace planix
