#include "platform/interrupt_signal.h"

#include <csignal>

namespace planix {

namespace {

// A signal handler reaches only static storage.
volatile std::sig_atomic_t g_interrupted = 0;  // NOLINT: written by the handler
struct sigaction g_previous {};                // NOLINT: the handler armed before

void OnInterrupt(int /*sig*/) {
  g_interrupted = 1;
}

}  // namespace

void InterruptSignal::Arm() {
  if (armed_) return;
  g_interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGINT, &action, &g_previous) == 0) armed_ = true;
}

void InterruptSignal::Disarm() {
  if (!armed_) return;
  sigaction(SIGINT, &g_previous, nullptr);
  armed_ = false;
  g_interrupted = 0;
}

bool InterruptSignal::Take() {
  if (!armed_ || g_interrupted == 0) return false;
  g_interrupted = 0;
  return true;
}

}  // namespace planix
