/*
 * Finds the host program behind a DOS command line, runs it and waits for it to end. Run splits
 * the line, FindProgram resolves the first word to the shell, to vorda, to a file on a DOS path or
 * to a search path entry, and posix_spawn starts the result without a shell in between. The front
 * end is suspended while the child has the terminal and resumed afterwards. The result holds
 * either an error or the exit status.
 */
#include "platform/process_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos_files.h"
#include "platform/event_log.h"
#include "platform/front_end.h"

extern char** environ;

namespace planix {

namespace {

// Drive colons and both kinds of slash count as separators: "C:\DOS\COMMAND.COM" gives
// "COMMAND.COM".
std::string BaseName(std::string_view name) {
  size_t cut = name.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

bool HasDosPath(std::string_view name) {
  return name.find_first_of("\\/:") != std::string_view::npos;
}

std::string ProcessLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The name without a ".EXE" or ".COM" extension; empty when it has neither.
std::string WithoutDosExtension(std::string_view name) {
  // Longer than 4 means that a bare ".EXE" is not cut down to an empty name.
  if (name.size() > 4) {
    std::string_view ext = name.substr(name.size() - 4);
    if (DosEqualNoCase(ext, ".EXE") || DosEqualNoCase(ext, ".COM")) {
      return std::string(name.substr(0, name.size() - 4));
    }
  }
  return {};
}

std::string SelfDirectory() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  // readlink does not end its result with a null, so the length it returned is used.
  std::string path(buffer, static_cast<size_t>(n));
  size_t cut = path.rfind('/');
  // An executable directly under the root gives "/" rather than an empty string, which would mean
  // failure.
  return cut == std::string::npos ? std::string() : path.substr(0, cut == 0 ? 1 : cut);
}

bool IsExecutableFile(const std::string& path, bool& denied) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::access(path.c_str(), X_OK) != 0) {
    // Set only for a regular file without execute permission and otherwise left as it was, so one
    // flag can serve a whole search.
    denied = true;
    return false;
  }
  return true;
}

// While a child runs, the terminal's interrupt keys belong to it: the parent
// ignores them as system() does.
class IgnoreInteractiveSignals {
 public:
  // Signal actions apply to the whole process; the previous ones are kept in the object and put
  // back when it goes out of scope.
  IgnoreInteractiveSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int_);
    ::sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~IgnoreInteractiveSignals() {
    ::sigaction(SIGINT, &old_int_, nullptr);
    ::sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  IgnoreInteractiveSignals(const IgnoreInteractiveSignals&) = delete;
  IgnoreInteractiveSignals& operator=(const IgnoreInteractiveSignals&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

}  // namespace

// Goes directory by directory and tries the names in order within each, so an earlier directory
// wins over an earlier name. A file that may not be executed does not stop the search; it only
// turns the final answer from not found into access denied. host_path is written only on success.
DosError FindOnSearchPath(const std::vector<std::string>& names, std::string_view search_path,
                          std::string& host_path) {
  bool denied = false;
  while (!search_path.empty()) {
    size_t cut = search_path.find(':');
    std::string_view dir = search_path.substr(0, cut);
    search_path = cut == std::string_view::npos ? std::string_view{} : search_path.substr(cut + 1);
    // Empty and relative entries are skipped, so the current directory does not take part in the
    // search.
    if (dir.empty() || dir.front() != '/') continue;
    for (const std::string& name : names) {
      if (name.empty() || name.find('/') != std::string::npos) continue;
      std::string full = std::string(dir) + (dir.back() == '/' ? "" : "/") + name;
      if (IsExecutableFile(full, denied)) {
        host_path = full;
        return DosError::kNone;
      }
    }
  }
  return denied ? DosError::kAccessDenied : DosError::kFileNotFound;
}

ProcessRunner::ProcessRunner(DosFiles& files, EventLog& events, FrontEnd* front_end, bool headless)
    : files_(files), events_(events), front_end_(front_end), headless_(headless) {
  const char* shell = std::getenv("SHELL");
  // SHELL is used only when it is an absolute path.
  shell_ = (shell != nullptr && shell[0] == '/') ? shell : "/bin/sh";
  std::string self = SelfDirectory();
  // The program is looked for beside the running executable. Mapping "/" to an empty string gives
  // "/vorda" and not "//vorda". When the directory is unknown, vorda_ stays empty and FindProgram
  // reports the file as not found.
  if (!self.empty()) vorda_ = (self == "/" ? "" : self) + "/vorda";
  const char* path = std::getenv("PATH");
  search_path_ = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
}

// Quotes have no special meaning, so an argument cannot contain a blank. Runs of blanks and tabs
// give no empty words, and a blank line gives an empty list.
std::vector<std::string> ProcessRunner::SplitCommandLine(std::string_view command_line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < command_line.size()) {
    while (i < command_line.size() && (command_line[i] == ' ' || command_line[i] == '\t')) ++i;
    size_t start = i;
    while (i < command_line.size() && command_line[i] != ' ' && command_line[i] != '\t') ++i;
    if (i > start) words.emplace_back(command_line.substr(start, i - start));
  }
  return words;
}

ProcessRunner::Kind ProcessRunner::KindOf(std::string_view name) const {
  std::string base = BaseName(name);
  if (DosEqualNoCase(base, "COMMAND.COM") || DosEqualNoCase(base, "COMMAND")) return Kind::kShell;
  if (DosEqualNoCase(base, "VORDA.EXE") || DosEqualNoCase(base, "VORDA")) return Kind::kVorda;
  return Kind::kOther;
}

DosError ProcessRunner::SearchPath(std::string_view name, std::string& host_path) const {
  // EDIT.EXE is tried as EDIT.EXE, edit.exe, EDIT and edit, so a DOS name can reach a host program
  // that has no extension.
  std::vector<std::string> candidates{std::string(name), ProcessLower(name)};
  if (std::string bare = WithoutDosExtension(name); !bare.empty()) {
    candidates.push_back(bare);
    candidates.push_back(ProcessLower(bare));
  }
  return FindOnSearchPath(candidates, search_path_, host_path);
}

DosError ProcessRunner::FindProgram(std::string_view name, std::string& host_path) const {
  if (name.empty()) return DosError::kFileNotFound;
  // The two special names are settled by their base name before the path is looked at, so a DOS
  // directory in front of COMMAND.COM makes no difference.
  switch (KindOf(name)) {
    case Kind::kShell:
      host_path = shell_;
      return DosError::kNone;
    case Kind::kVorda:
      if (vorda_.empty()) return DosError::kFileNotFound;
      host_path = vorda_;
      return DosError::kNone;
    case Kind::kOther:
      break;
  }
  if (!HasDosPath(name)) return SearchPath(name, host_path);
  std::string host;
  DosError e = files_.HostPath(name, host);
  // A second try without the extension lets a path ending in TOOL.EXE find a host file named TOOL.
  if (e == DosError::kFileNotFound) {
    if (std::string bare = WithoutDosExtension(name); !bare.empty()) {
      e = files_.HostPath(bare, host);
    }
  }
  if (e != DosError::kNone) return e;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  // Something that exists but is not a regular file, such as a directory, is refused as access
  // denied.
  if (!S_ISREG(st.st_mode)) return DosError::kAccessDenied;
  host_path = host;
  return DosError::kNone;
}

// Rebuilds options that give a vorda child the same drives and headless mode as this process,
// followed by the stored extra options.
std::vector<std::string> ProcessRunner::VordaArguments() const {
  std::vector<std::string> out;
  if (headless_) out.emplace_back("--headless");
  for (const auto& [letter, root] : files_.Drives()) {
    if (letter == 'C' && root == "/") continue;  // the default mapping
    out.push_back(std::string("--drive=") + letter + ":" + root);
  }
  out.insert(out.end(), vorda_options_.begin(), vorda_options_.end());
  return out;
}

ProcessResult ProcessRunner::Run(std::string_view command_line, std::string_view banner) {
  ProcessResult result;
  std::vector<std::string> words = SplitCommandLine(command_line);
  if (words.empty()) {
    result.error = DosError::kFileNotFound;
    return result;
  }
  std::string program;
  if (DosError e = FindProgram(words[0], program); e != DosError::kNone) {
    result.error = e;
    return result;
  }
  // argv[0] is the resolved host path, not the word typed. The list must be complete before the
  // raw pointers are taken, since growing it could move the strings.
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), words.begin() + 1, words.end());
  if (KindOf(words[0]) == Kind::kVorda) {
    std::vector<std::string> extra = VordaArguments();
    argv.insert(argv.end(), extra.begin(), extra.end());
  }
  std::vector<char*> raw;
  raw.reserve(argv.size() + 1);
  for (std::string& arg : argv) raw.push_back(arg.data());
  raw.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Without a user at the terminal, a child that reads its input gets end of file at once instead
  // of waiting.
  if (headless_) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // DOS children inherit the current directory.
  std::string cwd;
  // If the directory has no host path, the child simply starts in this process's own directory.
  if (files_.HostPath(files_.CurrentDirectory(), cwd) == DosError::kNone) {
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Signals ignored here would stay ignored in the child after exec. This also undoes the ignoring
  // of SIGINT and SIGQUIT that is in force during the spawn below.
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD}) {
    sigaddset(&defaults, sig);
  }
  sigset_t no_mask;
  sigemptyset(&no_mask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &no_mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // Comes before the banner, so that the text is written after the front end has let go of the
  // terminal.
  if (front_end_ != nullptr) front_end_->SuspendForChild();
  if (!banner.empty() && !headless_) {
    std::string line = std::string(banner) + "\r\n";
    // write may accept only part of the line, so the loop goes on from there; an error just ends
    // the banner, not the run.
    for (size_t done = 0; done < line.size();) {
      ssize_t n = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }
  pid_t pid = 0;
  int spawn_error = 0;
  {
    // The scope covers both the spawn and the wait, so an interrupt key pressed at any moment of
    // the child's life does not end this process.
    IgnoreInteractiveSignals ignore;
    spawn_error = posix_spawn(&pid, program.c_str(), &actions, &attributes, raw.data(), environ);
    if (spawn_error == 0) {
      std::string line = "exec";
      for (const std::string& arg : argv) line += " " + arg;
      events_.Add(line);
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      // A child ended by a signal reports 128 plus its number, as shells do: signal 9 gives 137.
      result.exit_status = WIFEXITED(status)     ? WEXITSTATUS(status)
                           : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                 : 0;
      events_.Add("exit " + std::to_string(result.exit_status));
    }
  }
  // Reached after a failed spawn too, so each suspension is matched by a resume.
  if (front_end_ != nullptr) front_end_->ResumeAfterChild();
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) {
    result.error = spawn_error == ENOENT    ? DosError::kFileNotFound
                   : spawn_error == ENOTDIR ? DosError::kPathNotFound
                                            : DosErrorFromErrno(spawn_error);
  }
  return result;
}

}  // namespace planix
