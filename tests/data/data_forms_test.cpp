#include <functional>

#include "data/data_input.h"
#include "data/record_form.h"
#include "data_fixture.h"

namespace planix {
namespace {

TEST(FormPositionTest, EachEndingKeyLeadsToItsRecordAndField) {
  // Records rows 2..4, the ADD row 5, three fields.
  struct Case {
    uint8_t key;
    FormPosition at;
    FormPosition to;
  };
  const Case cases[] = {
      {dialogue_key::kPgDn, {3, 2}, {4, 2}},      {dialogue_key::kPgDn, {5, 2}, {5, 2}},
      {dialogue_key::kPgUp, {3, 3}, {2, 3}},      {dialogue_key::kPgUp, {2, 3}, {2, 3}},
      {dialogue_key::kCtrlPgUp, {4, 2}, {2, 2}},  {dialogue_key::kCtrlPgDn, {2, 1}, {5, 1}},
      {dialogue_key::kDown, {3, 3}, {4, 1}},      {dialogue_key::kDown, {4, 3}, {5, 1}},
      {dialogue_key::kDown, {5, 3}, {5, 3}},      {dialogue_key::kUp, {3, 1}, {2, 3}},
      {dialogue_key::kUp, {2, 1}, {2, 1}},
  };
  for (const Case& c : cases) {
    const FormPosition to = NextFormPosition(c.key, c.at, 2, 5, 3);
    EXPECT_EQ(to.row, c.to.row) << int(c.key) << " from row " << c.at.row;
    EXPECT_EQ(to.choice, c.to.choice) << int(c.key) << " from row " << c.at.row;
  }
}

TEST(FormLayoutTest, SpacingTopRowAndWidthFollowTheFieldCount) {
  struct Case {
    int fields;
    int step;
    int top;
  };
  for (const Case c : {Case{1, 2, 6}, Case{7, 2, 6}, Case{8, 2, 4}, Case{9, 1, 4}, Case{15, 1, 4}}) {
    std::vector<FormField> fields(static_cast<size_t>(c.fields), FormField{"QTY", 0, 9, 0xFF});
    const FieldBoxForm form = FormLayout(fields);
    EXPECT_EQ(form.row_step, c.step) << c.fields << " fields";
    EXPECT_EQ(form.top_row, c.top) << c.fields << " fields";
    EXPECT_EQ(form.box_width, 3 + 9 + 4);
  }
  // A 40-character name beside a 72-wide column: the box stops at 78 and the
  // wide field is cut to what is left; the narrow one keeps its width.
  const std::vector<FormField> wide{{std::string(40, 'N'), 0, 72, 0xFF}, {"A", 1, 5, 0xFF}};
  const FieldBoxForm form = FormLayout(wide);
  EXPECT_EQ(form.box_width, 78);
  EXPECT_EQ(form.widths, (std::vector<int>{34, 5}));
  EXPECT_EQ(form.indicator, "dB-FORM");
  EXPECT_EQ(form.top_line.rfind("  PGUP:Last,   PGDN:Next,", 0), 0u);
}

struct DataForms : DataFixture {
  // A1..B4: NAME QTY and three records.
  void Records() {
    const char* rows[][2] = {{"NAME", "QTY"}, {"Ann", "5"}, {"Bob", "7"}, {"Cy", "3"}};
    for (int r = 0; r < 4; ++r) {
      Enter("A" + std::to_string(r + 1), rows[r][0]);
      Enter("B" + std::to_string(r + 1), rows[r][1]);
    }
  }
  using Key = FormDialogue::Answer;
};

TEST_F(DataForms, TheFormPagesThroughTheRecordsAndStopsAtBothEnds) {
  Records();
  forms.boxes = {
      Key{2, {}, dialogue_key::kPgDn},      // #1 -> #2 on QTY
      Key{2, {}, dialogue_key::kCtrlPgDn},  // -> ADD row
      Key{2, {}, dialogue_key::kPgDn},      // stays on the ADD row
      Key{2, {}, dialogue_key::kCtrlPgUp},  // -> #1
      Key{2, {}, dialogue_key::kPgUp},      // stays on #1
      Key{2, {}, dialogue_key::kDown},      // past QTY: #2 on NAME
      Key{1, {}, dialogue_key::kUp},        // before NAME: #1 on QTY
      Key{0, {}, dialogue_key::kEsc},
  };
  forms.ranges = {R("A1", "B4")};
  FormCommand(form_context);
  EXPECT_EQ(forms.titles, (std::vector<std::string>{" RECORD #1 of 4", " RECORD #2 of 4",
                                                    " RECORD #4 ADD ? ", " RECORD #4 ADD ? ",
                                                    " RECORD #1 of 4", " RECORD #1 of 4",
                                                    " RECORD #2 of 4", " RECORD #1 of 4"}));
  EXPECT_EQ(forms.starts, (std::vector<int>{1, 2, 2, 2, 2, 2, 1, 2}));
  EXPECT_EQ(forms.shown[1][0].value, "Bob");
  ASSERT_FALSE(forms.layouts.empty());
  EXPECT_EQ(forms.layouts[0].widths, (std::vector<int>{9, 9}));
  EXPECT_EQ(forms.asked, (std::vector<std::string>{"Define FORM Range"}));
}

TEST_F(DataForms, ANewRecordOnTheAddRowMovesTheAddRowDown) {
  Records();
  forms.boxes = {Key{1, {}, dialogue_key::kCtrlPgDn},
                 Key{2, {{0, "Dee"}, {1, "4"}}, dialogue_key::kDown},
                 Key{0, {}, dialogue_key::kEsc}};
  forms.ranges = {R("A1", "B4")};
  FormCommand(form_context);
  EXPECT_EQ(forms.titles.back(), " RECORD #5 ADD ? ");
  EXPECT_EQ(Value("A5"), "\"Dee\"");
  EXPECT_EQ(Value("B5"), "4");
}

TEST_F(DataForms, TheCriteriaFormPagesTooAndAFoundRecordGoesOnWithAnyMove) {
  Records();
  Enter("D1", "NAME");
  Enter("D2", "Ann");
  Enter("D3", "Cy");
  forms.boxes = {Key{1, {}, dialogue_key::kPgDn}, Key{0, {}, dialogue_key::kEsc}};
  forms.ranges = {R("D1", "D3")};
  CriteriaFormCommand(form_context);
  EXPECT_EQ(forms.titles, (std::vector<std::string>{" CRITERIA #1 of 3", " CRITERIA #2 of 3"}));
  EXPECT_EQ(data.query.criteria, R("D1", "D3"));
}

// Data input with scripted keys: each key read in turn (none left: ESC);
// an entry records where it was made and runs the next scripted action.
struct InputDialogue : ScriptedDialogue {
  explicit InputDialogue(FakeWindow& window) : window(window) {}
  FakeWindow& window;
  std::deque<uint8_t> keys;
  std::vector<std::string> indicators;
  std::vector<std::pair<uint8_t, CellRef>> entries;
  std::deque<std::function<void()>> entry_actions;

  uint8_t ReadModeKey(std::string_view indicator) override {
    indicators.emplace_back(indicator);
    if (keys.empty()) return dialogue_key::kEsc;
    const uint8_t key = keys.front();
    keys.pop_front();
    return key;
  }
  void EnterCellAtPointer(uint8_t first_key) override {
    entries.emplace_back(first_key, window.CurrentCell());
    if (entry_actions.empty()) return;
    entry_actions.front()();
    entry_actions.pop_front();
  }
};

struct DataInput : DataFixture {
  InputDialogue input{window};
  CommandContext input_context{store, engine, input, window, state, entry_store, jobs, {}};

  // B2..C4 with C2, B3 and C4 unprotected (B3 blank); B2 protected; D2
  // unprotected but outside; the pointer on F9.
  void Sheet() {
    Enter("B2", "1");
    Enter("C2", "2");
    Enter("C4", "'x");
    Enter("D2", "4");
    store.StoreBlank(A("B3"), kDefaultFormat);
    for (const char* cell : {"C2", "B3", "C4", "D2"}) {
      const BlockHandle record = store.FindCell(A(cell));
      store.SetFormat(record, store.FormatOf(record) & ~kProtectedBit);
    }
    window.cursor = A("F9");
  }
};

TEST_F(DataInput, VisitsTheUnprotectedCellsColumnByColumnWrappingAround) {
  Sheet();
  EXPECT_EQ(UnprotectedCells(store, R("B2", "C4")),
            (std::vector<CellRef>{A("B3"), A("C2"), A("C4")}));
  using namespace dialogue_key;
  input.keys = {kRight, kDown, kRight, kLeft, kUp, kHome, kPgDn, 'x', kEdit};
  input.ranges = {R("B2", "C4")};
  DataInputCommand(input_context);
  EXPECT_EQ(input.asked, (std::vector<std::string>{"Define DATA Input Range"}));
  EXPECT_EQ(window.gone_to, (std::vector<CellRef>{A("B3"), A("C2"), A("C4"), A("B3"), A("C4"),
                                                  A("C2"), A("F9")}));
  EXPECT_EQ(input.entries, (std::vector<std::pair<uint8_t, CellRef>>{{'x', A("C2")},
                                                                      {kEdit, A("C2")}}));
  EXPECT_EQ(window.bounds_set, (std::vector<RangeRef>{R("B2", "C4"), RangeRef::None()}));
  EXPECT_EQ(input.indicators.front(), " INPUT? ");
  EXPECT_EQ(window.cursor, A("F9"));
}

TEST_F(DataInput, AnEntryThatMovesThePointerGoesOnInItsDirection) {
  Sheet();
  using namespace dialogue_key;
  // At B3 an entry ends with Down (pointer to B4, no input cell): on to C2.
  // At C2 one ends on C4, an input cell: it stays there. At C4 one ends
  // with Up on C3: back to C2.
  input.keys = {'1', '2', '3', kRight};
  input.entry_actions = {[&] { window.cursor = A("B4"); }, [&] { window.cursor = A("C4"); },
                         [&] { window.cursor = A("C3"); }};
  RunDataInput(input_context, R("B2", "C4"));
  EXPECT_EQ(input.entries, (std::vector<std::pair<uint8_t, CellRef>>{
                               {'1', A("B3")}, {'2', A("C2")}, {'3', A("C4")}}));
  // The final Right goes from C2 to C4.
  EXPECT_EQ(window.gone_to, (std::vector<CellRef>{A("B3"), A("C2"), A("C4"), A("C2"), A("C4"),
                                                  A("F9")}));
}

TEST_F(DataInput, WithoutUnprotectedCellsOrARangeTheModeNeverStarts) {
  Sheet();
  RunDataInput(input_context, R("A5", "E9"));  // no stored cells at all
  RunDataInput(input_context, R("B2", "B2"));  // one protected cell
  input.ranges = {std::nullopt};              // ESC at the prompt
  DataInputCommand(input_context);
  EXPECT_TRUE(input.indicators.empty());
  EXPECT_TRUE(window.bounds_set.empty());
  EXPECT_TRUE(window.gone_to.empty());
}

}  // namespace
}  // namespace planix
