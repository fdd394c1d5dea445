/*
 * Runs the routines bound to shell command numbers against a scripted dialogue and real child
 * processes. A test queues answers in the dialogue, calls Run with a command number, and then
 * looks at the questions asked, the configuration, the cells and the files the child left. The
 * run_external hook notes the command line and then passes it to the process runner, so a test can
 * tell whether a program was asked for and with what arguments. Add-ins are played by small shell
 * scripts that change the exchange file named in their "/D=" argument.
 */
#include "shell/shell_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../commands/command_fixture.h"
#include "commands/config_block.h"
#include "platform/dos_files.h"
#include "platform/event_log.h"
#include "platform/process_runner.h"
#include "shell/addin_exchange.h"

namespace planix {
namespace {

namespace fs = std::filesystem;

// The shell commands on drive D: = a scratch directory that is also HomeDir;
// children run through the real process runner, which puts the programs the
// tests write there in place of DOS programs.
struct ShellCommandsTest : CommandFixture {
  ShellCommandsTest() {
    // mkdtemp writes the final name over the X's, so this must be an array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/planix-shellcmd-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    // Resolved to the real path, as /tmp is a symbolic link on some systems; the drive map, the
    // scripts and the final removal use this one form.
    root = fs::canonical(pattern).string();
    files = std::make_unique<DosFiles>(DosFiles::DriveMap{{'D', root}}, root);
    // Needs files to exist already, and the hook below needs the runner, hence the order of these
    // steps.
    runner = std::make_unique<ProcessRunner>(*files, events, nullptr, /*headless=*/true);
    runner->SetShell(root + "/fakeshell");
    context.config = &config;
    context.hooks.home_dir = "D:\\";
    context.hooks.run_external = [this](std::string_view line, bool text_screen) {
      // Noted before the run, so a program that cannot be started leaves its line too.
      lines.emplace_back(line);
      text_screens.push_back(text_screen);
      ProcessResult result = runner->Run(line);
      // The command sees 0 or a DOS error number; nothing else from the child's result reaches it.
      return result.error == DosError::kNone ? 0 : DosErrorNumber(result.error);
    };
  }
  ~ShellCommandsTest() override { fs::remove_all(root); }

  MenuAfter Run(int number) {
    for (const CommandBinding& b : ShellCommandBindings()) {
      if (b.number == number) return b.routine(context);
    }
    // An unknown number fails the test here; the value returned afterwards just satisfies the
    // signature.
    ADD_FAILURE() << "no routine " << number;
    return MenuAfter::kClose;
  }
  void Script(const std::string& name, const std::string& body) {
    std::string path = root + "/" + name;
    // The unnamed stream is closed at the end of this statement, so the script is completely
    // written before it is made executable and run.
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
  }
  // An absent file reads as an empty string, just as an empty file does.
  std::string Get(const std::string& name) {
    std::ifstream in(root + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // An add-in that writes `answer` (printf escapes) over the start of its
  // exchange file and records its arguments.
  void AddIn(const std::string& name, const std::string& answer) {
    // The script strips "/D=" from its first argument to get the file name, notes the file's
    // permission column, and writes the answer with conv=notrunc, which keeps the rest of the
    // exchange file in place instead of cutting it off after the answer.
    Script(name, "printf '%s\\n' \"$@\" > " + root +
                     "/args.txt\n"
                     "f=${1#/D=}\n"
                     "ls -l \"$f\" | cut -c1-10 > " +
                     root +
                     "/mode.txt\n"
                     "printf '" +
                     answer + "' | dd of=\"$f\" conv=notrunc 2>/dev/null");
  }
  // Names fill the slots from 0 up, and the count is set last. Slots beyond the new count keep
  // their old names.
  void Install(std::initializer_list<std::string> names) {
    int slot = 0;
    for (const std::string& n : names) config.SetAddInName(slot++, n);
    config.SetAddInCount(slot);
  }
  // Gives an empty string for a cell without a record, the stored text for a label, and otherwise
  // the number as std::to_string writes it, so 123 reads "123.000000".
  std::string Display(CellRef cell) {
    BlockHandle record = store.FindCell(cell);
    if (!record) return "";
    if (store.KindOfRecord(record) == CellKind::kLabel) return std::string(store.LabelText(record));
    return std::to_string(entry_store.ReadCellNumber(cell).value);
  }

  ConfigBlock config;
  std::string root;
  // events and files stand before runner and are therefore destroyed after it, which was built
  // with both.
  EventLog events;
  std::unique_ptr<DosFiles> files;
  std::unique_ptr<ProcessRunner> runner;
  std::vector<std::string> lines;
  std::vector<bool> text_screens;
};

TEST_F(ShellCommandsTest, DosShellRunsTheConfirmedCommandWithItsArguments) {
  Script("fakeshell", "printf '%s\\n' \"$@\" > " + root + "/args.txt");
  dialogue.texts = {"C:\\COMMAND.COM /E:1024 /K x"};
  EXPECT_EQ(Run(148), MenuAfter::kClose);
  EXPECT_EQ(dialogue.asked, (std::vector<std::string>{"Confirm DOS Shell ? "}));
  EXPECT_EQ(dialogue.offered_texts, (std::vector<std::string>{"C:\\COMMAND.COM"}));
  EXPECT_EQ(dialogue.max_lengths, (std::vector<int>{40}));
  // The fake shell takes the place of COMMAND.COM and gets what follows the program name, split at
  // the blanks.
  EXPECT_EQ(Get("args.txt"), "/E:1024\n/K\nx\n");
  EXPECT_EQ(text_screens, (std::vector<bool>{true}));
  EXPECT_EQ(config.ShellCommand(), "C:\\COMMAND.COM /E:1024 /K x");

  // ESC: nothing runs, the command stays.
  dialogue.texts = {std::nullopt};
  EXPECT_EQ(Run(148), MenuAfter::kClose);
  // Still the one line of the first run.
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(config.ShellCommand(), "C:\\COMMAND.COM /E:1024 /K x");
}

TEST_F(ShellCommandsTest, AddInListCreatesDeletesResetsAndRefusesAFifth) {
  // In this menu 1 creates, 2 deletes and 3 resets. Five creations are queued for four slots.
  dialogue.choices = {1, 1, 1, 1, 1};
  dialogue.texts = {"stats", "report.com", "third", "fourth", "fifth"};
  for (int i = 0; i < 5; ++i) Run(155);
  EXPECT_EQ(config.AddInCount(), 4);
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{"Max AddIns = 4"}));
  EXPECT_EQ(config.AddInName(3), "fourth");

  // Delete the second: the later names move up; the blocks stay with slots.
  state.addin_blocks[1].assign(kAddInBlockSize, 7);
  dialogue.choices = {2};
  // Picks count from 1, so 2 removes index 1, "report.com".
  dialogue.picks = {2};
  Run(155);
  EXPECT_EQ(dialogue.pick_items,
            (std::vector<std::string>{"stats", "report.com", "third", "fourth"}));
  EXPECT_EQ(config.AddInCount(), 3);
  EXPECT_EQ(config.AddInName(1), "third");
  EXPECT_EQ(state.addin_blocks[1][0], 7);
  EXPECT_EQ(state.addin_list_choice, 2);

  // The next question preselects the last choice; ESC keeps the menu open.
  EXPECT_EQ(Run(155), MenuAfter::kStay);
  EXPECT_EQ(dialogue.preselected.back(), 2);

  dialogue.choices = {3};
  Run(155);
  EXPECT_EQ(config.AddInCount(), 0);
  dialogue.choices = {1};
  dialogue.texts = {"averyverylongname.exe"};
  Run(155);
  // Names are cut to 12 characters, the length of a DOS name with its dot and extension, so this
  // one loses its own extension as well.
  EXPECT_EQ(config.AddInName(0), "averyverylon");
}

TEST_F(ShellCommandsTest, AddInAnswerIsStoredAsTyped) {
  // Three counted strings after the used-length word: 2 + 7 + 9 + 6 = 24.
  AddIn("stats", "\\030\\000\\006A1|123\\010B1|+A1*2\\005C1|hi");
  // The used-length word has its low byte first: octal 030 and 000 make 24. Octal 010 is the
  // length of the eight characters "B1|+A1*2".
  Install({"stats"});
  dialogue.choices = {1};
  EXPECT_EQ(Run(151), MenuAfter::kClose);
  EXPECT_EQ(dialogue.asked.front(), "stats ");
  ASSERT_EQ(lines.size(), 1u);
  // A name without an extension gets ".EXE", and the program name is put in capitals.
  EXPECT_EQ(lines[0].rfind("D:\\STATS.EXE /D=", 0), 0u) << lines[0];
  EXPECT_EQ(text_screens, (std::vector<bool>{false}));
  EXPECT_EQ(Display(At(0, 0)), std::to_string(123.0));
  // The formula is worked out from the A1 stored by the same answer: 123 * 2 = 246.
  EXPECT_EQ(Display(At(1, 0)), std::to_string(246.0));
  EXPECT_EQ(Display(At(2, 0)), "'hi");
  EXPECT_TRUE(dialogue.errors.empty());
  // Taken while the add-in was running: the exchange file is open to its owner alone.
  EXPECT_EQ(Get("mode.txt"), "-rw-------\n");
  // The exchange file is gone afterwards.
  std::string exchange = Get("args.txt");
  // args.txt holds "/D=", the path and a newline, so three characters go in front and one behind,
  // four in all.
  exchange = exchange.substr(3, exchange.size() - 4);
  EXPECT_FALSE(fs::exists(exchange)) << exchange;
}

TEST_F(ShellCommandsTest, MalformedAnswersChangeNothingAndSaySo) {
  struct Case {
    const char* what;
    std::string answer;
  };
  // In the first row octal 050 and 043 are 40 + 35 * 256 = 9000. A used length of 1 is shorter
  // than the length word itself. In the third row the word and one counted string need 2 + 7 = 9
  // bytes, but the used length is 8.
  const Case cases[] = {
      {"used length 9000", "\\050\\043\\006A1|123"},
      {"used length 1", "\\001\\000"},
      {"entry past the used length", "\\010\\000\\006A1|123"},
      {"bad address", "\\017\\000\\006A1|123\\006ZZ|456"},
      {"no bar", "\\011\\000\\006A1-123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogue.errors.clear();
    AddIn("stats", c.answer);
    Install({"stats"});
    dialogue.choices = {1};
    Run(151);
    EXPECT_EQ(store.FindCell(At(0, 0)), BlockHandle{});
    EXPECT_EQ(dialogue.errors, (std::vector<std::string>{std::string(kBadAddInAnswer)}));
  }
  // Nothing written back (8000 left in the first word), or used length 2.
  for (std::string answer : {"", "\\002\\000\\006A1|123"}) {
    dialogue.errors.clear();
    AddIn("stats", answer);
    dialogue.choices = {1};
    Run(151);
    EXPECT_EQ(store.FindCell(At(0, 0)), BlockHandle{});
    EXPECT_TRUE(dialogue.errors.empty());
  }
}

TEST_F(ShellCommandsTest, OverlongEntryTextIsRefused) {
  // 3 + 241 = 244 bytes of "A1|" and digits.
  std::string text = "\\364A1|" + std::string(241, '1');
  AddIn("stats", "\\366\\000" + text);
  Install({"stats"});
  dialogue.choices = {1};
  Run(151);
  EXPECT_EQ(store.FindCell(At(0, 0)), BlockHandle{});
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{std::string(kBadAddInAnswer)}));
}

TEST_F(ShellCommandsTest, SlotBlockSurvivesBetweenRunsAndMissingProgramsAreReported) {
  // The add-in counts its runs in the first byte of its block (offset 8000).
  Script("counter",
         "f=${1#/D=}\n"
         "n=$(od -An -tu1 -j8000 -N1 \"$f\" | tr -d ' ')\n"
         "printf \"\\\\$(printf %o $((n + 1)))\" | dd of=\"$f\" bs=1 seek=8000 conv=notrunc "
         "2>/dev/null");
  Install({"missing", "counter.com"});
  // Choices count from 1: the first two runs take "counter.com" in slot 1, the third takes
  // "missing" in slot 0.
  dialogue.choices = {2, 2, 1};
  Run(151);
  Run(151);
  EXPECT_EQ(dialogue.asked.front(), "missing counter ");
  ASSERT_EQ(state.addin_blocks[1].size(), kAddInBlockSize);
  // The byte goes from 0 to 1 and then to 2, which needs the block saved after the first run and
  // handed out again for the second.
  EXPECT_EQ(state.addin_blocks[1][0], 2);
  // Slot 0 has not been run yet, and its block stays empty until then.
  EXPECT_TRUE(state.addin_blocks[0].empty());
  EXPECT_EQ(lines[0].rfind("D:\\COUNTER.COM /D=", 0), 0u) << lines[0];

  Run(151);
  EXPECT_EQ(lines.back().rfind("D:\\MISSING.EXE /D=", 0), 0u);

  // No add-ins at all.
  config.SetAddInCount(0);
  dialogue.errors.clear();
  Run(151);
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{"No Addins are installed"}));
}

TEST_F(ShellCommandsTest, AddInNamesWithAPathRunNothing) {
  Install({"..\\evil", "a/b"});
  dialogue.choices = {1, 2};
  Run(151);
  Run(151);
  // These names are refused before run_external is called, whereas an absent program with a plain
  // name does leave a line.
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(dialogue.errors,
            (std::vector<std::string>{"Can't Execute[2] ..\\EVIL", "Can't Execute[2] A/B"}));
}

TEST_F(ShellCommandsTest, StoredOptionsAreEditedFromTheStart) {
  config.SetStoredOptions("/X");
  // One confirmed edit, then ESC: the second run must keep what the first one stored.
  dialogue.texts = {"/M /X", std::nullopt};
  EXPECT_EQ(Run(160), MenuAfter::kStay);
  EXPECT_EQ(dialogue.asked.back(), "Enter Command Line Options");
  EXPECT_EQ(config.StoredOptions(), "/M /X");
  EXPECT_EQ(Run(160), MenuAfter::kStay);
  EXPECT_EQ(config.StoredOptions(), "/M /X");
}

}  // namespace
}  // namespace planix
