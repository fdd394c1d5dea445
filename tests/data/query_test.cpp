/*
 * Checks how criteria select database records, and how the selected ones are extracted, visited
 * and edited. Label patterns are tested on their own; the other tests enter the same eight records
 * and set the ranges in data.query, which the commands share and keep between calls. Extracts are
 * run directly or through the menu of QueryCommand, where queued numbers pick the options. Finding
 * and editing go through form_context, whose field boxes are scripted.
 */
#include "data/query_command.h"

#include "data/query_match.h"
#include "data/record_form.h"
#include "data_fixture.h"
#include "formula/criteria_match.h"

namespace planix {
namespace {

TEST(LabelCriterion, Patterns) {
  struct Case {
    const char* criterion;
    const char* text;
    bool holds;
  };
  // A ? stands for exactly one character, so J?n fits neither Jn nor June. A * accepts the rest of
  // the text and whatever follows it in the pattern is ignored, which is why Ad*ms holds for Adxx.
  // Leading dots search anywhere in the text without regard to case, and a leading ~ turns the
  // outcome round. An empty criterion fits empty text alone.
  const Case cases[] = {
      {"Jan", "Jan", true},         {"Jan", "jan", false},  // exact, case-sensitive
      {"J?n", "Jan", true},         {"J?n", "Jun", true},         {"J?n", "June", false},
      {"J?n", "Jn", false},         {"A*", "Adams", true},        {"A*", "A", true},
      {"A*", "Baker", false},       {"Ad*ms", "Adxx", true},      {"*", "", true},
      {"*", "anything", true},      {"~A*", "Baker", true},       {"~A*", "Adams", false},
      {"...smith", "JOHN SMITH JR", true},                        {"...SMITH", "smithers", true},
      {"...smith", "smyth", false}, {"~...x", "abc", true},       {"", "", true},
      {"", "a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LabelCriterionHolds(c.criterion, c.text), c.holds)
        << '"' << c.criterion << "\" on \"" << c.text << '"';
  }
}

struct Query : DataFixture {
  // A1..C9: NAME CITY AMOUNT and eight records.
  void Database() {
    const char* rows[][3] = {{"NAME", "CITY", "AMOUNT"}, {"Adams", "Rome", "50"},
                             {"Baker", "Oslo", "150"},   {"Jan", "Rome", "200"},
                             {"Jun", "Bern", "99"},      {"Smith", "Oslo", "101"},
                             {"Arne", "Rome", "300"},    {"June", "Oslo", "5"},
                             {"Cole", "Bern", "120"}};
    for (int r = 0; r < 9; ++r) {
      for (int c = 0; c < 3; ++c) {
        const std::string at = ColumnLetters(c) + std::to_string(r + 1);
        // The apostrophe makes names, cities and the whole heading row labels. Amounts are typed
        // bare so that they become numbers and can be compared with 100.
        Enter(at, r == 0 || c < 2 ? std::string("'") + rows[r][c] : rows[r][c]);
      }
    }
    data.query.input = R("A1", "C9");
  }
  // Criteria in E1.., output names in H1.. (AMOUNT, NAME, an unknown one).
  void Output() {
    Enter("H1", "'AMOUNT");
    Enter("I1", "'NAME");
    Enter("J1", "'NOSUCH");
    data.query.output = R("H1", "J1");
  }
  // Reads the NAME column under the heading in I1, so Output() has to come first. With 0 records
  // the loop from row 2 to row 1 does not run and the text is empty.
  std::string Extracted(int rows) { return Column("I", 2, rows + 1); }
};

TEST_F(Query, FormulaCriterionIsWrittenForTheFirstRecordAndAgreesWithTheDatabaseFunction) {
  Database();
  Output();
  Enter("E1", "'AMOUNT");
  // The reference to C2 moves along with the record: Baker in row 3 is tested by C3, 150, and Jun
  // in row 5 by C5, 99, which fails.
  Enter("E2", "+C2>100");
  data.query.criteria = R("E1", "E2");
  const ExtractResult result = ExtractRecords(context);
  EXPECT_EQ(result.records, 5);
  EXPECT_EQ(Extracted(5), "\"Baker\" \"Jan\" \"Smith\" \"Arne\" \"Cole\"");
  EXPECT_EQ(Column("H", 2, 6), "150 200 101 300 120");
  // NOSUCH is no field of the database, so its column stays empty while the other two are filled.
  EXPECT_EQ(Value("J2"), "-");
  Enter("L1", "@SUM(H2..H6)");
  Enter("L2", "@QSUM(\"@X>100\",C2..C9,0)");
  // Both come to 150 + 200 + 101 + 300 + 120 = 871.
  EXPECT_EQ(Value("L1"), Value("L2"));
  EXPECT_EQ(jobs.busy_texts, std::vector<std::string>{"# WAIT #"});
}

TEST_F(Query, RowsAreOrColumnsAreAndAndAMissingNameMatchesNothing) {
  Database();
  Output();
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> cells;  // address, entry
    const char* last;
    const char* names;
  };
  // A blank cell under a criteria name sets no condition. In the first case row 2 asks just for
  // Rome and row 3 just for the amount, and the output lists the matches of row 2 before those of
  // row 3, so a record meeting both appears twice. In the last case TOWN spoils row 2, where it
  // has an entry, but not row 3, where it is blank.
  const Case cases[] = {
      {"two rows: Rome, then >100 (Jan and Arne twice)",
       {{"E1", "'CITY"}, {"E2", "'Rome"}, {"F1", "'AMOUNT"}, {"F3", "+C2>100"}},
       "F3",
       "\"Adams\" \"Jan\" \"Arne\" \"Baker\" \"Jan\" \"Smith\" \"Arne\" \"Cole\""},
      {"two columns: Oslo and J?n*",
       {{"E1", "'CITY"}, {"E2", "'Oslo"}, {"F1", "'NAME"}, {"F2", "'J*"}},
       "F2",
       "\"June\""},
      {"a number and a negated pattern",
       {{"E1", "'AMOUNT"}, {"E2", "99"}, {"F1", "'NAME"}, {"F2", "'~A*"}},
       "F2",
       "\"Jun\""},
      {"an unknown name in the first row only",
       {{"E1", "'TOWN"}, {"E2", "'Rome"}, {"F1", "'CITY"}, {"F3", "'Bern"}},
       "F3",
       "\"Jun\" \"Cole\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int r = 1; r <= 30; ++r) {
      for (const char* column : {"E", "F", "I"}) {
        // Old criteria and extracted names must go before the next case, but I1 holds the output
        // heading NAME that every case needs.
        if (r > 1 || column[0] != 'I') (void)store.FreeCell(A(column + std::to_string(r)));
      }
    }
    for (const auto& [at, text] : c.cells) Enter(at, text);
    data.query.criteria = R("E1", c.last);
    const ExtractResult result = ExtractRecords(context);
    EXPECT_EQ(Extracted(result.records), c.names);
  }
}

TEST_F(Query, TheCommandNamesAMissingRangeAndStopsAnExtractAtTheLastRow) {
  Database();
  Enter("E1", "'CITY");
  Enter("E2", "'Rome");
  // Extract without criteria, then without output; FindRec needs no output.
  dialogue.choices = {5, 3, 5, 7};
  // This range answers choice 3, which sets the criteria between the two extracts. The first
  // extract therefore stops at the missing criteria and the second at the missing output.
  dialogue.ranges = {R("E1", "E2")};
  QueryCommand(context);
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{std::string(kNoCriteriaRangeMessage),
                                                       std::string(kNoOutputRangeMessage)}));
  dialogue.errors.clear();
  // Output names in the last row but one: one record fits, the next stops.
  Enter("A8191", "'NAME");
  // Rows count from zero here, so kRowCount - 2 is row 8191 and a single row is left below the
  // names. Three records are from Rome; Adams takes that row and Jan no longer fits.
  data.query.output = Span(0, kRowCount - 2, 0, kRowCount - 2);
  dialogue.choices = {5};
  EXPECT_EQ(QueryCommand(context), MenuAfter::kClose);
  EXPECT_EQ(Value("A8192"), "\"Adams\"");
  EXPECT_EQ(dialogue.errors, std::vector<std::string>{std::string(kOutputFullMessage)});
  EXPECT_EQ(jobs.beeps, 1);
  // Reset unsets the three ranges.
  dialogue.choices = {6, 7};
  // Choice 6 resets and choice 7 leaves the menu.
  QueryCommand(context);
  EXPECT_FALSE(data.query.input.IsSet());
  EXPECT_FALSE(data.query.output.IsSet());
  EXPECT_FALSE(data.query.criteria.IsSet());
}

TEST_F(Query, FindRecVisitsTheMatchesOfEveryConditionRowUntilEsc) {
  Database();
  Enter("E1", "'CITY");
  Enter("E2", "'Bern");
  Enter("E3", "'Oslo");
  data.query.criteria = R("E1", "E3");
  // Bern: Jun (row 5), Cole (row 9); Oslo: Baker (row 3), then ESC.
  forms.choices = {4, 7};
  // Each choice of 1 ends the box on its first field with the default Down key, which here leads
  // to the next match and not to the next field. The fourth box, on Smith in row 6, gets ESC, so
  // June in row 8 is not reached.
  forms.boxes = {{1, {}}, {1, {}}, {1, {}}, {0, {}}};
  QueryCommand(form_context);
  EXPECT_EQ(window.gone_to, (std::vector<CellRef>{A("B5"), A("B9"), A("B3"), A("B6")}));
  // The number is the sheet row less the heading row, so Jun in row 5 is #4. The total is the
  // range's row count, heading included, hence 9 for eight records.
  EXPECT_EQ(forms.titles,
            (std::vector<std::string>{" FOUND #4 of 9", " FOUND #8 of 9", " FOUND #2 of 9",
                                      " FOUND #5 of 9"}));
  ASSERT_EQ(forms.shown[0].size(), 3u);
  EXPECT_EQ(forms.shown[0][0].name, "NAME");
  EXPECT_EQ(forms.shown[0][0].value, "Jun");
  EXPECT_EQ(forms.shown[0][2].value, "99");
}

TEST_F(Query, TheRecordFormStoresEditsAndAddsARecordWithTheHeaderFormat) {
  Database();
  store.SetFormat(store.FindCell(A("C1")), 0x02);  // fixed, 2 decimals
  // First record: AMOUNT edited, Enter on the last field: next record;
  // Ctrl... the form has no jump, so walk to the ADD row by Enter.
  forms.boxes.push_back({3, {{2, "75"}}});
  // The box above leaves record 1 from its last field. These seven leave records 2 to 8 the same
  // way, so the next box opens on the ADD row.
  for (int r = 0; r < 7; ++r) forms.boxes.push_back({3, {}});
  // Choice 0 is ESC, and the edits made in that box are stored all the same.
  forms.boxes.push_back({0, {{0, "Zed"}, {2, "+"}}});  // "+" does not compile: a label
  forms.ranges = {R("A1", "C9")};
  FormCommand(form_context);
  EXPECT_EQ(Value("C2"), "75");
  EXPECT_EQ(forms.titles.front(), " RECORD #1 of 9");
  EXPECT_EQ(forms.titles.back(), " RECORD #9 ADD ? ");
  EXPECT_EQ(Value("A10"), "\"Zed\"");
  EXPECT_EQ(Edit("C10"), "'+");
  EXPECT_EQ(FormatOf(A("A10")), store.FormatOf(store.FindCell(A("A1"))));
  // The added record lies in row 10, but the form leaves the query's input range as it was.
  EXPECT_EQ(data.query.input, R("A1", "C9"));
  // Numbers show in the cell's format.
  store.SetFormat(store.FindCell(A("C3")), 0x02);
  EXPECT_EQ(FieldValueText(context, A("C3")), "150.00");
}

}  // namespace
}  // namespace planix
