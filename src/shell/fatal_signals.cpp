#include "shell/fatal_signals.h"

#include <csignal>
#include <iterator>

namespace planix {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A signal handler can reach only static storage. One registry is armed at a
// time (the application owns it); the previous handlers are kept to chain.
struct HandlerState {
  CleanupRegistry* registry = nullptr;
  struct sigaction previous[std::size(kSignals)] = {};
};
HandlerState g_state;  // NOLINT: written before the handlers are installed

void OnFatalSignal(int sig) {
  if (g_state.registry != nullptr) g_state.registry->RemoveAllFromSignal();
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (kSignals[i] == sig) sigaction(sig, &g_state.previous[i], nullptr);
  }
  raise(sig);
}

}  // namespace

FatalSignalCleanup::FatalSignalCleanup(CleanupRegistry& registry) {
  g_state.registry = &registry;
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], &action, &g_state.previous[i]);
  }
}

FatalSignalCleanup::~FatalSignalCleanup() {
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], &g_state.previous[i], nullptr);
  }
  g_state.registry = nullptr;
}

}  // namespace planix
