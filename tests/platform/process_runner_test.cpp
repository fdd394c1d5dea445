/*
 * Starts real child programs from DOS command lines and checks the DOS error, the exit status, the
 * event log and what the child saw. The fixture builds a scratch drive with small shell scripts,
 * and the scripts write their arguments, directory and input to files that the tests read back.
 * Program names are looked up on a search path or through the DOS drive mapping. The command
 * interpreter and vorda are replaced by scripts, so that the arguments added for them can be seen.
 * A counting front end shows when the terminal is handed over.
 */
#include "platform/process_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dos_files.h"
#include "platform/event_log.h"
#include "platform/front_end.h"

namespace planix {

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace.
// Failed comparisons then print the DOS number.
void PrintTo(DosError error, std::ostream* os) {
  *os << "DOS error " << DosErrorNumber(error);
}

namespace {

namespace fs = std::filesystem;

// Counts the handovers around a child and does nothing for the rest, so an interactive run can be
// tested without a terminal.
class CountingFrontEnd : public FrontEnd {
 public:
  void WaitForInput(Machine& /*machine*/, int /*timeout_ms*/) override {}
  void Poll(Machine& /*machine*/) override {}
  void Present(const Machine& /*machine*/) override {}
  void Bell() override {}
  void SuspendForChild() override { ++suspended; }
  void ResumeAfterChild() override { ++resumed; }
  bool Headless() const override { return false; }
  int suspended = 0;
  int resumed = 0;
};

// A scratch drive D: with a bin directory of small programs that stands in
// for PATH.
class ProcessRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/planix-process-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The child's pwd output is compared with this path, so symbolic links in it are resolved
    // first.
    root_ = fs::canonical(pattern).string();
    bin_ = root_ + "/bin";
    fs::create_directories(bin_);
    fs::create_directories(root_ + "/work");
    Script("okprog", "exit 0");
    Script("exit7", "exit 7");
    // The shell sends itself signal 15, which gives a death by signal instead of an exit.
    Script("killed", "kill -TERM $$");
    // Records its arguments, one per line, its directory and its input.
    Script("record", "printf '%s\\n' \"$0\" \"$@\" > " + root_ +
                         "/args.txt\n"
                         "pwd > " +
                         root_ +
                         "/cwd.txt\n"
                         "cat > " +
                         root_ + "/stdin.txt");
    // A valid script without the execute bit, for the access error.
    Write(bin_ + "/noexec", "#!/bin/sh\nexit 0\n", 0644);
    // Executable by its mode, but neither a script nor a binary the host can load, for the bad
    // format error.
    Write(bin_ + "/garbage", std::string("\x7f\x01\x02garbage\n", 11), 0755);
    // Placed in the drive's root and not in bin, so a search of the path alone must miss it.
    Script("cwdonly", "exit 0", root_);
    files_ = std::make_unique<DosFiles>(DosFiles::DriveMap{{'D', root_}}, root_);
    runner_ = std::make_unique<ProcessRunner>(*files_, events_, nullptr, /*headless=*/true);
    runner_->SetSearchPath(bin_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& path, const std::string& text, mode_t mode) {
    // The temporary stream is closed at the end of this statement; Linux refuses to execute a file
    // that is still open for writing.
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
  }
  void Script(const std::string& name, const std::string& body, std::string dir = "") {
    Write((dir.empty() ? bin_ : dir) + "/" + name, "#!/bin/sh\n" + body + "\n", 0755);
  }
  std::string Get(const std::string& name) {
    std::ifstream in(root_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string root_, bin_;
  EventLog events_;
  std::unique_ptr<DosFiles> files_;
  // Declared after the drive map and the log it was built from, so it is destroyed before them.
  std::unique_ptr<ProcessRunner> runner_;
};

TEST_F(ProcessRunnerTest, FindsProgramsAndMapsHostErrors) {
  struct Case {
    const char* command;
    // Tells whether the program could be started. A child that ran and exited with 7 still has
    // kNone here, and its 7 goes to the status; death by signal 15 gives 128 + 15 = 143.
    DosError error;
    int status;
  };
  const Case cases[] = {
      {"OKPROG", DosError::kNone, 0},  // tried lower-cased
      {"okprog.exe", DosError::kNone, 0},
      {"OKPROG.COM /X", DosError::kNone, 0},
      {"EXIT7", DosError::kNone, 7},
      {"KILLED", DosError::kNone, 128 + 15},
      {"D:\\BIN\\EXIT7.EXE", DosError::kNone, 7},  // a DOS path, without its extension
      {"D:\\CWDONLY", DosError::kNone, 0},
      {"MISSING", DosError::kFileNotFound, 0},
      {"D:\\BIN\\MISSING.EXE", DosError::kFileNotFound, 0},
      {"D:\\NODIR\\X.EXE", DosError::kPathNotFound, 0},
      {"NOEXEC", DosError::kAccessDenied, 0},
      {"D:\\BIN\\NOEXEC", DosError::kAccessDenied, 0},
      {"D:\\BIN", DosError::kAccessDenied, 0},
      {"GARBAGE", DosError::kBadFormat, 0},
      {"   ", DosError::kFileNotFound, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ProcessResult result = runner_->Run(c.command);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.exit_status, c.status);
  }
}

TEST_F(ProcessRunnerTest, NeverLooksInTheCurrentDirectory) {
  // Empty and relative PATH entries would reach the current directory.
  runner_->SetSearchPath(":.:" + bin_ + ":");
  std::string saved = fs::current_path().string();
  // cwdonly lies in this directory, so a lookup that honoured the empty or dot entries would find
  // it and run it.
  ASSERT_EQ(chdir(root_.c_str()), 0);
  ProcessResult result = runner_->Run("CWDONLY");
  // Restored before the checks, so later tests start from the usual directory.
  ASSERT_EQ(chdir(saved.c_str()), 0);
  EXPECT_EQ(result.error, DosError::kFileNotFound);
  // No child was started, so nothing may be logged.
  EXPECT_TRUE(events_.Lines().empty());
}

TEST_F(ProcessRunnerTest, PassesArgumentsAsTheyStandAndLogsTheChild) {
  // The DOS current directory must become the child's host directory, which is checked through
  // cwd.txt.
  ASSERT_EQ(files_->ChangeDirectory("D:\\WORK"), DosError::kNone);
  // Whatever the harness's own input holds must not reach a headless child.
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  ASSERT_EQ(write(pipe_fds[1], "leak", 4), 4);
  // With the write end closed, a child that did read this pipe would get the text and then end of
  // file, and not hang.
  close(pipe_fds[1]);
  int saved_stdin = dup(0);
  dup2(pipe_fds[0], 0);
  // Arguments are split at blanks, and the double blank yields no empty one. The star pattern and
  // $HOME;x must arrive unchanged, which they would not if a shell read the line.
  ProcessResult result = runner_->Run("RECORD  /D=C:\\PLANIX\\ /F=PLANIX.HLP *.* $HOME;x");
  // Puts the real input back before the first check that can leave the test.
  dup2(saved_stdin, 0);
  close(saved_stdin);
  close(pipe_fds[0]);
  ASSERT_EQ(result.error, DosError::kNone);
  EXPECT_EQ(Get("args.txt"), bin_ + "/record\n/D=C:\\PLANIX\\\n/F=PLANIX.HLP\n*.*\n$HOME;x\n");
  EXPECT_EQ(Get("cwd.txt"), root_ + "/work\n");
  EXPECT_EQ(Get("stdin.txt"), "");
  EXPECT_EQ(events_.Lines(),
            (std::vector<std::string>{
                "exec " + bin_ + "/record /D=C:\\PLANIX\\ /F=PLANIX.HLP *.* $HOME;x", "exit 0"}));
}

TEST_F(ProcessRunnerTest, CommandComRunsTheShellAndVordaRunsOurs) {
  Script("fakeshell", "printf '%s\\n' shell \"$@\" > " + root_ + "/args.txt");
  Script("fakevorda", "printf '%s\\n' vorda \"$@\" > " + root_ + "/args.txt");
  runner_->SetShell(bin_ + "/fakeshell");
  runner_->SetVordaPath(bin_ + "/fakevorda");
  // The interpreter is known by its name, whatever the case, path or extension: neither C: nor
  // D:\DOS exists on the scratch drive.
  for (const char* command : {"C:\\COMMAND.COM", "command", "D:\\DOS\\Command.Com"}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(runner_->Run(command).error, DosError::kNone);
    EXPECT_EQ(Get("args.txt"), "shell\n");
  }
  ASSERT_EQ(runner_->Run("C:\\PLANIX\\VORDA.EXE /D=C:\\PLANIX\\ /F=PLANIX.HLP").error,
            DosError::kNone);
  // Headless: vorda runs headless with no keys, on the same drives.
  EXPECT_EQ(Get("args.txt"),
            "vorda\n/D=C:\\PLANIX\\\n/F=PLANIX.HLP\n--headless\n--drive=D:" + root_ + "\n");

  CountingFrontEnd terminal;
  // Shares the drives and the log with the fixture's runner but has a front end and is not
  // headless.
  ProcessRunner interactive(*files_, events_, &terminal, /*headless=*/false);
  interactive.SetVordaPath(bin_ + "/fakevorda");
  interactive.SetVordaOptions({"--video=ega"});
  ASSERT_EQ(interactive.Run("vorda /Q").error, DosError::kNone);
  // The caller's arguments come first, then the drive mapping, then the set options; --headless is
  // absent this time.
  EXPECT_EQ(Get("args.txt"), "vorda\n/Q\n--drive=D:" + root_ + "\n--video=ega\n");
  EXPECT_EQ(terminal.suspended, 1);
  EXPECT_EQ(terminal.resumed, 1);
  // A program that cannot start leaves the terminal alone.
  interactive.SetSearchPath(bin_);
  EXPECT_EQ(interactive.Run("MISSING").error, DosError::kFileNotFound);
  // Still 1 from the run before: the program has to be found before the terminal is given up.
  EXPECT_EQ(terminal.suspended, 1);
}

}  // namespace
}  // namespace planix
