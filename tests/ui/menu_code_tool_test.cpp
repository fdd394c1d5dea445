// tools/menucode, the build step that codes the readable menu trees.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "screen_fixture.h"
#include "ui/menu_file.h"
#include "ui/menu_file_format.h"

namespace planix {
namespace {

// A small whole tree: item n is "In"; menu 1 opens seven menus (through
// numbers without a routine) that hold the other commands, 20 to a menu.
std::string Source(const std::function<std::string(int)>& name = nullptr) {
  // The optional `name` callback supplies the item names, so a test can spoil one item and leave
  // the rest of the tree valid.
  std::string text = "# a test tree\n";
  for (int n = 1; n <= 160; ++n) {
    text += std::to_string(n) + " " + (name ? name(n) : "I" + std::to_string(n)) + " | Item " +
            std::to_string(n) + "\n";
  }
  // Index 0 is an empty placeholder for the main menu, whose line is written separately below.
  // Index m therefore becomes menu number m + 1.
  std::vector<std::vector<int>> menus(1);
  const int openers[] = {12, 15, 17, 20, 23, 29, 38, 58, 63};
  for (int n = 1; n <= 160; ++n) {
    // Numbers without a routine aren't commands, so they are left out of the lists; the ones in
    // `openers` serve as the main menu's words instead.
    if (!menu_format::HasRoutine(n)) continue;
    // The size() == 1 test opens the first real menu, since the placeholder must stay empty. After
    // that a new menu begins whenever the last one holds 20 commands.
    if (menus.back().size() == 20 || menus.size() == 1) menus.emplace_back();
    menus.back().push_back(n);
  }
  text += "menu 1 main:";
  for (size_t m = 1; m < menus.size(); ++m) {
    // Menus are referred to by name here: index 1 gives "12/m2", which the tool has to resolve to
    // the number 2.
    text += (m > 1 ? ", " : " ") + std::to_string(openers[m - 1]) + "/m" + std::to_string(m + 1);
  }
  text += "\n";
  for (size_t m = 1; m < menus.size(); ++m) {
    text += "menu " + std::to_string(m + 1) + " m" + std::to_string(m + 1) + ":";
    for (size_t i = 0; i < menus[m].size(); ++i) {
      text += (i > 0 ? ", " : " ") + std::to_string(menus[m][i]);
    }
    text += "\n";
  }
  return text;
}

class MenuCodeToolTest : public ::testing::Test {
 protected:
  MenuCodeToolTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "planix-menucode-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~MenuCodeToolTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The tool's exit status on `source`.
  int Code(const std::string& source) {
    // The temporary stream is closed at the end of the statement, so the source is complete on
    // disk before the tool starts.
    std::ofstream(dir_ + "/menu.txt", std::ios::binary) << source;
    // Any output of an earlier call is deleted first, so a file found afterwards must come from
    // this run.
    std::filesystem::remove(Output());
    const std::string command = std::string(PLANIX_BUILD_DIR) + "/tools/menucode/menucode " + dir_ +
                                "/menu.txt " + Output() + " 2>/dev/null";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked; -1 marks a
    // run that didn't exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const { return dir_ + "/PLANIX.mnu"; }

  std::string dir_;
};

TEST_F(MenuCodeToolTest, CodesAWholeTree) {
  ASSERT_EQ(Code(Source()), 0);
  // The output is read back with the program's own decoder, which shows that tool and reader agree
  // on the format.
  MenuFile file = DecodeMenuFile(ReadTextFile(Output()));
  ASSERT_EQ(file.ItemCount(), 160);
  EXPECT_EQ(file.Item(160)->name, "I160");
  EXPECT_EQ(file.Item(7)->description, "Item 7");
  ASSERT_EQ(file.LineCount(), 9);
  EXPECT_EQ(file.Line(1)->text, "12/2,15/3,17/4,20/5,23/6,29/7,38/8,58/9");
}

TEST_F(MenuCodeToolTest, RefusesWhatTheReaderCouldNotTakeBack) {
  // Each case changes item 5 alone. A coded CR or LF would split its line and a coded 1Ah would
  // end the file for the reader; a name starting with "!" would end the item section early.
  const std::pair<const char*, std::string> cases[] = {
      // Code page 437 bytes 8Dh, 8Ah and 9Ah code to CR, LF and 1Ah.
      {"coded CR",
       Source([](int n) { return n == 5 ? std::string("Bì") : "I" + std::to_string(n); })},
      {"coded LF",
       Source([](int n) { return n == 5 ? std::string("Bè") : "I" + std::to_string(n); })},
      {"coded EOF",
       Source([](int n) { return n == 5 ? std::string("BÜ") : "I" + std::to_string(n); })},
      {"not CP437",
       Source([](int n) { return n == 5 ? std::string("B€") : "I" + std::to_string(n); })},
      {"section end",
       Source([](int n) { return n == 5 ? std::string("!B") : "I" + std::to_string(n); })},
      {"long name",
       Source([](int n) { return n == 5 ? std::string(17, 'x') : "I" + std::to_string(n); })},
  };
  for (const auto& [what, source] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Code(source), 1);
    // A refusal must leave no output behind, so a failed build step can't pass on a half-written
    // menu file.
    EXPECT_FALSE(std::filesystem::exists(Output()));
  }
}

TEST_F(MenuCodeToolTest, RefusesATreeThatIsNotWhole) {
  // Changes the first occurrence only. The check reports the missing text if the generated source
  // no longer contains what a case wants to replace.
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string good = Source();
  // " 1, 2," first occurs at the start of menu 2, the list of the first 20 commands. Dropping 1
  // there leaves that command in no menu, and adding five more words makes 25, one over the 24 a
  // menu may hold. Menu 10 continues the numbering after menu 9, but no word opens it.
  const std::pair<const char*, std::string> cases[] = {
      {"a command left out", replace(good, " 1, 2,", " 2,")},
      {"unknown menu", replace(good, "12/m2", "12/nowhere")},
      {"no such item", replace(good, " 1, 2,", " 1, 2, 161,")},
      {"items out of order", replace(good, "\n7 I7 |", "\n8 I7 |")},
      {"menu not reached", good + "menu 10 orphan: 1\n"},
      {"25 words", replace(good, " 1, 2,", " 1, 2, 1, 1, 1, 1, 1,")},
      {"a missing item", replace(good, "160 I160 | Item 160\n", "")},
  };
  for (const auto& [what, source] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Code(source), 1);
  }
}

}  // namespace
}  // namespace planix
