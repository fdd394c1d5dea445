/*
 * Carries printer bytes from a DOS program to a host file or to the standard input of a spooler
 * process. The constructor turns each setting into a port; WriteBlock opens the port and gathers
 * bytes in its pending buffer, and Flush sends them on. EndJob flushes and then lets Finish close
 * the spooler's pipe and collect its exit status. A failed write marks the port, and further
 * writes are refused until Initialize or EndJob clears the mark.
 */
#include "platform/printer_ports.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/process_runner.h"

extern char** environ;

namespace planix {

namespace {

constexpr std::string_view kFilePrefix = "file:";
constexpr std::string_view kSpoolPrefix = "spool:";
// Bytes gathered before they go to the file or the spooler.
constexpr size_t kBufferBytes = 4096;

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string DefaultSearchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
}

// The spooler's host program: a path as given, or a name found on PATH.
bool FindSpooler(const std::string& program, std::string& host_path) {
  if (program.find('/') != std::string::npos) {
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::access(program.c_str(), X_OK) != 0) return false;
    host_path = program;
    return true;
  }
  return FindOnSearchPath({program}, DefaultSearchPath(), host_path) == DosError::kNone;
}

// write() that never lets a spooler that has gone away raise SIGPIPE: the
// signal is blocked around the call and a pending one taken back.
bool WriteAllNoSigpipe(int fd, const uint8_t* data, size_t size) {
  sigset_t pipe_set, old_set, pending;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  // The mask belongs to the calling thread, and the SIGPIPE of a failed write is sent to that same
  // thread, so other threads are not affected.
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
  sigpending(&pending);
  // A SIGPIPE that was already waiting before the call is not ours to take back, so it is left
  // pending.
  bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  bool ok = true;
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  if (!ok && errno == EPIPE && !was_pending) {
    // The zero timeout makes this collect the signal without waiting. It must happen before the
    // old mask returns, or the signal would be delivered then.
    struct timespec zero {};
    sigtimedwait(&pipe_set, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
  return ok;
}

}  // namespace

std::string PrinterPorts::SettingError(std::string_view setting) {
  if (setting.empty()) return {};
  if (StartsWith(setting, kFilePrefix)) {
    if (setting.size() == kFilePrefix.size()) return "file: needs a path";
    return {};
  }
  if (StartsWith(setting, kSpoolPrefix)) {
    if (ProcessRunner::SplitCommandLine(setting.substr(kSpoolPrefix.size())).empty()) {
      return "spool: needs a command";
    }
    return {};
  }
  return "printer setting must be file:PATH or spool:COMMAND";
}

PrinterPorts::PrinterPorts(std::string lpt1, std::string lpt2) {
  const std::string* settings[kPorts] = {&lpt1, &lpt2};
  for (int i = 0; i < kPorts; ++i) {
    std::string_view s = *settings[i];
    // An unusable setting is not reported here; the port keeps Kind::kNone and acts as if no
    // printer were set. Past this point a spooler's argv has at least one word, which Open and
    // StatusOf rely on.
    if (!SettingError(s).empty() || s.empty()) continue;
    Port& p = ports_[i];
    if (StartsWith(s, kFilePrefix)) {
      p.kind = Kind::kFile;
      p.path = std::string(s.substr(kFilePrefix.size()));
    } else {
      p.kind = Kind::kSpool;
      p.argv = ProcessRunner::SplitCommandLine(s.substr(kSpoolPrefix.size()));
    }
  }
}

PrinterPorts::~PrinterPorts() {
  for (Port& p : ports_) {
    // Finish closes the pipe of a spooler port and sets fd to -1, so the close after it only meets
    // the descriptor of a file port.
    Flush(p);
    Finish(p);
    if (p.fd >= 0) ::close(p.fd);
  }
}

PrinterPorts::Port* PrinterPorts::PortAt(int port) {
  return port >= 0 && port < kPorts ? &ports_[port] : nullptr;
}

// Does nothing when the port is already open, so callers may call it before each use. For a
// spooler, fd becomes the write end of the pipe and spooler the process to wait for.
bool PrinterPorts::Open(Port& p) {
  if (p.fd >= 0) return true;
  if (p.kind == Kind::kFile) {
    p.fd = ::open(p.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    return p.fd >= 0;
  }
  if (p.kind != Kind::kSpool) return false;
  std::string program;
  if (!FindSpooler(p.argv[0], program)) return false;
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the spooler. If the spooler held a copy, it would not
  // see the end of its input when Finish closes ours. The copy made on descriptor 0 does not
  // inherit the flag.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  // The spooler's messages ("request id is ...") would land on the screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, no_mask;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigemptyset(&no_mask);
  // Ignored signals and the signal mask survive exec, so the child is given default actions and an
  // empty mask.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &no_mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<std::string> argv = p.argv;
  argv[0] = program;
  // The raw pointers refer to the strings in argv, which must stay unchanged until posix_spawn
  // returns.
  std::vector<char*> raw;
  for (std::string& arg : argv) raw.push_back(arg.data());
  raw.push_back(nullptr);
  pid_t pid = -1;
  int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, raw.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  if (error != 0) {
    ::close(pipe_fds[1]);
    return false;
  }
  p.fd = pipe_fds[1];
  p.spooler = pid;
  return true;
}

bool PrinterPorts::Flush(Port& p) {
  if (p.pending.empty()) return !p.failed;
  bool ok = !p.failed && Open(p) && WriteAllNoSigpipe(p.fd, p.pending.data(), p.pending.size());
  // The bytes are dropped even after a failure, so they are not sent again in a later job.
  p.pending.clear();
  if (!ok) p.failed = true;
  return ok;
}

// The pipe must be closed before the wait: a spooler reading to the end of its input would
// otherwise not exit, and waitpid would block. A file port has no process, so it returns at once
// and its file stays open for the next job.
bool PrinterPorts::Finish(Port& p) {
  if (p.spooler < 0) return true;
  ::close(p.fd);
  p.fd = -1;
  int status = 0;
  while (::waitpid(p.spooler, &status, 0) < 0 && errno == EINTR) {
  }
  p.spooler = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

uint8_t PrinterPorts::StatusOf(Port& p) {
  if (p.failed) return printer_status::kWriteFailed;
  switch (p.kind) {
    case Kind::kNone:
      return printer_status::kNoPrinter;
    case Kind::kFile:
      // Asking for the status opens the file, creating it if need be. A spooler is only looked up
      // here, not started.
      return Open(p) ? printer_status::kReady : printer_status::kNoPrinter;
    case Kind::kSpool: {
      std::string program;
      if (p.spooler >= 0 || FindSpooler(p.argv[0], program)) return printer_status::kReady;
      return printer_status::kNoPrinter;
    }
  }
  return printer_status::kNoPrinter;
}

uint8_t PrinterPorts::Initialize(int port) {
  Port* p = PortAt(port);
  if (p == nullptr) return printer_status::kNoPrinter;
  Flush(*p);
  // Cleared after the flush, because the flush itself may set it again.
  p->failed = false;
  return StatusOf(*p);
}

uint8_t PrinterPorts::Status(int port) {
  Port* p = PortAt(port);
  return p == nullptr ? printer_status::kNoPrinter : StatusOf(*p);
}

uint8_t PrinterPorts::WriteByte(int port, uint8_t byte) {
  return WriteBlock(port, &byte, 1);
}

uint8_t PrinterPorts::WriteBlock(int port, const void* data, size_t size) {
  Port* p = PortAt(port);
  if (p == nullptr || p->kind == Kind::kNone) return printer_status::kNoPrinter;
  if (p->failed) return printer_status::kWriteFailed;
  if (!Open(*p)) {
    p->failed = true;
    return printer_status::kWriteFailed;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  p->pending.insert(p->pending.end(), bytes, bytes + size);
  // Below 4096 bytes the data is only buffered, so kReady does not yet mean it has gone out; a
  // failure may first show in a later write or in EndJob.
  if (p->pending.size() >= kBufferBytes && !Flush(*p)) return printer_status::kWriteFailed;
  return printer_status::kReady;
}

uint8_t PrinterPorts::EndJob(int port) {
  Port* p = PortAt(port);
  if (p == nullptr) return printer_status::kNoPrinter;
  bool ok = Flush(*p);
  // Finish stands first so that it runs even when the flush failed; otherwise the spooler would be
  // left running.
  ok = Finish(*p) && ok;
  if (!ok) {
    p->failed = false;  // the next job starts afresh
    return printer_status::kWriteFailed;
  }
  return StatusOf(*p);
}

}  // namespace planix
