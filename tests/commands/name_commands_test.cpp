/*
 * Runs the range name commands against a name table tied to the store's range registry: creating,
 * deleting, resetting, writing the names into the sheet as a table and building names from such a
 * table. The prompts are answered from lists in the scripted dialogue, where an empty optional
 * stands for ESC, and the questions asked are recorded in order. Tests then compare the questions,
 * the names and ranges in the table, and the labels in the sheet. Cells are given as column and
 * row from zero, so Span(0, 0, 1, 4) is A1..B5.
 */
#include "commands/name_commands.h"

#include "command_fixture.h"
#include "commands/range_names.h"

namespace planix {
namespace {

struct NameCommandFixture : CommandFixture {
  NameCommandFixture() {
    // The table has to be known in two places: the engine needs it through its settings and hooks,
    // and the commands find it through context.names.
    ConnectRangeNames(table, engine.settings().names, context.hooks);
    context.names = &table;
  }

  void Name(std::string_view name, RangeRef range) {
    // Create returns the entry's number, which SetRange needs. Going straight to the table skips
    // the prompts, so the recorded questions hold only what the tested command asks.
    table.SetRange(table.Create(name).number, range);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const NamedRange& entry : table.Entries()) out.push_back(entry.name);
    return out;
  }
  // A label's text without its prefix ("<none>" when the cell has no label).
  std::string LabelAt(CellRef cell) {
    // The text comes back with its prefix character, which is why expected values are written like
    // 'ONE. Record 0 means there is no cell at all.
    const BlockHandle record = store.FindCell(cell);
    if (record == 0 || store.KindOfRecord(record) != CellKind::kLabel) return "<none>";
    return std::string(store.LabelText(record));
  }

  // Members are built after the base class and before the constructor's body, so the store is
  // ready for this one and the constructor can already connect it.
  RangeNameTable table{store.range_registry()};
};

TEST_F(NameCommandFixture, CreateAsksTheNameThenTheRange) {
  dialogue.texts = {"sales"};
  dialogue.ranges = {Span(0, 0, 1, 4)};
  CreateNameCommand(context);
  EXPECT_EQ(dialogue.asked,
            (std::vector<std::string>{"CREATE: Range name is (11 chars max) ?  Press ESC for List ",
                                      "RANGE for [ SALES ] is "}));
  EXPECT_EQ(dialogue.max_lengths[0], 11);
  EXPECT_EQ(table.RangeOf("SALES"), Span(0, 0, 1, 4));

  // Creating it again redefines it.
  dialogue.asked.clear();
  // Blanks around the name are dropped and letters are upper-cased, so this is SALES again and the
  // table still has one entry.
  dialogue.texts = {" Sales "};
  dialogue.ranges = {Span(2, 2, 2, 2)};
  CreateNameCommand(context);
  EXPECT_EQ(table.size(), 1);
  EXPECT_EQ(table.RangeOf("SALES"), Span(2, 2, 2, 2));
}

TEST_F(NameCommandFixture, TwelveCharactersAreCutToEleven) {
  // The dialogue hands over all twelve characters in spite of the limit given with the prompt, so
  // the command has to cut the name itself.
  dialogue.texts = {"abcdefghijkl"};
  dialogue.ranges = {Span(0, 0, 0, 0)};
  CreateNameCommand(context);
  EXPECT_EQ(Names(), std::vector<std::string>{"ABCDEFGHIJK"});
  EXPECT_EQ(dialogue.asked.back(), "RANGE for [ ABCDEFGHIJK ] is ");
}

TEST_F(NameCommandFixture, EscAtTheRangeLeavesTheTableAsItWas) {
  Name("KEEP", Span(1, 1, 1, 1));
  // The first call takes "new" and the second "keep", each followed by ESC at the range. A new
  // name must not stay behind without a range, and an existing one must keep the range it had.
  dialogue.texts = {"new", "keep"};
  dialogue.ranges = {std::nullopt, std::nullopt};
  CreateNameCommand(context);
  EXPECT_EQ(Names(), std::vector<std::string>{"KEEP"});
  CreateNameCommand(context);
  EXPECT_EQ(table.RangeOf("KEEP"), Span(1, 1, 1, 1));
}

TEST_F(NameCommandFixture, EscAtTheNameShowsThePickList) {
  Name("SALES", Span(0, 0, 1, 4));
  Name("COST", Span(2, 2, 2, 2));
  dialogue.texts = {std::nullopt};  // ESC
  // The list is in name order, not in order of creation, so COST is item 1 and SALES item 2.
  dialogue.picks = {2};             // SALES
  dialogue.ranges = {Span(3, 3, 4, 4)};
  CreateNameCommand(context);
  EXPECT_EQ(dialogue.asked[1], " CREATE: Select Range Name ");
  EXPECT_EQ(dialogue.pick_items,
            (std::vector<std::string>{"COST        : C3", "SALES       : A1..B5"}));
  EXPECT_EQ(dialogue.asked[2], "RANGE for [ SALES ] is ");
  EXPECT_EQ(table.RangeOf("SALES"), Span(3, 3, 4, 4));

  // ESC in the list ends the command.
  dialogue.asked.clear();
  // No pick is left for the list, which counts as ESC there. The two questions are the name prompt
  // and the list, with no prompt for a range.
  dialogue.texts = {std::nullopt};
  CreateNameCommand(context);
  EXPECT_EQ(dialogue.asked.size(), 2u);
}

TEST_F(NameCommandFixture, EscWithNoNamesEnds) {
  dialogue.texts = {std::nullopt};
  CreateNameCommand(context);
  dialogue.texts = {std::nullopt};
  DeleteNameCommand(context);
  EXPECT_EQ(dialogue.asked.size(), 2u);  // only the two name prompts
  EXPECT_TRUE(table.empty());
}

TEST_F(NameCommandFixture, The253rdNameIsRefused) {
  for (int i = 0; i < kMaxRangeNames; ++i) Name("N" + std::to_string(i), Span(0, i, 0, i));
  dialogue.texts = {"extra"};
  dialogue.ranges = {Span(0, 0, 0, 0)};
  CreateNameCommand(context);
  EXPECT_EQ(dialogue.errors, std::vector<std::string>{"Max Names Exceeded"});
  // A full table is reported before the first question, so the scripted name and range are not
  // used.
  EXPECT_TRUE(dialogue.asked.empty());
  EXPECT_EQ(table.size(), kMaxRangeNames);
  EXPECT_EQ(table.Find("EXTRA"), 0);
}

TEST_F(NameCommandFixture, DeleteByNameOrFromTheList) {
  Name("ALPHA", Span(0, 0, 0, 0));
  Name("BETA", Span(1, 1, 1, 1));
  Name("GAMMA", Span(2, 2, 2, 2));
  dialogue.texts = {"beta"};
  DeleteNameCommand(context);
  EXPECT_EQ(dialogue.asked[0], "DELETE: Range name is (11 chars max) ?  Press ESC for List ");
  EXPECT_EQ(Names(), (std::vector<std::string>{"ALPHA", "GAMMA"}));

  dialogue.texts = {std::nullopt};
  // With BETA gone the list holds ALPHA and GAMMA, so item 1 is ALPHA. GAMMA's range is checked
  // afterwards because the entries ahead of it have been removed.
  dialogue.picks = {1};
  DeleteNameCommand(context);
  EXPECT_EQ(dialogue.asked.back(), " DELETE: Select Range Name ");
  EXPECT_EQ(Names(), std::vector<std::string>{"GAMMA"});
  EXPECT_EQ(table.RangeOf("GAMMA"), Span(2, 2, 2, 2));

  dialogue.texts = {"nosuch"};
  DeleteNameCommand(context);
  EXPECT_EQ(Names(), std::vector<std::string>{"GAMMA"});
}

TEST_F(NameCommandFixture, ResetRemovesEveryName) {
  Name("ALPHA", Span(0, 0, 0, 0));
  Name("BETA", Span(1, 1, 1, 1));
  dialogue.choices = {3};
  RangeNameCommand(context);
  EXPECT_EQ(dialogue.asked[0], "Create Delete Reset Table Build ");
  EXPECT_TRUE(table.empty());
}

TEST_F(NameCommandFixture, TableWritesNamesAndAddresses) {
  Name("SALES", Span(0, 0, 1, 4));
  Name("ONE", Span(3, 6, 3, 6));
  Name("NONE", RangeRef::None());
  Label(At(5, 3), "old");
  // Names go down column E from row 3 and addresses beside them in F. A name without a range gets
  // an empty label, and the old label in F4 is overwritten with the address of ONE.
  dialogue.ranges = {Span(4, 2, 4, 2)};  // E3
  NameTableCommand(context);
  EXPECT_EQ(dialogue.asked[0], "Indicate Table Position : ");
  const struct {
    CellRef cell;
    std::string_view label;
  } cells[] = {
      {At(4, 2), "'NONE"},  {At(5, 2), "'"},
      {At(4, 3), "'ONE"},   {At(5, 3), "'D7"},  // one cell: no ".."
      {At(4, 4), "'SALES"}, {At(5, 4), "'A1..B5"},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(std::string(c.label));
    EXPECT_EQ(LabelAt(c.cell), c.label);
  }
  EXPECT_EQ(LabelAt(At(4, 5)), "<none>");
  EXPECT_TRUE(dialogue.errors.empty());
}

TEST_F(NameCommandFixture, TableStopsAtTheSheetsEdgeAndAtAFailedStore) {
  Name("A", Span(0, 0, 0, 0));
  Name("B", Span(1, 1, 1, 1));
  // IV8192 is the last cell of the sheet, so there is room for the first name only: its address
  // would need another column and B another row.
  dialogue.ranges = {Span(255, 8191, 255, 8191)};
  NameTableCommand(context);
  EXPECT_EQ(LabelAt(At(255, 8191)), "'A");  // no second column, no second row

  // Under global protection a protected cell stops the table there.
  Label(At(0, 21), "locked", 0x80);
  store.set_protection(true);
  dialogue.ranges = {Span(0, 20, 0, 20)};
  NameTableCommand(context);
  EXPECT_EQ(LabelAt(At(0, 20)), "'A");
  EXPECT_EQ(LabelAt(At(1, 20)), "'A1");
  EXPECT_EQ(LabelAt(At(0, 21)), "'locked");
  EXPECT_EQ(LabelAt(At(1, 21)), "<none>");
  EXPECT_EQ(dialogue.errors, std::vector<std::string>{"Protected Cell"});
  // The failure is shown in the dialogue and must not stay pending in the error state.
  EXPECT_FALSE(errors.error());
}

TEST_F(NameCommandFixture, BuildReadsATableBack) {
  Name("SALES", Span(0, 0, 1, 4));
  Name("ONE", Span(3, 6, 3, 6));
  Name("WIDE", Span(0, 100, 255, 8191));
  dialogue.ranges = {Span(6, 0, 6, 0)};
  NameTableCommand(context);
  // A copy, because Reset empties the table before the names are read back.
  const std::vector<NamedRange> before = table.Entries();
  table.Reset();
  dialogue.ranges = {Span(6, 0, 7, 2)};  // G1..H3
  BuildNamesCommand(context);
  EXPECT_EQ(dialogue.asked.back(), "Enter range to build: ");
  ASSERT_EQ(table.size(), static_cast<int>(before.size()));
  for (int i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table.Entry(i + 1).name, before[static_cast<size_t>(i)].name);
    EXPECT_EQ(table.Entry(i + 1).range, before[static_cast<size_t>(i)].range);
  }
}

TEST_F(NameCommandFixture, BuildRows) {
  // The left column holds the name and the right one the address, in either case of letters. Of
  // the six rows only the first two give names; the others lack a usable name or address.
  Label(At(0, 0), "'sales");
  Label(At(1, 0), "'b2..c3");
  Label(At(0, 1), "'twelve chars");   // cut to 11: "TWELVE CHAR"
  Formula(At(1, 1), "+\"D\"&\"4\"");  // a text formula's string
  Label(At(0, 2), "'bad");
  Label(At(1, 2), "'not an address");
  Label(At(1, 3), "'A1");  // no name: skipped
  Number(At(0, 4), 12);    // a number is no name
  Label(At(1, 4), "'A1");
  Label(At(0, 5), "'control\x01");
  Label(At(1, 5), "'A1");
  dialogue.ranges = {Span(0, 0, 1, 5)};
  BuildNamesCommand(context);
  EXPECT_EQ(Names(), (std::vector<std::string>{"SALES", "TWELVE CHAR"}));
  EXPECT_EQ(table.RangeOf("SALES"), Span(1, 1, 2, 2));
  EXPECT_EQ(table.RangeOf("TWELVE CHAR"), Span(3, 3, 3, 3));
}

TEST_F(NameCommandFixture, BuildStopsAt252Names) {
  // Fills 251 of the 252 places. Redefining N5 takes no new place, LAST takes the final one, and
  // TOOMANY ends the command with a single message, so LATER is not tried.
  for (int i = 0; i < kMaxRangeNames - 1; ++i) Name("N" + std::to_string(i), Span(0, 0, 0, 0));
  Label(At(0, 0), "'N5");  // exists: redefined
  Label(At(1, 0), "'C3");
  Label(At(0, 1), "'LAST");
  Label(At(1, 1), "'C4");
  Label(At(0, 2), "'TOOMANY");
  Label(At(1, 2), "'C5");
  Label(At(0, 3), "'LATER");
  Label(At(1, 3), "'C6");
  dialogue.ranges = {Span(0, 0, 1, 3)};
  BuildNamesCommand(context);
  EXPECT_EQ(table.size(), kMaxRangeNames);
  EXPECT_EQ(table.RangeOf("N5"), Span(2, 2, 2, 2));
  EXPECT_EQ(table.RangeOf("LAST"), Span(2, 3, 2, 3));
  EXPECT_EQ(table.Find("TOOMANY"), 0);
  EXPECT_EQ(table.Find("LATER"), 0);
  EXPECT_EQ(dialogue.errors, std::vector<std::string>{"Max Names Exceeded"});
}

TEST_F(NameCommandFixture, MenuItemsAndBindings) {
  dialogue.choices = {1};
  dialogue.texts = {"x"};
  dialogue.ranges = {Span(0, 0, 0, 0)};
  RangeNameCommand(context);
  EXPECT_EQ(Names(), std::vector<std::string>{"X"});
  dialogue.choices = {};  // ESC in the menu
  RangeNameCommand(context);
  EXPECT_EQ(Names(), std::vector<std::string>{"X"});

  // For number 27 the routine is compared too, so a binding to some other command fails; for 22 it
  // is enough that the number is present.
  bool audit = false, names = false;
  for (const CommandBinding& b : NameAuditCommandBindings()) {
    audit = audit || b.number == 22;
    names = names || (b.number == 27 && b.routine == RangeNameCommand);
  }
  EXPECT_TRUE(audit && names);

  // Without a table the commands end at once.
  context.names = nullptr;
  dialogue.asked.clear();
  for (CommandRoutine r : {CreateNameCommand, DeleteNameCommand, NameTableCommand,
                           BuildNamesCommand, ResetNamesCommand}) {
    r(context);
  }
  EXPECT_TRUE(dialogue.asked.empty());
}

}  // namespace
}  // namespace planix
