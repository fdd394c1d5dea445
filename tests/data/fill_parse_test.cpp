/*
 * Runs the fill and parse commands on a small sheet, with the answers to their questions queued in
 * the scripted dialogue beforehand, and then reads back the cells, prompts and wait text. Queued
 * ranges and integers are used up in the order of the questions, with nullopt standing for ESC.
 * Dates and times go straight to FillRange, because the scripted answers for start and increment
 * are integers.
 */
#include "data/fill_command.h"

#include "data_fixture.h"
#include "store/date_time.h"

namespace planix {
namespace {

struct Fill : DataFixture {};

TEST_F(Fill, ColumnByColumnFromTheStartByTheIncrementUnderWait) {
  window.cursor = A("B1");
  dialogue.ranges = {R("B1", "C3")};
  dialogue.integers = {10, 5};
  EXPECT_EQ(FillCommand(context), MenuAfter::kClose);
  EXPECT_EQ(Column("B", 1, 3), "10 15 20");
  // The series runs on across columns: B3 gets 20, so C1 gets 25 and does not start again at 10.
  EXPECT_EQ(Column("C", 1, 3), "25 30 35");
  EXPECT_EQ(dialogue.asked, (std::vector<std::string>{"FILL:Indicate Range: ", "Start Value:",
                                                      "Increment:"}));
  EXPECT_EQ(dialogue.offered_integers, (std::vector<int>{1, 1}));
  EXPECT_EQ(jobs.busy_texts, std::vector<std::string>{"# WAIT #"});
  EXPECT_FALSE(jobs.busy);
  EXPECT_EQ(jobs.beeps, 0);
}

TEST_F(Fill, EscGoesBackOneQuestionAndEveryValueIsOfferedAsOneAgain) {
  // Range, start 7, ESC at the increment, start 3 again, ESC, ESC at the
  // range: nothing written.
  dialogue.ranges = {R("A1", "A2"), std::nullopt};
  // The last nullopt answers the start question and leads back to the range, whose own nullopt
  // then ends the command. That makes five number questions, hence five offers of 1.
  dialogue.integers = {7, std::nullopt, 3, std::nullopt, std::nullopt};
  FillCommand(context);
  EXPECT_EQ(dialogue.offered_integers, (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(Column("A", 1, 2), "- -");
}

TEST_F(Fill, AFailedStoreEndsTheFillWithItsOwnMessageAndTheCellsBeforeItStay) {
  ASSERT_TRUE(store.StoreBlank(A("A1"), kUnprotectedDefaultFormat).ok());
  ASSERT_TRUE(store.StoreBlank(A("A2"), kUnprotectedDefaultFormat).ok());
  ASSERT_TRUE(store.StoreBlank(A("A3"), 0xF1).ok());  // protected
  store.set_protection(true);
  dialogue.ranges = {R("A1", "A4")};
  dialogue.integers = {1, 1};
  FillCommand(context);
  // A3 is still the stored blank and A4 has no cell at all, so the fill stopped at the refusal and
  // did not skip over it.
  EXPECT_EQ(Column("A", 1, 4), "1 2 blank -");
  EXPECT_EQ(dialogue.errors, std::vector<std::string>{"Protected Cell"});
  EXPECT_FALSE(jobs.busy);
}

TEST_F(Fill, DatesAndTimesStepAsNumbersAndTheAddressShowsEvery32ndCell) {
  const double day = ParseDateEntry("1/31/99", DateOrder::kMonthDayYear);
  EXPECT_EQ(FillRange(context, R("A1", "A40"), day, 7), "");
  EXPECT_EQ(Value("A2"), GeneralText(day + 7));
  EXPECT_EQ(DateText(store.ValueAt(A("A2")), DateForm::kDayMonYear), "07-Feb-99");
  EXPECT_EQ(window.progress, std::vector<CellRef>{A("A32")});
  // A quarter of a day is 6:00 and each step is one hour, so the third cell holds 8:00.
  EXPECT_EQ(FillRange(context, R("B1", "B3"), 0.25, 1.0 / 24), "");
  EXPECT_EQ(TimeText(store.ValueAt(A("B3")), TimeForm::kHm24), "8:00");
}

struct Parse : DataFixture {};

TEST_F(Parse, LabelsOfTheFirstColumnSplitIntoCellsAsTypedOthersStay) {
  Enter("A1", "'1 2 abc 3/4/99");
  ASSERT_TRUE(store.StoreBlank(A("D1"), 0x79).ok());  // a date format: the field is a date
  Enter("A2", "+\"7 x\"");                            // a string formula's string
  Enter("A3", "42");                                  // no text: stays
  Enter("A4", "^\"q r\" 5");                          // quotes make a label
  window.cursor = A("A1");
  // Column B is in the range but is not read as a source. The fields of A1 spread to the right as
  // far as D1, beyond the range's edge.
  dialogue.ranges = {R("A1", "B4")};
  EXPECT_EQ(ParseCommand(context), MenuAfter::kClose);
  EXPECT_EQ(dialogue.asked, std::vector<std::string>{"PARSE:Indicate Range: "});
  EXPECT_EQ(Value("A1"), "1");
  EXPECT_EQ(Value("B1"), "2");
  EXPECT_EQ(Value("C1"), "\"abc\"");
  EXPECT_EQ(store.ValueAt(A("D1")), ParseDateEntry("3/4/99", DateOrder::kMonthDayYear));
  EXPECT_EQ(DateText(store.ValueAt(A("D1")), DateForm::kDayMonYear), "04-Mar-99");
  EXPECT_EQ(Value("A2"), "7");
  EXPECT_EQ(Value("B2"), "\"x\"");
  EXPECT_EQ(Value("A3"), "42");
  // The quotes hold the two words together as one field, so 5 is the second field and goes to B4.
  EXPECT_EQ(Value("A4"), "\"q r\"");
  EXPECT_EQ(Value("B4"), "5");
  EXPECT_EQ(jobs.busy_texts, std::vector<std::string>{"# WAIT #"});
  EXPECT_FALSE(jobs.busy);
  ExpectHealthy();
}

}  // namespace
}  // namespace planix
