// Removes the files of a CleanupRegistry (the swap file) when the program
// dies on SIGINT, SIGTERM, SIGHUP or SIGQUIT, then hands the signal on to the
// handler that was there before (the terminal front end restores the
// terminal) and finally to the default action.
#pragma once

#include "store/cleanup_registry.h"

namespace planix {

class FatalSignalCleanup {
 public:
  explicit FatalSignalCleanup(CleanupRegistry& registry);
  ~FatalSignalCleanup();
  FatalSignalCleanup(const FatalSignalCleanup&) = delete;
  FatalSignalCleanup& operator=(const FatalSignalCleanup&) = delete;
};

}  // namespace planix
