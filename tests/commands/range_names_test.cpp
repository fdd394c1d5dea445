/*
 * Checks a table of names for cell ranges, from the cleaning of typed text to the use of names in
 * formulas, prompts and the goto command. Cleaned names are kept sorted, so an entry's number is
 * its current place in byte order and shifts when entries come or go. The table hands its ranges
 * to the store's range registry, through which inserting and deleting rows or columns changes them
 * in place. The engine and the prompts reach the same table through the hooks that
 * ConnectRangeNames fills, so these tests look at one table from several sides.
 */
#include "commands/range_names.h"

#include <algorithm>
#include <random>

#include "command_fixture.h"
#include "commands/goto_command.h"
#include "commands/insert_delete.h"

namespace planix {
namespace {

// The table is a member and the store belongs to the base class, so the store and its registry
// exist before the table is built and outlive it. The constructor body runs after both and can
// hand the table to the hooks.
struct NamesFixture : CommandFixture {
  NamesFixture() {
    ConnectRangeNames(table, engine.settings().names, context.hooks);
    context.names = &table;
  }

  // Creates a name with a range; the entry number.
  int Name(std::string_view name, RangeRef range) {
    // Entry numbers start at 1, and 0 means that no entry was made. The number returned holds only
    // until the next change: after SALES, adding NONE puts NONE at 1 and moves SALES to 2.
    const RangeNameTable::AddResult added = table.Create(name);
    EXPECT_NE(added.number, 0) << name;
    table.SetRange(added.number, range);
    return added.number;
  }
  std::string Rendered(std::string_view text) {
    const CompileResult compiled = engine.Compile(text);
    EXPECT_TRUE(compiled.ok()) << text;
    return engine.Render(compiled.code);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const NamedRange& entry : table.Entries()) out.push_back(entry.name);
    return out;
  }

  RangeNameTable table{store.range_registry()};
};

TEST_F(NamesFixture, NamesAreCleanedOnTheWayIn) {
  const struct {
    std::string_view typed;
    std::string_view stored;  // "" = refused
  } cases[] = {
      {"sales", "SALES"},
      {"  Sales  ", "SALES"},
      {"abcdefghijkl", "ABCDEFGHIJK"},  // 12 characters: cut to 11
      {"abcdefghij  k", "ABCDEFGHIJ"},  // the cut leaves a blank at the end
      {"\\a", "\\A"},
      {"my name", "MY NAME"},
      {"", ""},
      {"     ", ""},
      {"bad\x1bname", ""},  // control bytes never become names
      {"tab\tname", ""},
      {"del\x7f", ""},
      {"g!xyz", ""},  // a worksheet file keeps its settings under "G!"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    // The cut to 11 comes before the trailing blanks are dropped. "abcdefghij  k" is first cut to
    // ten letters and a blank, then loses the blank; in the other order the blank would stay in
    // the stored name.
    EXPECT_EQ(RangeNameTable::CleanName(c.typed), c.stored);
  }
}

TEST_F(NamesFixture, KeptSortedByBytesAndFoundByBinarySearch) {
  std::vector<std::string> names = {"B", "AB", "ABC", "A", "Z1", "Z", "\\0", "\\A", "$X", "ZZZ"};
  // A fixed seed gives the same insertion order on each run, so a failure can be repeated.
  std::mt19937 shuffle(7);
  std::shuffle(names.begin(), names.end(), shuffle);
  for (const std::string& name : names) {
    EXPECT_EQ(table.Create(name).status, RangeNameTable::AddStatus::kAdded) << name;
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());  // "$" < "A" < "AB" < "ABC" < "B" < "Z" ... < "\"
  EXPECT_EQ(Names(), sorted);
  for (int i = 1; i <= table.size(); ++i) {
    // Looking up each stored name must give its own number, which takes the binary search to the
    // first and the last entry as well as those between.
    EXPECT_EQ(table.FindExact(table.Entry(i).name), i);
  }
  // "ab" is cleaned to "AB" before the comparison, so it meets the present entry and the size
  // stays as it was.
  EXPECT_EQ(table.Create("ab").status, RangeNameTable::AddStatus::kExists);
  EXPECT_EQ(table.size(), static_cast<int>(names.size()));
  EXPECT_EQ(table.Find("NOSUCH"), 0);
  // "AA" would sort between "A" and "AB", so this miss ends in the middle of the table and not
  // past its end.
  EXPECT_EQ(table.Find("AA"), 0);
  // Lookups from formulas and prompts skip a leading "$".
  EXPECT_EQ(table.Find("$ab"), table.FindExact("AB"));
}

TEST_F(NamesFixture, MaxNamesAre252) {
  for (int i = 0; i < kMaxRangeNames; ++i) {
    ASSERT_EQ(table.Create("N" + std::to_string(i)).status, RangeNameTable::AddStatus::kAdded);
  }
  EXPECT_TRUE(table.full());
  EXPECT_EQ(table.Create("ONEMORE").status, RangeNameTable::AddStatus::kFull);
  EXPECT_EQ(table.AddFromFile("ONEMORE", Span(0, 0, 0, 0)).status,
            RangeNameTable::AddStatus::kFull);
  // A name already present is reported as such even when the table is full; the test for a
  // duplicate comes before the one for room.
  EXPECT_EQ(table.Create("N7").status, RangeNameTable::AddStatus::kExists);
  EXPECT_EQ(table.size(), kMaxRangeNames);
}

TEST_F(NamesFixture, NamesInFormulas) {
  Number(At(0, 0), 1);
  Number(At(0, 1), 2);
  Number(At(0, 2), 4);
  table.SetRange(table.Create("sales").number, Span(0, 0, 0, 2));
  ASSERT_EQ(Names(), std::vector<std::string>{"SALES"});

  Formula(At(2, 0), "@SUM(SALES)");
  Formula(At(2, 1), "@sum($sales)*2");
  // 1 + 2 + 4 = 7 over A1..A3, and the second formula doubles it to 14. The "$" in front of the
  // name does not change the value but is kept when the formula is rendered.
  EXPECT_EQ(store.ValueAt(At(2, 0)), 7);
  EXPECT_EQ(store.ValueAt(At(2, 1)), 14);
  EXPECT_EQ(Rendered("@sum($sales)*2"), "@SUM($SALES)*2");
  // Names match as a whole: SALE is only the start of the stored name and SALESX runs past it, so
  // neither compiles.
  EXPECT_FALSE(engine.Compile("@SUM(SALE)").ok());
  EXPECT_FALSE(engine.Compile("@SUM(SALESX)").ok());
  EXPECT_FALSE(engine.Compile("+NOSUCH").ok());

  // A name with no range is no reference.
  table.SetRange(table.Create("EMPTY").number, RangeRef::None());
  EXPECT_FALSE(engine.Compile("@SUM(EMPTY)").ok());
}

TEST_F(NamesFixture, ElevenCharacterPrefixIsTheName) {
  Number(At(0, 0), 5);
  Name("ABCDEFGHIJK", Span(0, 0, 0, 0));
  // The formula spells 13 letters, but only the first 11 count, as in a stored name. The rest is
  // dropped, not read as an error, and 5 * 2 gives 10.
  Formula(At(1, 0), "+ABCDEFGHIJKLM*2");
  EXPECT_EQ(store.ValueAt(At(1, 0)), 10);
}

TEST_F(NamesFixture, RenderedBackByExactRangeOnly) {
  Name("SALES", Span(0, 0, 1, 4));   // A1..B5
  Name("TOTAL", Span(0, 0, 0, 0));   // A1
  Name("CORNER", Span(0, 0, 1, 3));  // same first corner as SALES, smaller
  const struct {
    std::string_view text;
    std::string_view shown;
  } cases[] = {
      {"@SUM(A1..B5)", "@SUM(SALES)"},
      {"@SUM(B5..A1)", "@SUM(SALES)"},  // the ordered range is compared
      {"@SUM(A5..B1)", "@SUM(SALES)"},
      {"@SUM(A1..B4)", "@SUM(CORNER)"},
      {"@SUM(A1..B6)", "@SUM(A1..B6)"},  // same first corner, no name
      {"@SUM(A2..B5)", "@SUM(A2..B5)"},  // same last corner, no name
      {"+A1*2", "+TOTAL*2"},
      {"+$A$1", "+$TOTAL"},
      {"+A2", "+A2"},
      {"@SUM(sales)", "@SUM(SALES)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Rendered(c.text), c.shown);
  }
  // The edit line's text keeps addresses.
  const CompileResult compiled = engine.Compile("@SUM(SALES)");
  ASSERT_TRUE(compiled.ok());
  // The same code renders with SALES by default; false as the second argument turns names off and
  // gives the corners.
  EXPECT_EQ(engine.Render(compiled.code, false), "@SUM(A1..B5)");
}

TEST_F(NamesFixture, DeletingOneOfThreeKeepsTheOthers) {
  Name("ALPHA", Span(0, 0, 0, 0));
  Name("BETA", Span(1, 1, 2, 2));
  Name("GAMMA", Span(3, 3, 3, 9));
  // Removing entry 1 moves the later ones up with their ranges, so BETA becomes 1 and GAMMA 2. A
  // number kept from before a removal would point at the wrong name.
  ASSERT_TRUE(table.Remove(1));
  ASSERT_EQ(table.size(), 2);
  EXPECT_EQ(table.Entry(1).name, "BETA");
  EXPECT_EQ(table.Entry(1).range, Span(1, 1, 2, 2));
  EXPECT_EQ(table.Entry(2).name, "GAMMA");
  EXPECT_EQ(table.Entry(2).range, Span(3, 3, 3, 9));
  EXPECT_EQ(table.Find("ALPHA"), 0);
  EXPECT_EQ(table.Find("GAMMA"), 2);
  // Two entries are left, so 3 is just past the end, and 0 is the value a failed lookup gives.
  // Both are refused without a change.
  EXPECT_FALSE(table.Remove(3));
  EXPECT_FALSE(table.Remove(0));
}

// Insert and delete adjust every registered range; the registry walk is
// what they call, so it is driven here directly.
TEST_F(NamesFixture, RangesFollowInsertAndDeleteThroughTheRegistry) {
  Number(At(0, 4), 3);
  Name("SALES", Span(0, 2, 0, 5));  // A3..A6
  Name("START", Span(0, 0, 0, 0));  // A1
  Name("NONE", RangeRef::None());   // skipped by the walk
  int visited = 0;
  // Two rows inserted above row 3: every row from 3 on moves down by 2.
  store.range_registry().ForEach([&](RangeRef& r) {
    ++visited;
    // Rows count from 0, so row 3 of the sheet is 2 here. The reference is to the table's own
    // range: SALES goes from rows 2..5 to 4..7, and START on row 0 stays.
    if (r.first_row >= 2) r.first_row = static_cast<int16_t>(r.first_row + 2);
    if (r.last_row >= 2) r.last_row = static_cast<int16_t>(r.last_row + 2);
  });
  EXPECT_EQ(visited, 2);
  EXPECT_EQ(table.RangeOf("SALES"), Span(0, 4, 0, 7));
  EXPECT_EQ(table.RangeOf("START"), Span(0, 0, 0, 0));
  // Finding a name by its range must follow the change made through the registry, not the corners
  // the range had when it was set.
  EXPECT_EQ(Rendered("@SUM(A5..A8)"), "@SUM(SALES)");

  // Deleting the row of a corner unsets the range; the name stays.
  store.range_registry().ForEach([](RangeRef& r) {
    if (r.first_row == 0 || r.last_row == 0) r = RangeRef::None();
  });
  EXPECT_EQ(table.Find("START"), 3);
  EXPECT_EQ(table.RangeOf("START"), std::nullopt);
  EXPECT_EQ(Rendered("+A1"), "+A1");
  EXPECT_FALSE(engine.Compile("+START").ok());
}

TEST_F(NamesFixture, RangesFollowTheInsertAndDeleteCommands) {
  Number(At(0, 2), 1);
  Number(At(0, 5), 2);
  Name("SALES", Span(0, 2, 0, 5));  // A3..A6
  Name("TOP", Span(0, 0, 0, 0));    // A1
  Formula(At(2, 0), "@SUM(SALES)");
  // Two rows go in at row index 1, so SALES moves from A3..A6 to A5..A8 while TOP, above them,
  // stays.
  ASSERT_FALSE(InsertRows(engine, 1, 2).error);
  EXPECT_EQ(table.RangeOf("SALES"), Span(0, 4, 0, 7));
  EXPECT_EQ(table.RangeOf("TOP"), Span(0, 0, 0, 0));
  ASSERT_FALSE(InsertColumns(engine, 0, 1).error);
  EXPECT_EQ(table.RangeOf("SALES"), Span(1, 4, 1, 7));
  // Takes out just the inserted column and rows. No corner of SALES lies in them, so the range
  // comes back to A3..A6.
  ASSERT_FALSE(DeleteColumns(engine, 0, 1).error);
  ASSERT_FALSE(DeleteRows(engine, 1, 2).error);
  EXPECT_EQ(table.RangeOf("SALES"), Span(0, 2, 0, 5));
  EXPECT_EQ(Rendered("@SUM(A3..A6)"), "@SUM(SALES)");
  // Deleting the row of a corner leaves the name without a range.
  ASSERT_FALSE(DeleteRows(engine, 2, 1).error);
  EXPECT_EQ(table.Find("SALES"), 1);
  EXPECT_EQ(table.RangeOf("SALES"), std::nullopt);
}

TEST_F(NamesFixture, TheTableLeavesTheRegistryWhenItGoes) {
  {
    RangeNameTable other(store.range_registry());
    // The fixture's own table is empty, so this is the one range in the registry. After the block
    // the walk must find none; a range left behind would refer to a destroyed table.
    other.SetRange(other.Create("X").number, Span(0, 0, 0, 0));
  }
  int visited = 0;
  store.range_registry().ForEach([&](RangeRef&) { ++visited; });
  EXPECT_EQ(visited, 0);
}

TEST_F(NamesFixture, NamesReadFromAFile) {
  using S = RangeNameTable::AddStatus;
  const struct {
    // A std::string can carry a zero byte: "cost\0junk" is given its length of 9, and the table
    // takes the name up to the zero only.
    std::string name;
    RangeRef range;
    S status;
    std::string_view stored;
  } cases[] = {
      {"sales", Span(1, 1, 0, 0), S::kAdded, "SALES"},
      {std::string("cost\0junk", 9), Span(2, 2, 2, 2), S::kAdded, "COST"},
      {"  pad  ", Span(0, 0, 0, 0), S::kAdded, "PAD"},
      {"SALES", Span(5, 5, 5, 5), S::kExists, "SALES"},  // keeps its first range
      {"bad\x01", Span(0, 0, 0, 0), S::kRefused, ""},
      {"\x1b[2J", Span(0, 0, 0, 0), S::kRefused, ""},
      {"", Span(0, 0, 0, 0), S::kRefused, ""},
      {"G!SET", Span(0, 0, 0, 0), S::kRefused, ""},
      {"far", RangeRef{0, 0, 300, 9000}, S::kAdded, "FAR"},  // off the sheet: no range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RangeNameTable::AddResult added = table.AddFromFile(c.name, c.range);
    EXPECT_EQ(added.status, c.status);
    // For a duplicate the number is that of the entry already there, so its name can be checked
    // too. Refused names have no entry to look at.
    if (!c.stored.empty()) EXPECT_EQ(table.Entry(added.number).name, c.stored);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"COST", "FAR", "PAD", "SALES"}));
  EXPECT_EQ(table.RangeOf("SALES"), Span(0, 0, 1, 1));  // corners ordered
  EXPECT_EQ(table.RangeOf("FAR"), std::nullopt);
  // The settings record repeats entry 1's range.
  EXPECT_EQ(table.FirstRange(), Span(2, 2, 2, 2));
  table.Reset();
  EXPECT_EQ(table.FirstRange(), std::nullopt);
}

TEST_F(NamesFixture, AltKeysFindBackslashNames) {
  Name("\\A", Span(0, 10, 0, 10));
  Name("\\0", Span(1, 10, 1, 10));
  Name("\\Z", RangeRef::None());
  EXPECT_EQ(table.AltMacroRange('A'), Span(0, 10, 0, 10));
  // The key is folded to upper case before the backslash name is looked up, so both cases of the
  // letter reach "\A".
  EXPECT_EQ(table.AltMacroRange('a'), Span(0, 10, 0, 10));
  EXPECT_EQ(table.AltMacroRange('0'), Span(1, 10, 1, 10));
  EXPECT_EQ(table.AltMacroRange('X'), std::nullopt);  // no such name
  EXPECT_EQ(table.AltMacroRange('Z'), std::nullopt);  // no range
  EXPECT_EQ(table.AltMacroRange('\\'), std::nullopt);
  EXPECT_EQ(table.AltMacroRange('\0'), std::nullopt);
}

TEST_F(NamesFixture, PromptsAndGotoTakeNames) {
  Name("SALES", Span(3, 9, 1, 4));
  const std::optional<RangeRef> parsed =
      ParseRangeAnswer(" sales ", At(0, 0), kDefaultPageLength, context.hooks);
  // The blanks and the lower case of the answer do not matter. The range was set from D10 to B5
  // and comes back with its corners ordered, B5..D10.
  EXPECT_EQ(parsed, Span(1, 4, 3, 9));
  ASSERT_TRUE(engine.settings().names.range_of_name);
  EXPECT_EQ(engine.settings().names.range_of_name("SALES"), Span(1, 4, 3, 9));

  dialogue.texts = {"sales"};
  GotoCommand(context);
  EXPECT_EQ(window.gone_to, std::vector<CellRef>{At(1, 4)});

  dialogue.texts = {};  // ESC: the list of names
  dialogue.picks = {1};
  GotoCommand(context);
  // The name is padded to 12 columns, so even one of 11 characters leaves a blank before the
  // colon. Picking the entry goes to its first corner, as typing the name does.
  EXPECT_EQ(dialogue.pick_items, std::vector<std::string>{"SALES       : B5..D10"});
  EXPECT_EQ(window.gone_to.back(), At(1, 4));
}

}  // namespace
}  // namespace planix
