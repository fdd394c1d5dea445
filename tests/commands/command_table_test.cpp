/*
 * Guards the command table from both ends. The compiler proves that the row at index i carries
 * number i + 1, while the run-time tests check flags and texts by row group and then look up the
 * item numbers found in the two menu text files.
 */
#include "commands/command_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>


namespace planix {
namespace {

constexpr bool RowsInNumberOrder() {
  for (int i = 0; i < kMenuCommandCount; ++i) {
    if (kMenuCommands[static_cast<size_t>(i)].number != i + 1) return false;
  }
  return true;
}
static_assert(RowsInNumberOrder(), "row N of the command table is command N");

TEST(CommandTable, RowsOfTheMenuSystemAreBuiltAndTitlesHaveText) {
  for (const CommandRow& row : kMenuCommands) {
    SCOPED_TRACE(row.number);
    const bool menus = row.group == CommandGroup::kMenuTitle ||
                       row.group == CommandGroup::kMenuReturn || row.group == CommandGroup::kNone;
    if (menus) EXPECT_TRUE(row.built);
    if (row.group == CommandGroup::kMenuTitle) EXPECT_FALSE(row.what.empty());
    if (row.group != CommandGroup::kNone) EXPECT_FALSE(row.what.empty());
  }
}

// Every item number the shipped menu trees use has a row.
TEST(CommandTable, EveryNumberTheMenuFilesUseIsInTheTable) {
  for (const char* name : {"PLANIX.mnu.txt", "PLANIX.mn2.txt"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(PLANIX_SOURCE_DIR) + "/data/menu/" + name);
    ASSERT_TRUE(in) << name;
    const std::regex menu_line(R"(^menu\s+\d+\s+[^:]*:(.*)$)");
    // The optional part after a slash is consumed up to the next comma, so digits inside it are
    // not taken for further item numbers.
    const std::regex entry(R"((-?\d+)(/[^,]*)?)");
    std::string line;
    int entries = 0;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_match(line, m, menu_line)) continue;
      const std::string list = m[1].str().substr(0, m[1].str().find(';'));
      for (std::sregex_iterator it(list.begin(), list.end(), entry), end; it != end; ++it) {
        // The sign is dropped before the lookup: an entry of -12 needs row 12.
        const int number = std::abs(std::stoi((*it)[1].str()));
        ++entries;
        EXPECT_NE(MenuCommandRow(number), nullptr) << "item " << number;
      }
    }
    // Without a minimum, a menu file whose lines stopped matching would pass with nothing checked.
    EXPECT_GT(entries, 100);
  }
}

}  // namespace
}  // namespace planix
