/*
 * Checks the table of named graphs, whose positions count from 1, with 0 meaning not found. Create
 * brings a name into its stored form first, so lookup, replacement and refusal all work on the
 * trimmed, upper-case name. Delete moves later graphs down and corrects the overlay number the
 * caller passes in.
 */
#include "graph/named_graphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace planix {
namespace {

// The title marks the settings, so a test can tell whose settings a position holds.
GraphSettings WithTitle(std::string_view title) {
  GraphSettings g;
  g.SetTitle(0, title);
  return g;
}

std::vector<std::string> Names(const NamedGraphTable& table) {
  std::vector<std::string> names;
  for (const NamedGraph& g : table.graphs()) names.push_back(g.name);
  return names;
}

NamedGraphTable FiveGraphs() {
  NamedGraphTable table;
  for (std::string_view name : {"ONE", "TWO", "THREE", "FOUR", "FIVE"}) {
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(table.Create(name, WithTitle(name)), CreateOutcome::kAdded);
  }
  return table;
}

TEST(NamedGraphTable, CreateUnderAnExistingNameReplacesInPlace) {
  NamedGraphTable table = FiveGraphs();
  EXPECT_EQ(table.Create(" three ", WithTitle("new")), CreateOutcome::kReplaced);
  EXPECT_EQ(Names(table), (std::vector<std::string>{"ONE", "TWO", "THREE", "FOUR", "FIVE"}));
  EXPECT_EQ(table.at(3).settings.Title(0), "new");
  EXPECT_EQ(table.Find("three"), 3);
  EXPECT_EQ(table.Find("SIX"), 0);
}

TEST(NamedGraphTable, MainAndEmptyNamesAreRefusedAndLongNamesCut) {
  NamedGraphTable table;
  EXPECT_EQ(table.Create("main", GraphSettings()), CreateOutcome::kRefused);
  EXPECT_EQ(table.Create("   ", GraphSettings()), CreateOutcome::kRefused);
  // A control character makes the whole name refused; it is not stripped.
  EXPECT_EQ(table.Create("a\x01", GraphSettings()), CreateOutcome::kRefused);
  EXPECT_EQ(table.Find("MAIN"), 0);
  EXPECT_EQ(table.Create("averyverylongname", GraphSettings()), CreateOutcome::kAdded);
  // The 17 letters are cut to 12.
  EXPECT_EQ(Names(table), std::vector<std::string>{"AVERYVERYLON"});
}

TEST(NamedGraphTable, TheFiftyFirstGraphIsRefused) {
  NamedGraphTable table;
  for (int i = 0; i < NamedGraphTable::kMaxGraphs; ++i) {
    ASSERT_EQ(table.Create("G" + std::to_string(i), GraphSettings()), CreateOutcome::kAdded);
  }
  EXPECT_EQ(table.Create("ONEMORE", GraphSettings()), CreateOutcome::kFull);
  EXPECT_EQ(table.count(), 50);
  // Replacing still works when the table is full.
  EXPECT_EQ(table.Create("G7", WithTitle("x")), CreateOutcome::kReplaced);
}

// The low bits of an overlay hold a graph's position, 0 for none, and 0x80 is the split bit.
struct DeleteCase {
  int overlay_before;
  int overlay_after;
};

TEST(NamedGraphTable, DeletingTheThirdOfFiveClosesTheGapAndFixesTheOverlay) {
  // Graph 3 is deleted: an overlay on it goes, one on a later graph moves
  // down with it (the split bit kept), one on an earlier graph stays.
  const std::vector<DeleteCase> cases = {{0, 0},      {3, 0},      {0x83, 0}, {2, 2},
                                         {0x82, 0x82}, {4, 3},      {0x85, 0x84}};
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.overlay_before);
    NamedGraphTable table = FiveGraphs();
    int overlay = c.overlay_before;
    // Rewrites overlay in place: 0x85 becomes 0x84, while 0x83 becomes 0 and loses its split bit
    // too.
    table.Delete(3, overlay);
    EXPECT_EQ(Names(table), (std::vector<std::string>{"ONE", "TWO", "FOUR", "FIVE"}));
    // The settings must move down together with the name.
    EXPECT_EQ(table.at(3).settings.Title(0), "FOUR");
    EXPECT_EQ(overlay, c.overlay_after);
  }
}

}  // namespace
}  // namespace planix
