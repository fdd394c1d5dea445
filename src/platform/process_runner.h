// DOS EXEC (INT 21h 4Bh) on the host: runs a child program from a command
// line and waits for it. The command text is split at blanks into an argument
// vector and started with posix_spawn, never through a shell; the arguments
// after the program name are handed over exactly as they stand (they are
// DOS-style options such as "/D=C:\PLANIX\").
//
// The program name chooses the host program:
//   COMMAND.COM or COMMAND (any case, any DOS path)  the user's $SHELL, else /bin/sh
//   VORDA.EXE or VORDA (any case, any DOS path)      the vorda beside the running program
//   a name with a drive or directory                 that DOS path, mapped to the host;
//                                                    without ".EXE"/".COM" when that is missing
//   a bare name                                      looked up on PATH (absolute entries
//                                                    only, never the current directory) as
//                                                    given, lower-cased, and without
//                                                    ".EXE"/".COM"
// The child starts in the host directory of the current DOS directory. The
// terminal is handed to it and taken back afterwards. Each child that starts
// is logged as "exec ARGV..." and "exit N".
//
// Headless runs: vorda runs headless too ("--headless" is appended, and no
// keys are given, so it draws its screen and ends at once); every child reads
// its standard input from /dev/null. vorda also gets the drive mappings, so
// its DOS paths name the same host files.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_path.h"

namespace planix {

class DosFiles;
class EventLog;
class FrontEnd;

// Looks the names up in the absolute directories of a PATH-style list, each
// directory trying every name in turn; relative and empty entries (the
// current directory) are skipped. kAccessDenied when only files without
// execute permission were found.
DosError FindOnSearchPath(const std::vector<std::string>& names, std::string_view search_path,
                          std::string& host_path);

struct ProcessResult {
  // Why the child could not start (kNone when it ran): "Can't Execute[n]".
  DosError error = DosError::kNone;
  // The child's exit status, the DOS return code; 128 + the signal number
  // when a signal ended it.
  int exit_status = 0;
};

class ProcessRunner {
 public:
  ProcessRunner(DosFiles& files, EventLog& events, FrontEnd* front_end, bool headless);

  // `banner`, when given, is written to the terminal once it is handed over,
  // ahead of the child's own output (the command processor's "Type EXIT"
  // line).
  ProcessResult Run(std::string_view command_line, std::string_view banner = {});

  // The host program a program name stands for, without running it.
  DosError FindProgram(std::string_view name, std::string& host_path) const;

  // The command text split at blanks (runs of blanks and tabs separate).
  static std::vector<std::string> SplitCommandLine(std::string_view command_line);

  // Overrides of what the environment gives: the shell ($SHELL), vorda's
  // host path (beside /proc/self/exe), the search path ($PATH).
  void SetShell(std::string host_path) { shell_ = std::move(host_path); }
  void SetVordaPath(std::string host_path) { vorda_ = std::move(host_path); }
  void SetSearchPath(std::string path) { search_path_ = std::move(path); }
  // Further machine options handed to vorda after its own arguments
  // ("--video=ega", ...). Never keys or dump files.
  void SetVordaOptions(std::vector<std::string> options) { vorda_options_ = std::move(options); }

 private:
  enum class Kind { kShell, kVorda, kOther };
  Kind KindOf(std::string_view name) const;
  DosError SearchPath(std::string_view name, std::string& host_path) const;
  std::vector<std::string> VordaArguments() const;

  DosFiles& files_;
  EventLog& events_;
  FrontEnd* front_end_;
  bool headless_;
  std::string shell_;
  std::string vorda_;
  std::string search_path_;
  std::vector<std::string> vorda_options_;
};

}  // namespace planix
