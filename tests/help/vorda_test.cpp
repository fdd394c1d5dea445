// Runs the real vorda binary through the headless harness.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "help/help_source.h"
#include "help_testlib.h"
#include "platform/cp437.h"

// POSIX leaves this declaration to the program. It hands the test's own environment on to vorda.
extern char** environ;

namespace planix {
namespace {

using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::TextAt;

struct Result {
  // Stays -1 when vorda cannot be started or is ended by a signal, so that no expected status
  // matches.
  int status = -1;
  std::vector<std::string> screen;
  std::string dump;
};

// A last row without a newline still counts, and a newline at the very end adds no empty row.
std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    rows.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return rows;
}

Result RunVorda(std::vector<std::string> args) {
  ScratchDir out;
  std::string screen = out.path() + "/screen.txt";
  // The program path has to come first as argv[0], then the harness options, then the caller's
  // arguments.
  args.insert(args.begin(),
              {std::string(PLANIX_BUILD_DIR) + "/vorda", "--headless", "--screen=" + screen});
  // These pointers reach into the strings of args, so args must not change from here until vorda
  // is started.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Result result;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return result;
  int wait_status = 0;
  // waitpid blocks until vorda has ended, so the dump is complete when it is read below.
  if (waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  }
  result.dump = ReadFileBytes(screen);
  result.screen = Rows(result.dump);
  return result;
}

TEST(Vorda, RefusesToRunAlone) {
  Result r = RunVorda({});
  EXPECT_EQ(r.status, 1);
  ASSERT_GE(r.screen.size(), 2u);
  EXPECT_EQ(TextAt(r.screen, 1, 2, 19), "Child Process Only!");
}

// The keys of the acceptance check on a small file, against a golden screen.
TEST(Vorda, ShowsTheSecondTopic) {
  ScratchDir dir;
  dir.Write("PLANIX.hlp", CodeHelpFile({{"ABOUT", {"First topic."}},
                                        {"SAVE",
                                         {"Saving a worksheet", "", "\xC4\xC4 /FS saves \xC4\xC4",
                                          "  line four", "line five"}},
                                        {"SORT", {"Sorting."}}}));
  // Down selects SAVE, Enter gives its text the focus, and the second Down scrolls one line, so
  // the empty second line is on top.
  Result r = RunVorda({"--keys={Down}{Enter}{Down}", "/D=" + dir.path(), "/F=PLANIX.hlp"});
  EXPECT_EQ(r.status, 3);
  const std::string golden = std::string(PLANIX_SOURCE_DIR) + "/tests/help/golden/second_topic.txt";
  // With the variable set, the golden file is rewritten from this run and the comparison below
  // then holds by itself. Without it, a missing golden file reads as empty and the comparison
  // fails.
  if (std::getenv("PLANIX_UPDATE_GOLDEN") != nullptr) {
    std::FILE* f = std::fopen(golden.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(r.dump.data(), 1, r.dump.size(), f);
    std::fclose(f);
  }
  EXPECT_EQ(r.dump, ReadFileBytes(golden));
}

// The help file the build ships, opened the way planix opens it.
TEST(Vorda, ShowsTheShippedHelp) {
  // The sources in the order the build takes them: their names sorted.
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PLANIX_SOURCE_DIR) + "/data/help")) {
    if (entry.path().extension() == ".txt") names.push_back(entry.path().string());
  }
  // directory_iterator gives no fixed order, and the order of the sources decides which topic
  // comes second.
  std::sort(names.begin(), names.end());
  std::vector<HelpSourceFile> sources;
  for (const std::string& name : names) sources.push_back({name, ReadFileBytes(name)});
  HelpBuild build = BuildHelpFile(sources);
  ASSERT_TRUE(build.errors.empty());
  // The last loop reads topics[1].
  ASSERT_GE(build.topics.size(), 2u);
  Result r = RunVorda({"--keys={Down}{Enter}{Down}", "/Q",
                       "/D=" + std::string(PLANIX_BUILD_DIR) + "/", "/F=PLANIX.hlp"});
  EXPECT_EQ(r.status, 3);
  ASSERT_EQ(r.screen.size(), 25u);
  EXPECT_EQ(TextAt(r.screen, 1, 1, 9), "┌── TOPIC");
  EXPECT_EQ(TextAt(r.screen, 20, 1, 8), "┬── HELP");
  // The list has 21 rows, 2 to 22. The end entry follows the last topic, hence the + 1.
  const size_t shown = std::min<size_t>(build.topics.size() + 1, 21);
  for (size_t i = 0; i < shown; ++i) {
    std::string name =
        Cp437ToUtf8(i < build.topics.size() ? build.topics[i].name : kHelpEndEntryName);
    EXPECT_EQ(TextAt(r.screen, 3, static_cast<int>(i) + 2, static_cast<int>(name.size())), name);
  }
  // The second topic, scrolled down by one line.
  const std::vector<std::string>& lines = build.topics[1].lines;
  for (size_t i = 1; i < lines.size() && i <= 21; ++i) {
    // Cut to the window's 58 cells while one byte is still one character; after the conversion a
    // cut could split a character.
    std::string line = Cp437ToUtf8(lines[i].substr(0, 58));
    EXPECT_EQ(TextAt(r.screen, 22, static_cast<int>(i) + 1, static_cast<int>(line.size())), line);
  }
}

TEST(Vorda, UnreadableFile) {
  ScratchDir dir;
  // Without keys the run ends while the message waits; a key ends it with 1.
  for (bool key : {false, true}) {
    SCOPED_TRACE(key);
    std::vector<std::string> args = {"/D=" + dir.path(), "/F=MISSING.HLP"};
    // Goes in front, next to the other harness options and before the DOS-style ones.
    if (key) args.insert(args.begin(), "--keys=x");
    Result r = RunVorda(args);
    EXPECT_EQ(r.status, key ? 1 : 3);
    ASSERT_EQ(r.screen.size(), 25u);
    EXPECT_EQ(TextAt(r.screen, 30, 18, 16), "Unable to Read> ");
  }
}

}  // namespace
}  // namespace planix
