// What a front end does for the machine: show the screen and feed the
// keyboard and mouse. The terminal and headless front ends implement it.
#pragma once

#include <string>

namespace planix {

class Machine;
class Video;

// Thrown by a front end to end the session (the headless script ran out, the
// terminal went away). main() catches it after every destructor has run and
// exits with the status.
struct SessionEnd {
  int status = 0;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // The program would block here waiting for input: make input available on
  // the machine's keyboard or mouse, advance the clock, or throw SessionEnd.
  // timeout_ms < 0 waits as long as needed; a front end may return with
  // nothing new after the timeout, and the caller loops.
  virtual void WaitForInput(Machine& machine, int timeout_ms) = 0;
  // A poll for waiting input that must not block.
  virtual void Poll(Machine& machine) = 0;
  // Show the current screen now.
  virtual void Present(const Machine& machine) = 0;
  virtual void Bell() = 0;
  // Around a child program that uses the terminal itself.
  virtual void SuspendForChild() {}
  virtual void ResumeAfterChild() {}
  // The program is about to clear the screen for good.
  virtual void BeforeShutdown(const Machine& /*machine*/) {}
  virtual bool Headless() const = 0;
};

}  // namespace planix
