// Saving and retrieving worksheets: the round-trip oracle and what the
// written records hold.
#include <algorithm>
#include <cstring>

#include "files/file_numbers.h"
#include "files/window_settings_group.h"
#include "files_fixture.h"

namespace planix {
namespace {

// The screen layer's side of the windows, as a test keeps it.
class FakeWindows final : public WksWindowBridge {
 public:
  WksWindows Windows() override { return state; }
  WksScreen Screen() override { return screen; }
  WindowBytes NewWindow() override { return DefaultWindowBytes(); }
  void Load(const WksWindows& w) override {
    state = w;
    ++loads;
  }
  WksWindows state;
  WksScreen screen;
  int loads = 0;
};

// Stands for the settings group a later subsystem adds: one record in the
// standard part (26, the print range) and one in the extension part (29,
// sort keys 3 and 4), each kept as bytes.
class LaterGroup final : public WksSettingsGroup {
 public:
  void Write(WksPart part, uint8_t opcode, WksRecordWriter& out) override {
    const auto& bytes = part == WksPart::kStandard ? standard : extension;
    if (!bytes.empty()) out.Record(opcode, bytes);
  }
  void Read(WksPart part, uint8_t, std::span<const uint8_t> data, const WksReadInfo&) override {
    (part == WksPart::kStandard ? standard : extension).assign(data.begin(), data.end());
  }
  void BeginLoad() override {
    standard.clear();
    extension.clear();
    ++begins;
  }
  std::vector<uint8_t> standard, extension;
  int begins = 0;
};

// A pane of the fake windows with a given pointer.
WindowBytes WindowWithPointer(int column, int row, bool split) {
  WindowBytes w = DefaultWindowBytes();
  w[0] = static_cast<uint8_t>(column);
  w[2] = static_cast<uint8_t>(row);
  w[3] = static_cast<uint8_t>(row >> 8);
  w[31] = static_cast<uint8_t>(column + 1);
  w[65] = split ? 1 : 0;
  w[63] = split ? 1 : 0;
  w[62] = split ? 1 : 0;
  return w;
}

// Every kind of cell, format, prefix and reference, with settings.
void FillEverything(FileSheet& s, FakeWindows& windows, LaterGroup& later) {
  s.Number("A1", 12, 0x72);      // integer, fixed 2, unprotected
  s.Number("A2", 12.5, 0x91);    // real, scientific 1, protected
  s.Number("A3", -32767, 0x22);  // real (not an integer cell), currency 2
  s.Number("A4", 1.5e30, 0x31);  // percent 1
  s.Number("A5", 1e-30, 0x42);   // comma 2
  s.Number("A6", 0.1, 0x79);     // special date
  s.Number("A7", -32766);        // integer, default format
  s.Enter("B1", "'left");
  s.Enter("B2", "\"right");
  s.Enter("B3", "^centre", 0x7F);
  s.Enter("B4", "\\-");
  s.Enter("B5", "|hidden");
  s.Enter("B6", LabelOf('x'));  // 240 characters
  s.Enter("B7",
          "\xAE"
          "dots");
  s.Enter("B8", "no prefix");
  s.Enter("C1", "+A1*2");
  s.Enter("C2", "+$A$1+A$2+$A3");
  s.Enter("C3", "@SUM(A1..A5)");
  s.Enter("C4", "@SUM($A$1..A$5)/2");
  s.Enter("C5", "+\"abc\"&B8");  // string formula
  s.Enter("C6", "@ERR");         // error value
  s.Enter("C7", "+Z99+1");       // an empty cell: a protected placeholder
  s.Enter("C8", "+IV8192");      // far relative reference
  s.Enter("C9", "1/3+0.25");
  s.Enter("C10", "@IF(A1>5,\"big\",\"small\")");
  s.Enter("C11", "+C12*2");  // forward reference
  s.Number("C12", 5);
  s.Enter("C13", "+D4");
  s.Enter("C14", "@SUM(E1..E3)");  // empty range: unprotected placeholders
  s.Blank("D1", 0x7F);             // unprotected, nothing refers to it
  s.Blank("D2", 0x02);             // formatted blank
  s.Blank("D3", 0xFF);             // protected default: no record needed
  s.Blank("D4", 0x7F);             // unprotected, referenced by C13
  s.Number("IV8192", 7);
  s.store.column_widths().SetWidth(0, 12);
  s.store.column_widths().SetWidth(2, 20);
  s.store.column_widths().SetWidth(255, 3);
  s.store.column_widths().SetWidth(5, 0);
  s.engine.set_manual(true);
  s.store.set_protection(true);
  s.store.set_default_label_prefix('^');
  s.files.set_flags(WorksheetFlags{3, true, 4096, true});

  windows.state.count = 2;
  windows.state.current = 2;
  windows.state.records = {WindowWithPointer(3, 300, false), WindowWithPointer(7, 20, true)};
  later.standard = {1, 0, 2, 0, 3, 0, 4, 0};
  later.extension = {5, 0, 6, 0, 7, 0, 8, 0, 0, 9, 0, 10, 0, 11, 0, 12, 0, 0xFF};
}

class RoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    s.files.windows().set_bridge(&windows);
    ASSERT_TRUE(s.files.settings().Claim(WksPart::kStandard, wks::kPrintRange, later));
    ASSERT_TRUE(s.files.settings().Claim(WksPart::kExtension, wks::kExtSortKeys, later));
  }
  FileSheet s;
  FakeWindows windows;
  LaterGroup later;
};

TEST_F(RoundTrip, SaveEraseRetrieveSaveGivesIdenticalBytesAndTheSameSheet) {
  FillEverything(s, windows, later);
  const std::string before = s.Describe();
  const std::vector<uint8_t> first = s.files.SaveBytes();

  s.files.NewWorksheet();
  EXPECT_EQ(s.Describe(), "");
  EXPECT_EQ(s.store.column_widths().RawWidth(0), ColumnWidths::kUseGlobal);
  windows.state = WksWindows{};
  later.standard.clear();

  ASSERT_EQ(s.files.LoadBytes(first), FileOutcome::kDone) << s.errors.message();
  EXPECT_EQ(s.errors.message(), "");
  EXPECT_EQ(s.files.last_load().damaged, 0);
  EXPECT_TRUE(s.files.last_load().extension_part);
  EXPECT_EQ(s.Describe(), before);
  EXPECT_EQ(s.files.SaveBytes(), first);

  // The settings came back too.
  EXPECT_TRUE(s.engine.manual());
  EXPECT_TRUE(s.store.protection());
  EXPECT_EQ(s.store.default_label_prefix(), '^');
  EXPECT_EQ(s.store.column_widths().RawWidth(2), 20);
  EXPECT_EQ(s.store.column_widths().RawWidth(5), 0);
  EXPECT_EQ(s.files.flags(), (WorksheetFlags{3, true, 4096, true}));
  EXPECT_EQ(s.engine.settings().page_length, 4096);
  EXPECT_EQ(windows.loads, 1);
  EXPECT_EQ(windows.state.count, 2);
  EXPECT_EQ(windows.state.current, 2);
  EXPECT_EQ(windows.state.records[0], WindowWithPointer(3, 300, false));
  EXPECT_EQ(later.begins, 1);
  EXPECT_EQ(later.standard, (std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 4, 0}));
  EXPECT_EQ(later.extension.size(), 18u);
}

TEST_F(RoundTrip, RecordsComeInTheirFixedOrderWithThePseudoNameAmongTheNames) {
  FillEverything(s, windows, later);
  std::vector<uint8_t> bytes = s.files.SaveBytes();
  std::vector<uint16_t> ops = Opcodes(ListRecords(bytes));
  std::vector<uint16_t> settings(ops.begin(), std::find(ops.begin(), ops.end(), wks::kInteger));
  // The current window (2) is split: records 4, 5, 7, then the widths, then 9.
  EXPECT_EQ(settings, (std::vector<uint16_t>{0, 6, 2, 4, 5, 7, 8, 8, 8, 8, 9, 11, 26, 36, 41}));
  EXPECT_EQ(ops.back(), wks::kEof);
  EXPECT_EQ(Opcodes(ListRecords(bytes, true)), (std::vector<uint16_t>{7, 9, 9, 29}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 6, bytes.end()),
            (std::vector<uint8_t>{1, 0, 0, 0, 0x1A, 0x1A}));

  auto records = ListRecords(bytes);
  auto name = std::find_if(records.begin(), records.end(),
                           [](const ListedRecord& r) { return r.opcode == wks::kName; });
  ASSERT_NE(name, records.end());
  ASSERT_EQ(name->data.size(), 24u);
  EXPECT_EQ(std::vector<uint8_t>(name->data.begin(), name->data.begin() + 8),
            (std::vector<uint8_t>{'G', '!', 3, 1, 'P', 2, 1, 0}));
  // Active area: A1 to IV8192.
  EXPECT_EQ(records[1].data, (std::vector<uint8_t>{0, 0, 0, 0, 255, 0, 0xFF, 0x1F}));
}

TEST_F(RoundTrip, StringFormulasAreRecord16WithTheMarkedValueSlotThenRecord51) {
  s.Enter("A1", "'x");
  s.Enter("B1", "+A1&\"yz\"");
  s.Enter("C1", "@ERR");
  s.Enter("D1", "2*3");
  auto records = ListRecords(s.files.SaveBytes());
  std::vector<ListedRecord> cells;
  for (auto& r : records) {
    if (r.opcode == wks::kFormula || r.opcode == wks::kString) cells.push_back(r);
  }
  ASSERT_EQ(Opcodes(cells), (std::vector<uint16_t>{16, 51, 16, 16}));
  const std::vector<uint8_t> marked(kFileErrorValue.begin(), kFileErrorValue.end());
  EXPECT_EQ(std::vector<uint8_t>(cells[0].data.begin() + 5, cells[0].data.begin() + 13), marked);
  EXPECT_EQ(cells[1].data, (std::vector<uint8_t>{0xFF, 1, 0, 0, 0, 'x', 'y', 'z', 0}));
  EXPECT_EQ(std::vector<uint8_t>(cells[2].data.begin() + 5, cells[2].data.begin() + 13), marked);
  // The computed value, then the code (integer 2, integer 3, multiply, end).
  EXPECT_EQ(ReadDouble(cells[3].data.data() + 5), 6.0);
  uint16_t size = FieldWord(cells[3].data, 13);
  EXPECT_EQ(size + 15u, cells[3].data.size());
  EXPECT_EQ(cells[3].data.back(), opcode::kEnd);

  std::vector<uint8_t> bytes = s.files.SaveBytes();
  s.files.NewWorksheet();
  ASSERT_EQ(s.files.LoadBytes(bytes), FileOutcome::kDone);
  EXPECT_EQ(s.Value("B1"), "\"xyz\"");
  EXPECT_EQ(s.Value("C1"), "ERR");
  EXPECT_EQ(s.FormulaText("B1"), "+A1&\"yz\"");
}

TEST_F(RoundTrip, BlanksComeBackWithTheirProtection) {
  s.Blank("A1", 0x7F);  // unprotected, unreferenced: written
  s.Blank("A2", 0x7F);  // unprotected, referenced: made again by the link
  s.Blank("A3", 0xFF);  // protected default, unreferenced: nothing to write
  s.Blank("A4", 0xFF);  // protected, referenced: written, else it would come back 7Fh
  s.Blank("A5", 0x05);  // formatted
  s.Enter("B1", "+A2+A4");
  std::vector<uint8_t> bytes = s.files.SaveBytes();
  std::vector<std::vector<uint8_t>> blanks;
  for (auto& r : ListRecords(bytes)) {
    if (r.opcode == wks::kBlank) blanks.push_back(r.data);
  }
  EXPECT_EQ(blanks, (std::vector<std::vector<uint8_t>>{
                        CellHeader(0x7F, 0, 0), CellHeader(0xFF, 0, 3), CellHeader(0x05, 0, 4)}));
  s.files.NewWorksheet();
  ASSERT_EQ(s.files.LoadBytes(bytes), FileOutcome::kDone);
  EXPECT_EQ(s.store.FormatAt(FileSheet::At("A1")), 0x7F);
  EXPECT_EQ(s.store.FormatAt(FileSheet::At("A2")), 0x7F);
  EXPECT_EQ(s.store.FindCell(FileSheet::At("A3")), 0u);
  EXPECT_EQ(s.store.FormatAt(FileSheet::At("A4")), 0xFF);
  EXPECT_EQ(s.store.FormatAt(FileSheet::At("A5")), 0x05);
  EXPECT_EQ(s.files.SaveBytes(), bytes);

  // The blank-cells toggle writes none and reads none.
  s.files.ToggleBlankCells();
  EXPECT_EQ(s.files.BlankCellsMarker(), " ON  ");
  std::vector<uint8_t> without = s.files.SaveBytes();
  for (auto& r : ListRecords(without)) EXPECT_NE(r.opcode, wks::kBlank);
  s.files.NewWorksheet();
  ASSERT_EQ(s.files.LoadBytes(bytes), FileOutcome::kDone);
  EXPECT_EQ(s.store.FindCell(FileSheet::At("A5")), 0u);
}

TEST_F(RoundTrip, A240CharacterLabelComesBackWhole) {
  std::string label = LabelOf('q');
  s.Enter("A1", label);
  std::vector<uint8_t> bytes = s.files.SaveBytes();
  s.files.NewWorksheet();
  ASSERT_EQ(s.files.LoadBytes(bytes), FileOutcome::kDone);
  EXPECT_EQ(s.Value("A1"), label);
}

TEST_F(RoundTrip, AnEmptySheetHasOnlyThePseudoNameAndOneWindow) {
  std::vector<uint8_t> bytes = s.files.SaveBytes();
  EXPECT_EQ(Opcodes(ListRecords(bytes)), (std::vector<uint16_t>{0, 6, 2, 4, 5, 7, 11, 36, 41, 1}));
  auto ext = ListRecords(bytes, true);
  EXPECT_EQ(Opcodes(ext), (std::vector<uint16_t>{7, 9}));
  EXPECT_EQ(ext[0].data, (std::vector<uint8_t>{1, 1}));
  auto records = ListRecords(bytes);
  EXPECT_EQ(records[0].data, (std::vector<uint8_t>{0x04, 0x04}));
  // The pseudo-name's range lies beyond every reference a formula can hold,
  // so no reader turns a reference into that name.
  EXPECT_EQ(std::vector<uint8_t>(records[6].data.begin() + 16, records[6].data.end()),
            (std::vector<uint8_t>{0, 0, 0xFF, 0x7F, 0, 0, 0xFF, 0x7F}));
}

TEST_F(RoundTrip, ARangeExportCountsFromItsCornerAndWritesNoSettings) {
  s.Number("C3", 1);
  s.Enter("D3", "+C3+$A$1");
  s.Enter("C4", "'lab");
  s.Number("E5", 9);  // outside the range
  s.files.set_current_name("D:\\KEEP.WKS");
  std::vector<uint8_t> bytes = s.files.SaveBytes(RangeRef{3, 3, 2, 2});  // D4..C3, any order
  std::vector<uint16_t> ops = Opcodes(ListRecords(bytes));
  EXPECT_EQ(ops, (std::vector<uint16_t>{0, 6, 13, 16, 15, 1}));
  auto records = ListRecords(bytes);
  EXPECT_EQ(records[1].data, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 1, 0}));
  EXPECT_EQ(std::vector<uint8_t>(records[2].data.begin(), records[2].data.begin() + 5),
            CellHeader(0xFF, 0, 0));
  EXPECT_EQ(Opcodes(ListRecords(bytes, true)), (std::vector<uint16_t>{7, 9}));

  s.files.NewWorksheet();
  ASSERT_EQ(s.files.LoadBytes(bytes), FileOutcome::kDone);
  EXPECT_EQ(s.Value("A1"), "1");
  EXPECT_EQ(s.FormulaText("B1"), "+A1+$A$1");  // relative moved with the cell, absolute kept
  EXPECT_EQ(s.Value("A2"), "'lab");
  EXPECT_EQ(s.Value("E5"), "-");
}

TEST(SettingsRegistry, ClaimsAreExclusiveAndTheCoreKeepsItsRecords) {
  WksSettingsRegistry registry;
  LaterGroup a, b;
  EXPECT_TRUE(registry.Claim(WksPart::kStandard, wks::kSortKey1, a));
  EXPECT_TRUE(registry.Claim(WksPart::kStandard, wks::kSortKey1, a));  // again: no change
  EXPECT_FALSE(registry.Claim(WksPart::kStandard, wks::kSortKey1, b));
  EXPECT_TRUE(registry.Claim(WksPart::kExtension, wks::kExtSortKeys, b));
  for (uint8_t core : {0, 1, 6, 12, 13, 14, 15, 16, 22, 51}) {
    EXPECT_FALSE(registry.Claim(WksPart::kStandard, core, b)) << int(core);
  }
  EXPECT_TRUE(registry.Claim(WksPart::kStandard, 100, b));
  EXPECT_TRUE(registry.Claim(WksPart::kStandard, wks::kHeader, b));
  EXPECT_EQ(registry.WriteOrder(WksPart::kStandard), (std::vector<uint8_t>{29, 38, 100}));
  EXPECT_EQ(registry.groups().size(), 2u);
  registry.Release(b);
  EXPECT_EQ(registry.WriteOrder(WksPart::kStandard), (std::vector<uint8_t>{29}));
  EXPECT_EQ(registry.Owner(WksPart::kExtension, wks::kExtSortKeys), nullptr);
}

TEST_F(RoundTrip, TheStandardWindowRecordsAreConvertedForOtherPrograms) {
  WindowBytes w = DefaultWindowBytes();
  auto put = [&](int at, int v) {
    w[at] = static_cast<uint8_t>(v);
    w[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put(8, 7);    // last visible column
  put(12, 2);   // first visible column
  put(10, 15);  // visible rows
  put(18, 3);   // title rows
  put(24, 12);  // grid origin (8 and 9 do not come back: the two rules differ)
  put(26, 5);   // first grid row
  windows.state.records = {w};
  windows.screen = WksScreen{25, 80, 2};
  auto records = ListRecords(s.files.SaveBytes());
  auto w1 = std::find_if(records.begin(), records.end(),
                         [](const ListedRecord& r) { return r.opcode == wks::kWindow1; });
  ASSERT_NE(w1, records.end());
  ASSERT_EQ(w1->data.size(), 31u);
  EXPECT_EQ(FieldWord(w1->data, 8), 8);    // 7 + 2 - 1
  EXPECT_EQ(FieldWord(w1->data, 10), 18);  // 15 + 3
  EXPECT_EQ(FieldWord(w1->data, 24), 7);   // 12 - 5
  EXPECT_EQ(FieldWord(w1->data, 26), 4);   // 5 + 4 - 2 - 3

  // A file with only the standard records: the inverse conversions apply.
  std::vector<uint8_t> file;
  AppendRecord(file, wks::kBof, {0x04, 0x04});
  AppendRecord(file, wks::kSplit, {0xFF});
  AppendRecord(file, wks::kWindow1, w1->data);
  AppendRecord(file, wks::kEof, {});
  file.push_back(0x1A);
  file.push_back(0x1A);
  ASSERT_EQ(s.files.LoadBytes(file), FileOutcome::kDone);
  ASSERT_EQ(windows.state.records.size(), 1u);
  const WindowBytes& got = windows.state.records[0];
  EXPECT_EQ(FieldWord(got, 24), 12);  // 7 + 5
  EXPECT_EQ(FieldWord(got, 26), 5);   // 4 + 2 + 3 - 4
  EXPECT_EQ(FieldWord(got, 10), 17);  // 18 + 5 reaches 22: 25 - 5 - 3
  EXPECT_EQ(got[65], 1);              // split, one above the other
  EXPECT_EQ(got[63], 0);
  EXPECT_EQ(FieldWord(got, 31 + 24), 12);  // record 7 filled the second pane too
  EXPECT_FALSE(s.files.last_load().extension_part);
}

}  // namespace
}  // namespace planix
