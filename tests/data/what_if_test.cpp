#include "data/what_if_command.h"

#include "commands/insert_delete.h"
#include "data/kept_cell.h"
#include "data_fixture.h"

namespace planix {
namespace {

struct WhatIf : DataFixture {
  // Type 1 over B1..D4: C1 +A1*2, D1 +A1*3, the inputs 1, 2, 3 in B2..B4.
  void OneInputSheet() {
    Enter("C1", "+A1*2");
    Enter("D1", "+A1*3");
    for (int r = 2; r <= 4; ++r) Enter("B" + std::to_string(r), std::to_string(r - 1));
    data.what_if = WhatIfSettings{WhatIfSettings::kOneInput, R("B1", "D4"), R("A1", "A1"), {}};
  }
  WhatIfRun Run() { return RunWhatIfTable(context, data.what_if); }

  // The image without the cells of `area`.
  Image Outside(RangeRef area) {
    Image image = Snapshot();
    std::erase_if(image, [&](const auto& entry) {
      return area.Contains(At(entry.first.second, entry.first.first));
    });
    return image;
  }
};

// Whatever the input cell held, the table substitutes 1, 2, 3 and then the
// sheet outside the results is record for record what it was: the number
// keeps all its digits, the empty cell stays an empty placeholder, the
// formula keeps its code, value and the dependents it had.
TEST_F(WhatIf, OneInputTableGivesTheProductsAndPutsTheInputCellBackExactly) {
  struct Case {
    const char* name;
    const char* input;  // nullptr: A1 left empty
    double c1;          // C1's value afterwards
  };
  for (const Case& c : {Case{"number", "123456789.12", 246913578.24}, Case{"empty", nullptr, 0},
                        Case{"formula", "+Z1+1", 12}, Case{"label", "'abc", 0},
                        Case{"date-formatted integer", "5", 10}}) {
    SCOPED_TRACE(c.name);
    engine.ClearSheet();
    Enter("Z1", "5");
    if (c.input != nullptr) Enter("A1", c.input);
    if (std::string_view(c.name) == "date-formatted integer") {
      ASSERT_TRUE(store.StoreNumber(A("A1"), 5, 0x79).ok());
    }
    OneInputSheet();
    const Image before = Outside(R("C2", "D4"));
    const WhatIfRun run = Run();
    EXPECT_EQ(run.results, 6);
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(Column("C", 2, 4), "2 4 6");
    EXPECT_EQ(Column("D", 2, 4), "3 6 9");
    EXPECT_EQ(Diff(Outside(R("C2", "D4")), before), "");
    EXPECT_NEAR(store.ValueAt(A("C1")), c.c1, 1e-3);
    ExpectHealthy();
    ExpectRecalculated();
  }
}

TEST_F(WhatIf, TwoInputTableMultipliesTheLeftColumnByTheTopRowAndSkipsNonNumbers) {
  // Corner C3 +A1*A2; left C4..C7 1, 2, a label, 4 (C6 is a label: its row
  // stays); top D3..G3 10, 20, empty, 40 (F3 empty: its column stays).
  Enter("A1", "7");
  Enter("C3", "+A1*A2");
  for (auto [cell, text] : {std::pair{"C4", "1"}, {"C5", "2"}, {"C6", "'x"}, {"C7", "4"},
                            {"D3", "10"}, {"E3", "20"}, {"G3", "40"}, {"D6", "'keep"}}) {
    Enter(cell, text);
  }
  data.what_if = WhatIfSettings{WhatIfSettings::kTwoInputs, R("C3", "G7"), R("A1", "A1"),
                                R("A2", "A2")};
  EXPECT_EQ(Run().results, 9);
  EXPECT_EQ(Column("D", 4, 7), "10 20 \"keep\" 40");
  EXPECT_EQ(Column("E", 4, 7), "20 40 - 80");
  EXPECT_EQ(Column("F", 4, 7), "- - - -");
  EXPECT_EQ(Column("G", 4, 7), "40 80 - 160");
  EXPECT_EQ(Value("A1"), "7");
  EXPECT_EQ(Value("A2"), "blank");  // the placeholder the corner's formula made
  EXPECT_EQ(Value("C3"), "0");
  ExpectHealthy();
}

// What a result cell receives follows the formula cell's kind: a string is
// entered as typed (so "12" is a number), a label as its text, ERR as @ERR,
// a blank nothing.
TEST_F(WhatIf, ResultsAreWrittenByTheFormulaCellsKind) {
  struct Case {
    const char* name;
    const char* formula;  // in C1; nullptr: a formatted blank
    const char* result;
  };
  for (const Case& c : {Case{"string of digits", "@STR(A1*6,0)", "12"},
                        Case{"string", "@IF(A1>1,\"big\",\"small\")", "\"big\""},
                        Case{"label", "'fixed", "\"fixed\""}, Case{"error", "+A1/0", "ERR"},
                        Case{"number", "@SQRT(A1*8)", "4"}, Case{"blank", nullptr, "-"}}) {
    SCOPED_TRACE(c.name);
    engine.ClearSheet();
    if (c.formula != nullptr) {
      Enter("C1", c.formula);
    } else {
      ASSERT_TRUE(store.StoreBlank(A("C1"), 0x71).ok());
    }
    Enter("B2", "2");
    data.what_if = WhatIfSettings{WhatIfSettings::kOneInput, R("B1", "C2"), R("A1", "A1"), {}};
    Run();
    EXPECT_EQ(Value("C2"), c.result);
    if (std::string_view(c.name) == "error") {
      EXPECT_EQ(Edit("C2"), "@ERR");
    }
  }
}

TEST_F(WhatIf, AProtectedInputGivesTheUnchangedValueEverywhereAndIsNotTouched) {
  OneInputSheet();
  Enter("A1", "4");
  for (const char* cell : {"C2", "C3", "C4", "D2", "D3", "D4"}) {
    ASSERT_TRUE(store.StoreBlank(A(cell), kUnprotectedDefaultFormat).ok());
  }
  store.set_protection(true);  // A1 keeps the protected default format
  const Image before = Snapshot(R("A1", "A1"));
  Run();
  EXPECT_EQ(Column("C", 2, 4), "8 8 8");
  EXPECT_EQ(Column("D", 2, 4), "12 12 12");
  EXPECT_EQ(Diff(Snapshot(R("A1", "A1")), before), "");
  EXPECT_TRUE(dialogue.errors.empty());
}

TEST_F(WhatIf, EscStopsTheTableAndTheInputCellIsStillPutBack) {
  OneInputSheet();
  Enter("A1", "123456789.12");
  const Image before = Snapshot(R("A1", "A1"));
  jobs.break_after = 2;
  const WhatIfRun run = Run();
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(run.results, 2);
  EXPECT_EQ(Column("C", 2, 4), "2 4 -");
  EXPECT_EQ(Column("D", 2, 4), "- - -");
  EXPECT_EQ(Diff(Snapshot(R("A1", "A1")), before), "");
  EXPECT_NEAR(store.ValueAt(A("C1")), 246913578.24, 1e-3);
}

// The questions in order, ESC at input cell 2 going back to input cell 1;
// the option line shows the last table range behind FFh fillers; "# WAIT
// #" while it runs and the beep when it ends. A table of one row computes
// nothing but still beeps.
TEST_F(WhatIf, TheCommandAsksItsRangesGoesBackOnEscAndBeepsWhenDone) {
  Enter("A1", "3");
  Enter("B2", "5");
  Enter("A3", "+A1*A2");
  data.what_if.table = R("H1", "H2");
  dialogue.choices = {2};
  dialogue.ranges = {R("A3", "B4"), R("Z9", "Z9"), std::nullopt, R("A1", "A1"), R("A2", "A2")};
  Enter("A4", "2");
  Enter("B3", "10");
  EXPECT_EQ(WhatIfCommand(context), MenuAfter::kClose);
  EXPECT_EQ(dialogue.asked,
            (std::vector<std::string>{"1-Column\xFFH1..H2 2-Table\xFF\xFFH1..H2 ",
                                      "Define TABLE Output Range", "Input Cell #1", "Input Cell #2",
                                      "Input Cell #1", "Input Cell #2"}));
  EXPECT_EQ(dialogue.preselected, std::vector<int>{1});
  EXPECT_EQ(Value("B4"), "20");
  EXPECT_EQ(Value("A3"), "0");  // A1 3 and an empty A2 again
  EXPECT_EQ(data.what_if.type, WhatIfSettings::kTwoInputs);
  EXPECT_EQ(data.what_if.input2, R("A2", "A2"));
  EXPECT_EQ(jobs.busy_texts, std::vector<std::string>{"# WAIT #"});
  EXPECT_FALSE(jobs.busy);
  EXPECT_EQ(jobs.beeps, 1);

  // ESC at the option line or the first range writes nothing.
  dialogue.asked.clear();
  dialogue.choices = {1};
  dialogue.ranges = {std::nullopt};
  EXPECT_EQ(WhatIfCommand(context), MenuAfter::kClose);
  EXPECT_EQ(jobs.beeps, 1);
  EXPECT_EQ(WhatIfCommand(context), MenuAfter::kClose);  // no choice left: ESC
  EXPECT_EQ(data.what_if.type, WhatIfSettings::kOneInput);

  // One row: nothing to compute, the beep still sounds.
  dialogue.choices = {1};
  dialogue.ranges = {R("A3", "B3"), R("A1", "A1")};
  WhatIfCommand(context);
  EXPECT_EQ(jobs.beeps, 2);
  EXPECT_EQ(Value("A1"), "3");
}

TEST_F(WhatIf, TheTableRangeAndInputCellsFollowAnInsertedRow) {
  OneInputSheet();
  data.what_if.type = WhatIfSettings::kTwoInputs;
  data.what_if.input2 = R("A2", "A2");
  ASSERT_TRUE(InsertRows(engine, 0, 1).ok());
  EXPECT_EQ(data.what_if.table, R("B2", "D5"));
  EXPECT_EQ(data.what_if.input1, R("A2", "A2"));
  EXPECT_EQ(data.what_if.input2, R("A3", "A3"));
  data.what_if.type = WhatIfSettings::kOneInput;
  Run();
  EXPECT_EQ(Column("D", 3, 5), "3 6 9");
  data.Reset();
  EXPECT_FALSE(data.what_if.table.IsSet());
}

struct Distribution : DataFixture {
  void Values(std::initializer_list<const char*> values, std::initializer_list<const char*> bins) {
    int r = 1;
    for (const char* v : values) Enter("A" + std::to_string(r++), v);
    r = 1;
    for (const char* b : bins) Enter("C" + std::to_string(r++), b);
  }
};

TEST_F(Distribution, CountsAndSharesWithAndWithoutUpperInclusiveBins) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> bins;
    bool upper_inclusive;
    const char* counts;
    const char* shares;
  };
  for (const Case& c : {Case{"default", {"2", "4"}, false, "1 3 1", "0.2 0.6 0.2"},
                        Case{"/NW", {"2", "4"}, true, "3 1 1", "0.6 0.2 0.2"},
                        // Out of order: the later bin counts nothing, the
                        // rest is n minus the counts.
                        Case{"out of order", {"4", "2"}, false, "4 0 1", "0.8 0 0.2"}}) {
    SCOPED_TRACE(c.name);
    engine.ClearSheet();
    Values({"1", "2", "2", "3", "5"}, c.bins);
    RunDistribution(context, R("A1", "B5"), R("C1", "C2"), c.upper_inclusive);
    EXPECT_EQ(Column("D", 1, 3), c.counts);
    EXPECT_EQ(Column("E", 1, 3), c.shares);
  }
}

TEST_F(Distribution, TheCommandKeepsItsRangesAsTheTablesAndEmptyCellsCountZero) {
  // A3 empty counts as 0, below the first bin; C2 empty is a limit of 0.
  Values({"1", "7"}, {"5"});
  Enter("A4", "9");
  data.distribution_upper_inclusive = true;
  dialogue.ranges = {R("A1", "A4"), std::nullopt, R("A1", "A4"), R("C1", "C2")};
  EXPECT_EQ(DistributionCommand(context), MenuAfter::kClose);
  EXPECT_EQ(dialogue.asked, (std::vector<std::string>{"Define Analysis Range", "Indicate Bin Range",
                                                      "Define Analysis Range",
                                                      "Indicate Bin Range"}));
  EXPECT_EQ(Column("D", 1, 3), "2 0 2");
  EXPECT_EQ(Column("E", 1, 3), "0.5 0 0.5");
  EXPECT_EQ(data.what_if.table, R("A1", "A4"));
  EXPECT_EQ(data.what_if.input1, R("C1", "C2"));
}

}  // namespace
}  // namespace planix
