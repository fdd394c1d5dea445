/*
 * Carries a run from the command line to its exit status: options are parsed, a front end is made
 * from them, and the machine takes both over before the body runs. Failures before the machine
 * exists print a message and return 1 or 2. After that the status comes from the body or from a
 * SessionEnd.
 */
#include "platform/front_end_factory.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/headless_front_end.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "platform/terminal_front_end.h"
#include "platform/window_front_end.h"

namespace planix {

std::unique_ptr<FrontEnd> MakeFrontEnd(const MachineOptions& options, std::string& error) {
  // Headless is tested before window, so it wins when both are set.
  if (options.headless) {
    KeyScript script = ParseKeyScript(options.keys);
    if (!script.error.empty()) {
      error = script.error;
      return nullptr;
    }
    return std::make_unique<HeadlessFrontEnd>(options, std::move(script));
  }
  if (options.window) {
    try {
      return std::make_unique<WindowFrontEnd>(options);
    } catch (const std::runtime_error& e) {
      error = e.what();
      return nullptr;
    }
  }
  // Both ends must be terminals: redirecting either input or output alone is enough to be refused.
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = "needs a terminal (or --headless)";
    return nullptr;
  }
  try {
    return std::make_unique<TerminalFrontEnd>(options);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return nullptr;
  }
}

int RunMachine(int argc, const char* const* argv, const char* program_name,
               int (*body)(Machine& machine)) {
  return RunMachine(argc, argv, program_name,
                    MachineBody([body](Machine& machine, std::string&) { return body(machine); }));
}

int RunMachine(int argc, const char* const* argv, const char* program_name,
               const MachineBody& body) {
  MachineOptionsResult parsed = ParseMachineOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program_name, parsed.error.c_str());
    return 2;
  }
  std::string error;
  std::unique_ptr<FrontEnd> front_end = MakeFrontEnd(parsed.options, error);
  if (!front_end) {
    std::fprintf(stderr, "%s: %s\n", program_name, error.c_str());
    // A window that cannot open is a failure of the host, not of the options.
    return parsed.options.window && !parsed.options.headless ? 1 : 2;
  }
  std::string report;
  int status = 0;
  try {
    // The machine lives inside the try block so that it is destroyed, with the front end it was
    // given, before the report is printed. The options are moved away here and must not be read
    // afterwards.
    Machine machine(std::move(parsed.options), std::move(front_end));
    status = body(machine, report);
  } catch (const SessionEnd& end) {
    status = end.status;
  }
  // The report is declared outside the try block, so text the body stored before a SessionEnd is
  // still printed.
  if (!report.empty()) {
    std::string text = Cp437ToUtf8(report);
    if (text.back() != '\n') text += '\n';
    std::fputs(text.c_str(), stderr);
  }
  return status;
}

}  // namespace planix
