#include "shell/command_groups.h"

#include <gtest/gtest.h>

#include <set>

namespace planix {
namespace {

// Each group's binding table holds exactly the rows the command table
// marks as built for it, so "Not available yet" is never shown for a built
// routine and no routine hides behind a row that says it is missing.
TEST(CommandGroups, EachGroupBindsExactlyItsBuiltRows) {
  std::set<int> everywhere;
  for (CommandGroup group : kBoundGroups) {
    SCOPED_TRACE(static_cast<int>(group));
    std::set<int> bound;
    for (const CommandBinding& binding : AllGroupBindings(group)) {
      EXPECT_TRUE(bound.insert(binding.number).second) << "bound twice: " << binding.number;
      EXPECT_TRUE(everywhere.insert(binding.number).second) << "in two groups: " << binding.number;
      EXPECT_NE(binding.routine, nullptr) << binding.number;
    }
    std::set<int> listed;
    for (const CommandRow& row : kMenuCommands) {
      if (row.group == group && row.built) listed.insert(row.number);
    }
    EXPECT_EQ(bound, listed);
  }
}

}  // namespace
}  // namespace planix
